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
#include "bars/bar_writer.h"
#include "bars/column_picker.h"
#include "bars/column_steps.h"
#include "bars/date_steps.h"
#include "bars/row_steps.h"
#include "chart/chart_layout.h"
#include "ui/controls.h"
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

class Tkoutei : public QWidget, public bars::BarPanel {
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
    int sy1 = 6;       // arrowhead style at the bar's start (1..6, 6 oval)
    int sy2 = 6;       // arrowhead style at the bar's end
    int co = 20;       // palette index of the fill style (Interior.ColorIndex)
    int bn = 1;        // division count of the current chart (blocks, 1..7)
    QString FileName;  // the workbook chosen in the open dialog

    // Start panel.
    QFrame* Panel3 = nullptr;
    QGroupBox* startGroup = nullptr;
    QPushButton *Button20 = nullptr, *Button19 = nullptr, *Button8 = nullptr;
    ui::ClickableImage* Image2 = nullptr;
    // The settings panel (app/settings_panel.h), over the start panel.
    SettingsPanel* Panel16 = nullptr;
    // Input panel.
    QFrame* Panel4 = nullptr;
    ui::ClickableEdit *Edit84 = nullptr, *Edit85 = nullptr, *Edit214 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit55 = nullptr;
    QCheckBox* CheckBox59 = nullptr;
    QCheckBox* CheckBoxHolidays = nullptr;  // 祝日も着色, kept in tarvelo.ini
    QComboBox* ComboBox96 = nullptr;
    QPushButton *Button1 = nullptr, *Button21 = nullptr;
    ui::ClickableImage* Image1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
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
    void Edit2Click();     // bar start date (both dates) through the calendar
    void Edit3Click();     // bar end date through the calendar
    void Button25Click();  // save the settings and options files; throws std::runtime_error
    void Button26Click();  // load them; a failure is reported in a message box
    void Button38Click();  // "日付の計算" (hidden): the division count proposal
    void Button1Click();   // "エクセル変換"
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
    void sheetShownInWindow(int sheet);
    QMetaObject::Connection targetClosed_, targetSheetShown_;
    // What "NEXT" moves on the bar panel: the dates and the columns.
    struct PanelSteps {
        QString start, end;
        bars::ColumnState columns;
        friend bool operator==(const PanelSteps&, const PanelSteps&) = default;
    };
    PanelSteps panelSteps() const;
    void showPanelSteps(const PanelSteps& s);
    void showLineColour(
        const QColor& c);                 // the preview, swatch and arrowheads in the line's colour
    void Button2Click();                  // "書込" in date mode
    void Button23Click();                 // "書込" in column mode
    void Button13Click();                 // "NEXT" (hidden): the next bar's dates or columns
    void Edit5Click();                    // the column picker for the start column
    void Edit6Click();                    // the column picker for the end column
    void columnPicked(int column);        // a name picked in the column letter table
    bool columnMode() const;              // the bar panel draws by column names
    bars::BarRequest barRequest() const;  // the bar panel's request; throws bars::BarError
    void Button3Click();                  // start row ▲
    void Button7Click();                  // start row ▼
    void Button6Click();                  // end row ▲
    void Button18Click();                 // end row ▼
    void Button10Click();                 // start row through the calculator
    void Button11Click();                 // end row through the calculator
    void Button12Click();        // thickness 1 -> 2 -> ... -> 5 -> 1, with the preview line
    void startArrowheadClick();  // the next arrowhead style at the start (6 -> 1)
    void endArrowheadClick();    // the next arrowhead style at the end
    void Button37Click();        // "線色": the colour dialog (line) or the colour picker (fill)
    void labelSide(int side);    // Button34..Button36: the label box left, centre, right
    void Button14Click();        // "－" beside the start date
    void Button15Click();        // "＋" beside the start date
    void Button16Click();        // "－" beside the end date
    void Button17Click();        // "＋" beside the end date
    void Button24Click();        // "作業項目の編集": the editor in edit mode
    void Button5Click();         // "呼出": the editor in select mode
    // The editor's "閉じる" (or a pick): str.ssi saved, the editor closed and the window
    // back to its normal size; when str.ssi cannot be saved, the failure is shown and the
    // editor stays open.
    void closeEditor();
    void RadioButton15Click();  // "罫線スタイル" (line style)
    void RadioButton16Click();  // "ｾﾙ塗り潰し" (fill style)
    void switchToDateMode();    // "日付" / "日付と行数で線を引く"
    void showBarMode(bool columnMode);
    void switchToColumnMode();  // "列名" / "列名と行数で線を引く"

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
    void buildDateHolder();
    void connectHandlers();
    void buildBar();  // the bar panel's part: its controls, handlers, start state
    void connectBarPanelHandlers();
    void buildEditor();  // the work item editor with the column picker inside it
    // The calendar, starting on `field`'s date when it holds one, else on the first day of
    // the chart the bars go to; the date text it gives back.
    QString dateThroughCalendar(const QString& field);
    void applySettings(const StoredSettings& s);
    StoredSettings currentSettings() const;
    void showError(const QString& text);
    void stepDates(bars::BarDates (*step)(const bars::BarDates&));
    void stepColumns(bars::ColumnState (*step)(bars::ColumnState));
    void openColumnPicker(bool forStart);
    void stepRows(bars::BarRows (*step)(bars::BarRows));
    bars::BarRows rows() const;  // throws bars::BarError for a caption that is no row
    void showRows(bars::BarRows r);
    QString resultThroughCalculator();
    void showArrowheads();
    bars::ColumnState columnState() const;
    void showColumnState(bars::ColumnState s);
    void writeBar(bool byColumns);
    bool pickingStart_ = true;  // which end the column picker was opened for
    QSize screenSize() const;
    void placeAtStartPosition();
    void placeAgainOnceFramed();
    void loadOptions(QString& message);

    QString programFolder_;
    QString userFolder_;
    bool startPlaced_ = false;  // the start position waits for the window's frame size
    QString startUpError_;      // shown over the window once it is on the screen
    QString keepBeforeWrite_;   // a settings file read with an error, kept before it is rewritten
    QStringList optionsOtherLines_;  // lines of tarvelo.ini this version does not know
};

}  // namespace app
