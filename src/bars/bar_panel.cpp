// Places and sizes of the bar panel's controls.
#include "bars/bar_panel.h"

#include <QFontMetrics>

#include <QButtonGroup>

#include "bars/arrowhead_pictures.h"

namespace bars {

using ui::rgb;

namespace {
QFrame* guide(QWidget* parent, const char* name, QRect r) {
    return ui::panel(parent, name, r, rgb(0x808080));
}
}  // namespace

void BarPanel::buildBarPanel(QWidget* window) {
    Panel15 = ui::panel(window, "Panel15", {0, 0, 609, 117}, rgb(0x004000));
    Panel2 = ui::panel(Panel15, "Panel2", {7, 7, 409, 102}, rgb(0xAAD2FA));
    Panel11 = ui::panel(Panel15, "Panel11", {421, 7, 182, 102}, rgb(0xFFFBF0));

    // Guide lines and label backing sit under everything else.
    Panel19 = guide(Panel2, "Panel19", {125, 35, 150, 1});
    Panel17 = guide(Panel2, "Panel17", {5, 35, 78, 1});
    Panel20 = guide(Panel2, "Panel20", {314, 35, 50, 1});
    Panel10 = ui::panel(Panel2, "Panel10", {5, 65, 90, 1}, Qt::red);
    Panel12 = guide(Panel2, "Panel12", {305, 65, 60, 1});
    Panel9 = guide(Panel2, "Panel9", {105, 39, 1, 15});
    Panel8 = guide(Panel2, "Panel8", {296, 39, 1, 15});
    Panel13 = guide(Panel2, "Panel13", {105, 85, 1, 10});
    Panel14 = guide(Panel2, "Panel14", {296, 85, 1, 10});
    Panel21 = ui::panel(Panel2, "Panel21", {165, 3, 72, 34}, Qt::yellow);
    Panel27 = ui::panel(Panel2, "Panel27", {136, 23, 130, 21}, Qt::yellow);
    Panel28 = ui::panel(Panel2, "Panel28", {106, 42, 190, 22}, rgb(0xAAD2FA));
    Panel28->hide();
    Panel6 = ui::panel(Panel2, "Panel6", {133, 63, 135, 2}, Qt::red);

    Edit2 = ui::edit(Panel2, "Edit2", {74, 3, 64, 19});
    Edit3 = ui::edit(Panel2, "Edit3", {264, 3, 64, 19});
    Edit5 = ui::edit(Panel2, "Edit5", {87, 3, 38, 19});
    Edit6 = ui::edit(Panel2, "Edit6", {277, 3, 38, 19});
    for (QLineEdit* e : {Edit2, Edit3, Edit5, Edit6}) e->setAlignment(Qt::AlignCenter);
    // A whole date ("2021/04/26") shows in the narrow date boxes.
    for (QLineEdit* e : {Edit2, Edit3}) {
        QFont f = e->font();
        while (QFontMetrics(f).horizontalAdvance(QStringLiteral("0000/00/00")) > e->width() - 8 &&
               f.pointSizeF() > 6)
            f.setPointSizeF(f.pointSizeF() - 0.5);
        e->setFont(f);
    }
    Edit5->hide();
    Edit6->hide();
    Button14 = ui::button(Panel2, "Button14", {51, 2, 23, 21}, QStringLiteral("－"));
    Button15 = ui::button(Panel2, "Button15", {138, 2, 23, 21}, QStringLiteral("＋"));
    Button16 = ui::button(Panel2, "Button16", {241, 2, 23, 21}, QStringLiteral("－"));
    Button17 = ui::button(Panel2, "Button17", {328, 2, 23, 21}, QStringLiteral("＋"));
    Label5 = ui::label(Panel2, "Label5", {89, 26}, QStringLiteral("開始日"));
    Label8 = ui::label(Panel2, "Label8", {279, 26}, QStringLiteral("終了日"));

    Button3 = ui::button(Panel2, "Button3", {2, 2, 45, 49}, QStringLiteral("▲"));
    Button7 = ui::button(Panel2, "Button7", {2, 51, 45, 49}, QStringLiteral("▼"));
    Button10 = ui::button(Panel2, "Button10", {47, 37, 40, 27}, QStringLiteral("7"));
    Button6 = ui::button(Panel2, "Button6", {361, 2, 45, 49}, QStringLiteral("▲"));
    Button18 = ui::button(Panel2, "Button18", {361, 51, 45, 49}, QStringLiteral("▼"));
    Button11 = ui::button(Panel2, "Button11", {315, 37, 40, 27}, QStringLiteral("7"));
    Label7 = ui::label(Panel2, "Label7", {55, 68}, QStringLiteral("行数"));
    Label6 = ui::label(Panel2, "Label6", {324, 68}, QStringLiteral("行数"));

    Button5 = ui::button(Panel2, "Button5", {167, 5, 68, 21}, QStringLiteral("呼出"));
    Button5->setProperty("tag", 0);  // the last list number
    Button34 = ui::button(Panel2, "Button34", {138, 25, 43, 17}, QStringLiteral("左"));
    Button35 = ui::button(Panel2, "Button35", {180, 25, 43, 17}, QStringLiteral("中"));
    Button36 = ui::button(Panel2, "Button36", {222, 25, 43, 17}, QStringLiteral("右"));
    Edit4 = ui::edit(Panel2, "Edit4", {kLabelLeft[1], 42, 124, 18});
    Edit4->setAlignment(Qt::AlignCenter);

    Arrowheads starts, ends;
    for (int style = 1; style <= kArrowheadStyles; ++style) {
        const auto s = static_cast<std::size_t>(style - 1);
        const QByteArray start = "Image" + QByteArray::number(3 + style);
        const QByteArray end = "Image" + QByteArray::number(9 + style);
        starts[s] =
            ui::image(Panel2, start.constData(), {93, 48, 40, 16}, arrowheadPicture(style, true));
        ends[s] =
            ui::image(Panel2, end.constData(), {268, 47, 40, 16}, arrowheadPicture(style, false));
        starts[s]->hide();
        ends[s]->hide();
    }
    startArrowheads = starts;
    endArrowheads = ends;
    Label13 = ui::label(Panel2, "Label13", {95, 72}, QStringLiteral("Click"), Qt::white);
    Label14 = ui::label(Panel2, "Label14", {286, 72}, QStringLiteral("Click"), Qt::white);

    Button2 = ui::button(Panel2, "Button2", {133, 71, 135, 27}, QStringLiteral("書込"));
    Button23 = ui::button(Panel2, "Button23", {133, 71, 135, 27}, QStringLiteral("書込"));
    Button23->hide();
    Button13 = ui::button(Panel2, "Button13", {47, 79, 40, 21}, QStringLiteral("NEXT"));
    Button13->hide();
    Label16 = ui::label(Panel2, "Label16", {112, 42}, QStringLiteral("3"));
    Label17 = ui::label(Panel2, "Label17", {269, 42}, QStringLiteral("3"));
    Label18 = ui::label(Panel2, "Label18", {318, 22}, QStringLiteral("D"));
    for (QLabel* l : {Label16, Label17, Label18}) l->hide();

    // Panel11.
    labelHeightGroup = new QGroupBox(QStringLiteral("シート文字位置"), Panel11);
    labelHeightGroup->setObjectName("labelHeightGroup");
    labelHeightGroup->setGeometry(7, 0, 122, 55);
    RadioButton12 = ui::radio(labelHeightGroup, "RadioButton12", {6, 26}, QStringLiteral("上"));
    RadioButton13 = ui::radio(labelHeightGroup, "RadioButton13", {44, 26}, QStringLiteral("中"));
    RadioButton14 = ui::radio(labelHeightGroup, "RadioButton14", {82, 26}, QStringLiteral("下"));
    ui::exclusive(labelHeightGroup, {RadioButton12, RadioButton13, RadioButton14});
    RadioButton12->setChecked(true);
    ListBox1 = new QListWidget(Panel11);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setGeometry(7, 3, 127, 50);
    ListBox1->setStyleSheet(QStringLiteral("background:#004000;color:white;"));
    ListBox1->hide();
    Panel22 = ui::panel(Panel11, "Panel22", {128, 12, 25, 7}, Qt::red);
    Panel22->hide();
    Button22 = ui::button(Panel11, "Button22", {140, 3, 38, 24}, QStringLiteral("更新"));
    Button22->hide();
    Button9 = ui::button(Panel11, "Button9", {140, 29, 38, 24}, QStringLiteral("設定"));
    Panel18 = guide(Panel11, "Panel18", {8, 56, 167, 1});
    Panel29 = ui::panel(Panel11, "Panel29", {8, 68, 74, 5}, Qt::red);
    Button37 = ui::button(Panel11, "Button37", {8, 74, 74, 23}, QStringLiteral("線色"));
    Label9 = ui::label(Panel11, "Label9", {100, 59}, QStringLiteral("太さ"));
    Button12 = ui::button(Panel11, "Button12", {88, 74, 47, 24}, QStringLiteral("1"));
    RadioButton3 = ui::radio(Panel11, "RadioButton3", {139, 64}, QStringLiteral("日付"));
    RadioButton4 = ui::radio(Panel11, "RadioButton4", {139, 82}, QStringLiteral("列名"));
    ui::exclusive(Panel11, {RadioButton3, RadioButton4});
    RadioButton3->setChecked(true);
    // The mode pair sits at the panel's right edge: a smaller font keeps its captions whole.
    for (QRadioButton* b : {RadioButton3, RadioButton4}) {
        QFont f = b->font();
        f.setPointSizeF(f.pointSizeF() * 0.85);
        b->setFont(f);
        b->adjustSize();
    }

    Panel15->hide();
}

}  // namespace bars
