// Which workbooks have a window: when a built-in application instance becomes visible,
// each of its workbooks (and each one added later) appears in a window of its own.
#pragma once

#include <QString>
#include <functional>

#include "automation/sheet_edit.h"

namespace engine {
class Workbook;
}

namespace sheetview {

class WorkbookWindow;

// Once per program, before any application instance is created.
void installWorkbookWindows();

// The open window of a workbook, or nullptr.
WorkbookWindow* windowFor(const engine::Workbook* book);
WorkbookWindow* windowFor(const automation::Workbook& book);

// An edit made through automation (automation/sheet_edit.h) becomes one step of the undo
// history of the window showing its workbook, named `text`; nothing when no window shows
// it or the record is empty. `followUp` runs after each undo (false) and each later redo
// (true): the window that made the edit winds its own state back and forth with it.
void addUndoStep(const automation::EditRecord& edit, const QString& text,
                 std::function<void(bool redone)> followUp = {});

// The workbook window the user had in front last (shown or activated last), leaving out
// `except`; nullptr when no other is open.
WorkbookWindow* frontWindow(const WorkbookWindow* except = nullptr);
// A window came to the front.
void noteInFront(WorkbookWindow* window);
// Told whenever another workbook window comes to the front (the program's bar panel
// follows it); none by default.
void setFrontFollower(std::function<void(WorkbookWindow* window)> follow);

// A workbook file in a new instance and a window of its own. Throws std::exception naming
// the file and the reason when it cannot be read.
WorkbookWindow* openInNewWindow(const QString& path);

// What ファイル > 開く does with the chosen file: the program makes it open as the main
// window's own open button does; until then (and in tests) openInNewWindow. A file that
// is open in a window already is brought forward instead. Throws as openInNewWindow.
void setFileOpener(std::function<void(const QString& path)> open);
void openFile(const QString& path);

// What a double-click on a recorded bar does (sheet from 1, the bar's record id): the
// program loads the bar into its bar panel. Without one, nothing.
void setBarOpener(std::function<void(WorkbookWindow* window, int sheet, int id)> open);
void openBar(WorkbookWindow* window, int sheet, int id);
// Told of every click that picks a bar (its id) or none (0), so that 変更 of another is left.
void setBarPickFollower(std::function<void(WorkbookWindow* window, int id)> follow);
void barPicked(WorkbookWindow* window, int id);

// What 工程表 > 工程表を作り直す does with a sheet of a window (from 1): the program asks for
// the new chart's first day and options and makes it. Without one, the menu is not shown.
void setRecharter(std::function<void(WorkbookWindow* window, int sheet)> rechart);
bool canRechart();
void rechartSheet(WorkbookWindow* window, int sheet);
// 工程表 > 進捗線を引く, by the main window (which has the calendar) when it gives it.
void setProgressDrawer(std::function<void(WorkbookWindow* window, int sheet)> draw);
bool canDrawProgress();
void drawProgressLine(WorkbookWindow* window, int sheet);

// The calendar a date box of a workbook window's question opens, by the main window when
// it gives it: the date picked, from the box's text. Without one, dates are typed.
void setDatePicker(std::function<QString(const QString& field)> pick);
std::function<QString(const QString& field)> datePicker();

// What ウィンドウ > メイン画面 does: the program brings its main window back (also after it
// was closed while workbook windows stayed open). Without one, the menu is not shown.
void setMainWindowShower(std::function<void()> show);
bool canShowMainWindow();
void showMainWindow();

}  // namespace sheetview
