// The bar panel Panel15: a small picture of one bar with the controls where they act
// (Panel2) and the look settings with the sheet list (Panel11). Layout only; the main
// window connects the handlers.
#pragma once

#include <QGroupBox>
#include <QListWidget>
#include <array>

#include "ui/controls.h"
#include "ui/on_demand.h"

namespace bars {

// Built on first use (ui/on_demand.h): `barPart` says how and when.
struct BarPanel {
    ui::OnDemandPart barPart;
    template <class T>
    using Control = ui::OnDemand<T>;

    Control<QFrame*> Panel15{barPart};  // the whole bar panel
    Control<QFrame*> Panel2{barPart};   // a picture of one bar with its controls
    Control<QFrame*> Panel11{barPart};  // the sheet list and the look settings

    // Panel2: dates, columns, rows, label, preview.
    Control<ui::ClickableEdit*> Edit2{barPart};  // the start date (date mode)
    Control<ui::ClickableEdit*> Edit3{barPart};  // the end date (date mode)
    Control<ui::ClickableEdit*> Edit5{barPart};  // the start column's name (column mode)
    Control<ui::ClickableEdit*> Edit6{barPart};  // the end column's name (column mode)
    Control<ui::ClickableEdit*> Edit4{barPart};  // the label
    Control<QPushButton*> Button14{barPart};     // "－" beside the start
    Control<QPushButton*> Button15{barPart};     // "＋" beside the start
    Control<QPushButton*> Button16{barPart};     // "－" beside the end
    Control<QPushButton*> Button17{barPart};     // "＋" beside the end
    Control<QPushButton*> Button3{barPart};      // "▲": start row up
    Control<QPushButton*> Button7{barPart};      // "▼": start row down
    Control<QPushButton*> Button10{barPart};     // "7": the start row (click: calculator)
    Control<QPushButton*> Button6{barPart};      // "▲": end row up
    Control<QPushButton*> Button18{barPart};     // "▼": end row down
    Control<QPushButton*> Button11{barPart};     // "7": the end row (click: calculator)
    Control<QPushButton*> Button5{barPart};      // "呼出": a label from the work item lists
    Control<QPushButton*> Button34{barPart};     // "左": the label at the left
    Control<QPushButton*> Button35{barPart};     // "中": the label in the centre
    Control<QPushButton*> Button36{barPart};     // "右": the label at the right
    Control<QPushButton*> Button2{barPart};      // "書込" (date mode)
    Control<QPushButton*> Button23{barPart};     // "書込" (column mode)
    Control<QPushButton*> Button13{barPart};     // "NEXT" (hidden): the next bar's place
    Control<QLabel*> Label5{barPart};            // "開始日"
    Control<QLabel*> Label8{barPart};            // "終了日"
    Control<QLabel*> Label7{barPart};            // "行数" under the start row
    Control<QLabel*> Label6{barPart};            // "行数" under the end row
    Control<QLabel*> Label13{barPart};           // "Click" under the start arrowhead
    Control<QLabel*> Label14{barPart};           // "Click" under the end arrowhead
    Control<QLabel*> Label16{barPart};           // "3": the start column's number
    Control<QLabel*> Label17{barPart};           // "3": the end column's number
    Control<QLabel*> Label18{barPart};           // "D": the column after the end column
    Control<QFrame*> Panel6{barPart};            // the preview line (thickness, colour)
    Control<QFrame*> Panel21{barPart};           // the frame behind 呼出
    Control<QFrame*> Panel27{barPart};           // the frame behind 左 中 右
    Control<QFrame*> Panel28{barPart};           // the frame behind the label
    // Guide lines of the picture.
    Control<QFrame*> Panel19{barPart}, Panel17{barPart}, Panel20{barPart}, Panel10{barPart},
        Panel12{barPart}, Panel9{barPart}, Panel8{barPart}, Panel13{barPart}, Panel14{barPart};
    using Arrowheads = std::array<ui::ClickableImage*, 6>;  // styles 1..6
    Control<Arrowheads> startArrowheads{barPart};           // Image4..Image9
    Control<Arrowheads> endArrowheads{barPart};             // Image10..Image15

    // Panel11: sheet list, label height, settings, colour, thickness, mode.
    Control<QListWidget*> ListBox1{barPart};        // the workbook's sheets
    Control<QGroupBox*> labelHeightGroup{barPart};  // "シート文字位置"
    Control<QRadioButton*> RadioButton12{barPart};  // "上"
    Control<QRadioButton*> RadioButton13{barPart};  // "中"
    Control<QRadioButton*> RadioButton14{barPart};  // "下"
    Control<QFrame*> Panel22{barPart};              // the red mark beside 更新
    Control<QPushButton*> Button22{barPart};        // "更新": the sheet list again
    Control<QPushButton*> Button9{barPart};         // "設定": to the settings panel
    Control<QPushButton*> Button37{barPart};        // "線色": the line or fill colour
    Control<QPushButton*> Button12{barPart};        // "1": the thickness
    Control<QFrame*> Panel18{barPart};              // a guide line
    Control<QFrame*> Panel29{barPart};              // the colour swatch
    Control<QLabel*> Label9{barPart};               // "太さ"
    Control<QRadioButton*> RadioButton3{barPart};   // "日付": date mode
    Control<QRadioButton*> RadioButton4{barPart};   // "列名": column mode

    void buildBarPanel(QWidget* window);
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
