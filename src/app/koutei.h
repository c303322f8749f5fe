// The main window Tkoutei (koutei): stacked panels (start, settings, input, bar panel,
// work item editor, column picker), the start-up sequence, the window states, and the
// settings file's load and save. Controls and handlers are named as in the design
// (Button20Click for the button Button20), so a caption leads to its handler.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QProgressBar>
#include <QWidget>

#include "app/settings_panel.h"
#include "app/window_places.h"
#include "automation/excel.h"
#include "bars/bar_panel.h"
#include "bars/column_picker.h"
#include "bars/progress_line.h"
#include "chart/chart_generator.h"
#include "chart/chart_layout.h"
#include "ui/controls.h"
#include "ui/on_demand.h"
#include "worklists/list_edits.h"
#include "worklists/work_item_editor.h"

namespace calendar {
class Tkarender1;
}
namespace calculator {
class Tdentakukun;
}
namespace colours {
class Tcolo;
}
namespace sheetview {
class WorkbookWindow;
}

namespace app {

struct StoredSettings;
struct SettingsPaths;

class Tkoutei : public QWidget {
    Q_OBJECT
public:
    // `programFolder` holds str.ssi (by default the folder of the program file); when it
    // may not be written there, `userFolder` does (by default the user's configuration
    // folder of the program).
    explicit Tkoutei(const QString& programFolder = QString(),
                     const QString& userFolder = QString());
    ~Tkoutei() override;

    // The side windows. Left empty, each is made (as a child of this window) the first
    // time it is needed, so that the main window appears at once; a caller may set them.
    calendar::Tkarender1* karender1 = nullptr;
    calculator::Tdentakukun* dentakukun = nullptr;
    colours::Tcolo* colo = nullptr;
    calendar::Tkarender1* calendarWindow();
    // A date through the calendar for a question's date box, from the box's date when it
    // holds one; the calendar's answer.
    QString pickDateForQuestion(const QString& field);
    calculator::Tdentakukun* calculatorWindow();
    colours::Tcolo* colourWindow();

    // Automation references: the application, the current workbook and sheet.
    automation::Application Excel;
    automation::Workbook WorkBook;
    automation::Worksheet WorkSheet;

    // Fields.
    int youto = 0;     // target of bar drawing: 0 the chart generated in this run, 1 an opened file
    int kh1 = 115;     // client height at the normal size
    int kw1 = 608;     // client width at the normal size
    int kh2 = 394;     // client height at the enlarged size (editor, column picker)
    int kw2 = 704;     // client width at the enlarged size
    int kt1 = 0;       // saved window top: where the enlarged window returns to
    int kl1 = 0;       // saved window left
    QString gengou;    // era name the calendar shows ("令和")
    QString nen;       // today's year, four digits
    QString tuki;      // today's month, no leading zero
    QString niti;      // today's day, no leading zero
    int bn = 1;        // division count of the current chart (blocks, 1..7)
    QString FileName;  // the workbook chosen in the open dialog

    // Start panel.
    QFrame* Panel3 = nullptr;
    QGroupBox* startGroup = nullptr;
    QPushButton *Button20 = nullptr, *Button19 = nullptr, *Button8 = nullptr;
    ui::ClickableImage* Image2 = nullptr;
    // The settings panel (app/settings_panel.h), over the start panel.
    // The settings (app/settings_panel.h), shown over the start panel by 設定: built after
    // the first paint, or when first read.
    ui::OnDemandPart settingsPart;
    ui::OnDemand<SettingsPanel*> Panel16{settingsPart};
    // Input panel.
    // The input panel, under the start panel when the window opens: built after the first
    // paint, or when one of its controls is first read.
    ui::OnDemandPart inputPart;
    ui::OnDemand<QFrame*> Panel4{inputPart};
    ui::OnDemand<ui::ClickableEdit*> Edit84{inputPart}, Edit85{inputPart}, Edit214{inputPart};
    ui::OnDemand<QLineEdit*> Edit1{inputPart}, Edit55{inputPart};
    ui::OnDemand<QCheckBox*> CheckBox59{inputPart};
    ui::OnDemand<QCheckBox*> CheckBoxHolidays{inputPart};   // 祝日も着色, kept in tarvelo.ini
    ui::OnDemand<QCheckBox*> CheckBoxSaturdays{inputPart};  // 土曜も着色, kept in tarvelo.ini
    ui::OnDemand<QComboBox*> ComboBox96{inputPart};
    ui::OnDemand<QPushButton*> Button1{inputPart}, Button21{inputPart};
    ui::OnDemand<ui::ClickableImage*> Image1{inputPart};
    ui::OnDemand<QProgressBar*> ProgressBar1{inputPart};
    // The bar panel (bars/bar_panel.h): built after the first paint, or when first read.
    ui::OnDemandPart barPart;
    ui::OnDemand<bars::BarPanel*> Panel15{barPart};
    // The work item editor (worklists/work_item_editor.h), with the column picker
    // (bars/column_picker.h) inside it: built after the first paint, or when first read.
    ui::OnDemandPart editorPart;
    ui::OnDemand<worklists::WorkItemEditor*> Panel23{editorPart};
    ui::OnDemand<bars::ColumnPicker*> Panel24{editorPart};
    // Hidden date holder and hidden buttons.
    QFrame* Panel7 = nullptr;
    QLineEdit *Edit90 = nullptr, *Edit91 = nullptr, *Edit92 = nullptr;
    QPushButton *Button25 = nullptr, *Button26 = nullptr, *Button38 = nullptr;

    SettingsPaths settingsPath() const;
    SettingsPaths optionsPath() const;

