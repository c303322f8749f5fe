// Which workbooks have a window: when a built-in application instance becomes visible,
// each of its workbooks (and each one added later) appears in a window of its own.
#pragma once

namespace engine {
class Workbook;
}

namespace sheetview {

class WorkbookWindow;

// Once per program, before any application instance is created.
void installWorkbookWindows();

// The open window of a workbook, or nullptr.
WorkbookWindow* windowFor(const engine::Workbook* book);

}  // namespace sheetview
