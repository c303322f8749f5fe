// The bar panel Panel15: a small picture of one bar with the controls where they act
// (Panel2), the look settings and the sheet list (Panel11); its handlers and its part of str.ssi.
#pragma once

#include <QFrame>
#include <QGroupBox>
#include <QListWidget>
#include <array>

#include "bars/bar_writer.h"
#include "bars/column_steps.h"
#include "bars/date_steps.h"
#include "bars/row_steps.h"
#include "ui/controls.h"

namespace app {
struct StoredSettings;
}

namespace bars {

// What the panel cannot do alone (the calendar, the calculator, the colour picker, the
// work item editor, the column picker, the workbook and its sheets, the settings panel)
// it asks for with a signal; the main window answers through the panel's functions.
class BarPanel : public QFrame {
    Q_OBJECT
public:
    // Hidden at first, over the whole client area of `window`.
    explicit BarPanel(QWidget* window);

    QFrame* Panel2 = nullptr;   // a picture of one bar with its controls
    QFrame* Panel11 = nullptr;  // the sheet list and the look settings

    // Panel2: dates, columns, rows, label, preview.
    ui::ClickableEdit* Edit2 = nullptr;  // the start date (date mode; click: calendar)
    ui::ClickableEdit* Edit3 = nullptr;  // the end date (date mode; click: calendar)
    ui::ClickableEdit* Edit5 = nullptr;  // the start column's name (column mode)
    ui::ClickableEdit* Edit6 = nullptr;  // the end column's name (column mode)
    ui::ClickableEdit* Edit4 = nullptr;  // the label (double-click: cleared)
    QPushButton* Button14 = nullptr;     // "－" beside the start
    QPushButton* Button15 = nullptr;     // "＋" beside the start
    QPushButton* Button16 = nullptr;     // "－" beside the end
    QPushButton* Button17 = nullptr;     // "＋" beside the end
    QPushButton* Button3 = nullptr;      // "▲": start row up
    QPushButton* Button7 = nullptr;      // "▼": start row down
    QPushButton* Button10 = nullptr;     // "7": the start row (click: calculator)
    QPushButton* Button6 = nullptr;      // "▲": end row up
    QPushButton* Button18 = nullptr;     // "▼": end row down
    QPushButton* Button11 = nullptr;     // "7": the end row (click: calculator)
    QPushButton* Button5 = nullptr;      // "呼出": a label from the work item lists
    QPushButton* Button34 = nullptr;     // "左": the label at the left
    QPushButton* Button35 = nullptr;     // "中": the label in the centre
    QPushButton* Button36 = nullptr;     // "右": the label at the right
    QPushButton* Button2 = nullptr;      // "書込" (date mode)
    QPushButton* Button23 = nullptr;     // "書込" (column mode)
    QPushButton* Button13 = nullptr;     // "NEXT" (hidden): the next bar's place
    QLabel* Label5 = nullptr;            // "開始日"
    QLabel* Label8 = nullptr;            // "終了日"
    QLabel* Label7 = nullptr;            // "行数" under the start row
    QLabel* Label6 = nullptr;            // "行数" under the end row
    QLabel* Label13 = nullptr;           // "Click" under the start arrowhead
    QLabel* Label14 = nullptr;           // "Click" under the end arrowhead
    QLabel* Label16 = nullptr;           // "3": the start column's number
    QLabel* Label17 = nullptr;           // "3": the end column's number
    QLabel* Label18 = nullptr;           // "D": the column after the end column
    QFrame* Panel6 = nullptr;            // the preview line (thickness, colour)
    QFrame* Panel21 = nullptr;           // the frame behind 呼出
    QFrame* Panel27 = nullptr;           // the frame behind 左 中 右
    QFrame* Panel28 = nullptr;           // the frame behind the label (the fill's colour)
    // Guide lines of the picture.
    QFrame *Panel19 = nullptr, *Panel17 = nullptr, *Panel20 = nullptr, *Panel10 = nullptr,
           *Panel12 = nullptr, *Panel9 = nullptr, *Panel8 = nullptr, *Panel13 = nullptr,
           *Panel14 = nullptr;
    using Arrowheads = std::array<ui::ClickableImage*, 6>;  // styles 1..6 (click: the next)
    Arrowheads startArrowheads{};                           // Image4..Image9
    Arrowheads endArrowheads{};                             // Image10..Image15

    // Panel11: sheet list, label height, settings, colour, thickness, mode.
    QListWidget* ListBox1 = nullptr;        // the workbook's sheets
    QGroupBox* labelHeightGroup = nullptr;  // "シート文字位置"
    QRadioButton* RadioButton12 = nullptr;  // "上"
    QRadioButton* RadioButton13 = nullptr;  // "中"
    QRadioButton* RadioButton14 = nullptr;  // "下"
    QFrame* Panel22 = nullptr;              // the red mark beside 更新
    QPushButton* Button22 = nullptr;        // "更新": the sheet list again
    QPushButton* Button9 = nullptr;         // "設定": to the settings panel
    QPushButton* Button37 = nullptr;        // "線色": the line or fill colour
    QPushButton* Button12 = nullptr;        // "1": the thickness
    QFrame* Panel18 = nullptr;              // a guide line
    QFrame* Panel29 = nullptr;              // the colour swatch
    QLabel* Label9 = nullptr;               // "太さ"
    QRadioButton* RadioButton3 = nullptr;   // "日付": date mode
    QRadioButton* RadioButton4 = nullptr;   // "列名": column mode

    int sy1 = 6;  // arrowhead style at the bar's start (1..6, 6 oval)
    int sy2 = 6;  // arrowhead style at the bar's end
    int co = 20;  // palette index of the fill style (Interior.ColorIndex)

