// The bar panel Panel15: a small picture of one bar with the controls where they act
// (Panel2) and the look settings with the sheet list (Panel11). Layout only; the main
// window connects the handlers.
#pragma once

#include <QGroupBox>
#include <QListWidget>
#include <array>

#include "ui/controls.h"

namespace bars {

struct BarPanel {
    QFrame* Panel15 = nullptr;
    QFrame* Panel2 = nullptr;
    QFrame* Panel11 = nullptr;

    // Panel2: dates, columns, rows, label, preview.
    ui::ClickableEdit *Edit2 = nullptr, *Edit3 = nullptr, *Edit5 = nullptr, *Edit6 = nullptr,
                      *Edit4 = nullptr;
    QPushButton *Button14 = nullptr, *Button15 = nullptr, *Button16 = nullptr, *Button17 = nullptr;
    QPushButton *Button3 = nullptr, *Button7 = nullptr, *Button10 = nullptr;
    QPushButton *Button6 = nullptr, *Button18 = nullptr, *Button11 = nullptr;
    QPushButton *Button5 = nullptr, *Button34 = nullptr, *Button35 = nullptr, *Button36 = nullptr;
    QPushButton *Button2 = nullptr, *Button23 = nullptr, *Button13 = nullptr;
    QLabel *Label5 = nullptr, *Label8 = nullptr, *Label7 = nullptr, *Label6 = nullptr;
    QLabel *Label13 = nullptr, *Label14 = nullptr, *Label16 = nullptr, *Label17 = nullptr,
           *Label18 = nullptr;
    QFrame *Panel6 = nullptr, *Panel21 = nullptr, *Panel27 = nullptr, *Panel28 = nullptr;
    QFrame *Panel19 = nullptr, *Panel17 = nullptr, *Panel20 = nullptr, *Panel10 = nullptr,
           *Panel12 = nullptr, *Panel9 = nullptr, *Panel8 = nullptr, *Panel13 = nullptr,
           *Panel14 = nullptr;
    std::array<ui::ClickableImage*, 6> startArrowheads{};  // Image4..Image9, styles 1..6
    std::array<ui::ClickableImage*, 6> endArrowheads{};    // Image10..Image15

    // Panel11: sheet list, label height, settings, colour, thickness, mode.
    QListWidget* ListBox1 = nullptr;
    QGroupBox* labelHeightGroup = nullptr;
    QRadioButton *RadioButton12 = nullptr, *RadioButton13 = nullptr, *RadioButton14 = nullptr;
    QFrame* Panel22 = nullptr;
    QPushButton *Button22 = nullptr, *Button9 = nullptr, *Button37 = nullptr, *Button12 = nullptr;
    QFrame *Panel18 = nullptr, *Panel29 = nullptr;
    QLabel* Label9 = nullptr;
    QRadioButton *RadioButton3 = nullptr, *RadioButton4 = nullptr;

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
