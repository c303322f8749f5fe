// Which workbooks have a window: when a built-in application instance becomes visible,
// each of its workbooks (and each one added later) appears in a window of its own.
#pragma once

#include <QString>
#include <functional>

namespace engine {
class Workbook;
}

namespace sheetview {

class WorkbookWindow;

// Once per program, before any application instance is created.
void installWorkbookWindows();

// The open window of a workbook, or nullptr.
WorkbookWindow* windowFor(const engine::Workbook* book);

// The workbook window the user had in front last (shown or activated last), leaving out
// `except`; nullptr when no other is open.
WorkbookWindow* frontWindow(const WorkbookWindow* except = nullptr);
// A window came to the front.
void noteInFront(WorkbookWindow* window);

// A workbook file in a new instance and a window of its own. Throws std::exception naming
// the file and the reason when it cannot be read.
WorkbookWindow* openInNewWindow(const QString& path);

// What ファイル > 開く does with the chosen file: the program makes it open as the main
// window's own open button does; until then (and in tests) openInNewWindow. A file that
// is open in a window already is brought forward instead. Throws as openInNewWindow.
void setFileOpener(std::function<void(const QString& path)> open);
void openFile(const QString& path);

}  // namespace sheetview