    // Handlers.
    void FormCreate();     // start-up sequence
    void FormActivate();   // lists on one another, focus to CheckBox59
    void FormResize();     // the width stays 608 at the normal height
    bool FormClose();      // false: the user chose to keep the window open
    void Button20Click();  // "新規に工程表を作成"
    void Button21Click();  // "戻る"
    void Button8Click();   // "設定" / "閉じる"
    void Image1Click();    // the grid picture (Image1, Image2): the bar panel
    void Edit84Click();    // "着工年月日" through the calendar
    void Edit85Click();    // "完成年月日" through the calendar
    void Edit214Click();   // "開始日" through the calendar
    void Edit2Click();     // the bar panel's start date (both dates) through the calendar
    void Edit3Click();     // the bar panel's end date through the calendar
    // The bar panel's end date from a number of working days ("日数") after its start date,
    // as the target chart colours its days off.
    void askWorkingDays();
    void Button25Click();   // save the settings and options files; throws std::runtime_error
    void Button26Click();   // load them; a failure is reported in a message box
    void Button38Click();   // "日付の計算" (hidden): the division count proposal
    void Button1Click();    // "エクセル変換"
    void editClosedDays();  // the settings panel's "休業日...": the site's closed days
    void
    Button19Click();  // "エクセルファイルを開く"; open errors propagate (the caller shows them)
    void openWorkbook(const QString& path);  // Button19's steps after the dialog; throws
    void openWorkbookShowingErrors(const QString& path);  // the same, a failure in a message box
    void Button22Click();                                 // "更新": the sheet list again
    void ListBox1Click();                                 // a sheet chosen in the list
    void followChartLayout();  // the division count of the current sheet's chart, if it is one
    // The chart on the sheet the bars go to; nullopt for no sheet, no chart, or a sheet
    // that cannot be read as one.
    std::optional<chart::ChartLayout> targetChart() const;
    int firstBarRow() const;  // the first row a bar may take: 6 on a chart, else 1
    void listSheets();        // the bars' workbook's sheet names in the list, none chosen
    // The bars' workbook and its window: the list and the tab in front stay in step, and
    // when the window closes the bars follow the window in front.
    void followTargetWindow();
    void targetWindowClosed(const sheetview::WorkbookWindow* closing);
    // A workbook window came to the front (clicked, opened again): the bars go there.
    void followWindowInFront(sheetview::WorkbookWindow* window);
    // A bar picked in a window (0: none, a click on a cell): 変更 of another bar is left.
    void barPickedInWindow(sheetview::WorkbookWindow* window, int id);
    void sheetShownInWindow(int sheet);
    QMetaObject::Connection targetClosed_, targetSheetShown_;
    // The bar panel's requests.
    void Button10Click();           // the start row through the calculator
    void Button11Click();           // the end row through the calculator
    void chooseFillColour();        // "線色" in the fill style: the colour picker
    void openColumnPicker();        // Edit5, Edit6: the column picker at the enlarged size
    void writeBar(bool byColumns);  // "書込" in either mode: a bar on the target sheet
    // A recorded bar of a window's sheet (from 1) into the bar panel, its window the target:
    // 書込 reads "変更" and rewrites that bar.
    void openRecordedBar(sheetview::WorkbookWindow* window, int sheet, int id);
    // 工程表を作り直す on a window's sheet (from 1): asked for the new first day and options,
    // the chart is made again with its bars in a new window, which the bars then go to.
    void rechartSheet(sheetview::WorkbookWindow* window, int sheet);
    // 工程表 > 進捗線を引く of a workbook window (koutei_progress.cpp).
    void drawProgressLineOn(sheetview::WorkbookWindow* window, int sheet);
    // A chart just made: the bars' target, shown in its window. False when it could not be
    // shown (the message is shown).
    bool showNewChart(const chart::ChartRefs& refs);
    void pickWorkItem(int list);  // "呼出": the editor in select mode on `list`
    void Button24Click();         // "作業項目の編集": the editor in edit mode
    // The editor's "閉じる" (or a pick): str.ssi saved, the editor closed and the window
    // back to its normal size; when str.ssi cannot be saved, the failure is shown and the
    // editor stays open.
    void closeEditor();

    // Window operations offered to the editor and the column picker.
    void enlargeWithSavedPosition();
    void enlargeWithoutSavedPosition();
    void returnToNormalSize();

protected:
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    void buildStartPanel();
    void buildInputPanel();
    void buildInput();     // the input panel, in its place, with its handlers and defaults
    void buildSettings();  // the settings panel, with its handlers
    void buildDateHolder();
    void connectHandlers();
    void buildBar();     // the bar panel, in its place, with what crosses to it
    void buildEditor();  // the work item editor with the column picker inside it
    // The calendar, starting on `field`'s date when it holds one, else on the first day of
    // the chart the bars go to; the date text it gives back.
    QString dateThroughCalendar(const QString& field);
    void applySettings(const StoredSettings& s);
    StoredSettings currentSettings() const;
    void showError(const QString& text);
    QString resultThroughCalculator();
    QSize screenSize() const;
    void placeAtStartPosition();
    void placeAgainOnceFramed();
    void loadOptions(QString& message);

    QString programFolder_;
    QString userFolder_;
    bool startPlaced_ = false;  // the start position waits for the window's frame size
    QString startUpError_;      // shown over the window once it is on the screen
    QString keepBeforeWrite_;   // a settings file read with an error, kept before it is rewritten
    QStringList optionsOtherLines_;             // lines of tarvelo.ini this version does not know
    std::vector<core::ClosedDays> closedDays_;  // the site's closed days, kept in tarvelo.ini
    bars::ProgressLineStyle progressLines_;     // 進捗線を引く's lines, kept in tarvelo.ini
};

}  // namespace app