    // The bar these controls describe; the chart's division count is the caller's.
    // Throws bars::BarError for a row caption that is no row.
    BarRequest barRequest() const;
    bool columnMode() const;  // the panel draws by column names
    BarRows rows() const;     // throws bars::BarError for a caption that is no row
    void showRows(BarRows r);
    ColumnState columnState() const;
    void showColumnState(ColumnState s);
    // What "NEXT" moves: the dates and the columns.
    struct Steps {
        QString start, end;
        ColumnState columns;
        friend bool operator==(const Steps&, const Steps&) = default;
    };
    Steps steps() const;
    void showSteps(const Steps& s);
    void showLineColour(const QColor& c);  // the preview, swatch and arrowheads in `c`
    // A bar drawn before, in the controls: its dates or columns, rows, colour, thickness,
    // arrowheads, label and its place (the mode and the style are the settings panel's,
    // which the caller sets first).
    void showRequest(const BarRequest& r);
    // The recorded bar `id` is being changed: 書込 reads "変更" and rewrites it, its tooltip
    // names the bar (`label`); 0 goes back to drawing new bars. Esc in the panel does that.
    void setChanging(int id, const QString& label = {});
    int changing() const { return changing_; }
    void showSheetList(bool shown);  // the sheet list with 更新 and its mark
    // The calculator's result as the start row (the end row follows) or the end row; rows
    // before `firstRow` become `firstRow`.
    void startRowFromCalculator(const QString& result, int firstRow);
    void endRowFromCalculator(const QString& result, int firstRow);
    void columnPicked(int column);  // a name picked for the end the picker was opened for

    // Handlers.
    void Button14Click();        // "－" beside the start: a day or a column back
    void Button15Click();        // "＋" beside the start
    void Button16Click();        // "－" beside the end
    void Button17Click();        // "＋" beside the end
    void Button13Click();        // "NEXT" (hidden): the next bar's dates or columns
    void Button3Click();         // start row ▲
    void Button7Click();         // start row ▼
    void Button6Click();         // end row ▲
    void Button18Click();        // end row ▼
    void Button12Click();        // thickness 1 -> 2 -> ... -> 5 -> 1, with the preview line
    void startArrowheadClick();  // the next arrowhead style at the start (6 -> 1)
    void endArrowheadClick();    // the next arrowhead style at the end
    void Button37Click();        // "線色": the colour dialog (line) or fillColourWanted
    void labelSide(int side);    // Button34..Button36: the label box left, centre, right
    void Edit5Click();           // the column picker for the start column
    void Edit6Click();           // the column picker for the end column
    void switchToDateMode();     // "日付" / "日付と行数で線を引く"
    void switchToColumnMode();   // "列名" / "列名と行数で線を引く"
    void showBarMode(bool columnMode);
    void RadioButton15Click();         // the settings panel's "罫線スタイル": lines
    void RadioButton16Click();         // the settings panel's "ｾﾙ塗り潰し": fills
    void showLabelHeight(int height);  // 0 上, 1 中, 2 下

    // The panel's part of str.ssi: the drawing mode and the list 呼出 opens.
    void applySettings(const app::StoredSettings& s);
    void storeSettings(app::StoredSettings& s) const;
    void setLastList(int list);  // the list the work item editor showed last

signals:
    void startDateClicked();                 // Edit2
    void endDateClicked();                   // Edit3
    void daysWanted();                       // Edit3's right click: the end by working days
    void startRowClicked();                  // Button10
    void endRowClicked();                    // Button11
    void columnPickerWanted();               // Edit5 or Edit6
    void itemListWanted(int list);           // Button5, with the list it opens
    void fillColourWanted();                 // Button37 in the fill style
    void writeClicked(bool byColumns);       // Button2 (false) or Button23 (true)
    void sheetListClicked();                 // Button22
    void sheetClicked();                     // a sheet of ListBox1
    void settingsClicked();                  // Button9
    void drawingModeChosen(bool byColumns);  // RadioButton3 or RadioButton4 checked
    void labelHeightChosen(int height);      // RadioButton12..RadioButton14 checked

private:
    void build();
    void connectHandlers();
    void showArrowheads();
    void showError(const QString& text);
    void stepDates(BarDates (*step)(const BarDates&));
    void stepColumns(ColumnState (*step)(ColumnState));
    void stepRows(BarRows (*step)(BarRows));
    BarStyle style_ = BarStyle::Line;  // as the settings panel chose
    bool pickingStart_ = true;         // which end the column picker was opened for
    int changing_ = 0;                 // the recorded bar 書込 rewrites, 0 for a new one
};

// The preview line Panel6 for thicknesses 1..5: its top and height in pixels.
struct PreviewLine {
    int top;
    int height;
};
inline constexpr std::array<PreviewLine, 5> kThicknessPreview{
    {{63, 1}, {62, 2}, {62, 3}, {61, 5}, {61, 5}}};

// Label box left positions for the label side: left, centre, right.
inline constexpr int kLabelLeft[3] = {112, 139, 165};

// Left and width of the four "－"/"＋" buttons (Button14..Button17) in each mode.
struct StepButtonPlace {
    int left;
    int width;
};
inline constexpr std::array<StepButtonPlace, 4> kDateModeStepButtons{
    {{47, 27}, {138, 27}, {237, 27}, {328, 27}}};
inline constexpr std::array<StepButtonPlace, 4> kColumnModeStepButtons{
    {{47, 40}, {125, 40}, {237, 40}, {315, 40}}};

}  // namespace bars
