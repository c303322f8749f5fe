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

    Control<QFrame*> Panel15{barPart};
    Control<QFrame*> Panel2{barPart};
    Control<QFrame*> Panel11{barPart};

    // Panel2: dates, columns, rows, label, preview.
    Control<ui::ClickableEdit*> Edit2{barPart}, Edit3{barPart}, Edit5{barPart}, Edit6{barPart},
        Edit4{barPart};
    Control<QPushButton*> Button14{barPart}, Button15{barPart}, Button16{barPart},
        Button17{barPart};
    Control<QPushButton*> Button3{barPart}, Button7{barPart}, Button10{barPart};
    Control<QPushButton*> Button6{barPart}, Button18{barPart}, Button11{barPart};
    Control<QPushButton*> Button5{barPart}, Button34{barPart}, Button35{barPart}, Button36{barPart};
    Control<QPushButton*> Button2{barPart}, Button23{barPart}, Button13{barPart};
    Control<QLabel*> Label5{barPart}, Label8{barPart}, Label7{barPart}, Label6{barPart};
    Control<QLabel*> Label13{barPart}, Label14{barPart}, Label16{barPart}, Label17{barPart},
        Label18{barPart};
    Control<QFrame*> Panel6{barPart}, Panel21{barPart}, Panel27{barPart}, Panel28{barPart};
    Control<QFrame*> Panel19{barPart}, Panel17{barPart}, Panel20{barPart}, Panel10{barPart},
        Panel12{barPart}, Panel9{barPart}, Panel8{barPart}, Panel13{barPart}, Panel14{barPart};
    using Arrowheads = std::array<ui::ClickableImage*, 6>;  // styles 1..6
    Control<Arrowheads> startArrowheads{barPart};           // Image4..Image9
    Control<Arrowheads> endArrowheads{barPart};             // Image10..Image15

    // Panel11: sheet list, label height, settings, colour, thickness, mode.
    Control<QListWidget*> ListBox1{barPart};
    Control<QGroupBox*> labelHeightGroup{barPart};
    Control<QRadioButton*> RadioButton12{barPart}, RadioButton13{barPart}, RadioButton14{barPart};
    Control<QFrame*> Panel22{barPart};
    Control<QPushButton*> Button22{barPart}, Button9{barPart}, Button37{barPart}, Button12{barPart};
    Control<QFrame*> Panel18{barPart}, Panel29{barPart};
    Control<QLabel*> Label9{barPart};
    Control<QRadioButton*> RadioButton3{barPart}, RadioButton4{barPart};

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
