// The workbook window: one visible workbook of the built-in engine, a tab per sheet,
// Open, Save / Save As (.xlsx), Export PDF, Print and its preview, undo and redo, a zoom
// for all its sheets, and a question before an unsaved workbook closes.
#pragma once

#include <QMainWindow>
#include <QSpinBox>
#include <QUndoStack>
#include <memory>

#include "automation/excel.h"
#include "sheetview/sheet_tabs.h"

namespace engine {
class Application;
class Workbook;
class Worksheet;
}  // namespace engine

class QPrinter;

namespace sheetview {

class SheetView;

// Where a new workbook window goes when none was placed before: inside `available` (the
// screen without panels), at most 1200 x 800, in the larger room above or below `avoid`
// (the floating main window) when that room is big enough, else over the whole area.
// Both rectangles and the result count the window frame.
QRect firstWindowPlace(const QRect& available, const QRect& avoid);

// The sheet on a printer (or its preview), through the PDF's printer: the printer is set to
// its resolution (96 dpi) and the sheet's page layout. Throws sheetprint::PrintError.
void printOn(QPrinter& printer, const engine::Worksheet& sheet, const std::string& filePath);

// The about box's text: the version and the day the program was built.
QString aboutText();

class WorkbookWindow : public QMainWindow {
    Q_OBJECT
public:
    // `instance` is kept alive while the window is open, as the application stayed open.
    WorkbookWindow(std::shared_ptr<engine::Workbook> book,
                   std::shared_ptr<engine::Application> instance);
    ~WorkbookWindow() override;

    const std::shared_ptr<engine::Workbook>& workbook() const { return book_; }
    automation::Workbook handle() const;  // the workbook, through the automation interface
    SheetTabs* tabs() const { return tabs_; }
    // The view of a tab (0-based), built now when it was not yet; nullptr past the last tab.
    SheetView* sheetView(int index) const;
    QUndoStack* undoStack() { return &undo_; }

    // ファイル > 開く: false when cancelled or the file could not be opened (shown).
    bool open();
    // Each returns false when nothing was written (cancelled or failed; a failure is shown).
    bool save();
    bool saveAs();
    bool saveAs(const QString& path);
    bool exportPdf();
    bool exportPdf(const QString& path);
    // ファイル > 印刷 and 印刷プレビュー: the sheet in front through the PDF's printer.
    void print();
    void printPreview();
    QSpinBox* zoomBox() const { return zoom_; }  // "%": 25..400, every sheet of the window

signals:
    // The user brought another sheet's tab forward (1-based).
    void currentSheetChanged(int sheet);
    // The window closed: its workbook is gone from the screen.
    void closed();

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildMenus();
    void syncSheets();
    SheetView* buildView(QWidget* page);         // a tab page's view, connected to the window
    SheetView* builtSheetView(int index) const;  // nullptr while the tab was never shown
    void updateTitle();
    void showFailure(const QString& what, const std::exception& e);
    void printOn(QPrinter* printer);
    // True when the workbook may close: saved, or the user's answer to the question.
    bool mayClose();
    QString askPath(const QString& title, const QString& suffix, const QString& filter);

    std::shared_ptr<engine::Workbook> book_;
    std::shared_ptr<engine::Application> instance_;
    SheetTabs* tabs_;
    QSpinBox* zoom_;
    QUndoStack undo_;
    int listener_ = 0;
    bool placed_ = false;
};

}  // namespace sheetview
