// Places, sizes, colours and captions of the main window's own panels: start, input and
// the hidden date holder. The settings panel, the bar panel and the editor build themselves.
#include <QButtonGroup>

#include "app/koutei.h"

namespace app {

using ui::rgb;

namespace {
const QColor kCream = rgb(0xFFFBF0);
const QColor kNavy = rgb(0x000080);

}  // namespace

// Child positions below are relative to Panel4, so it must be created first. The stored day-off
// choices reach the two colouring boxes through inputPart.whenBuilt in loadOptions; until then
// they stay unchecked, which matches the defaults in StoredOptions.
void Tkoutei::buildInputPanel() {
    Panel4 = ui::panel(this, "Panel4", {5, 4, 598, 107}, kCream);
    auto caption = [&](const char* name, QRect r, const QString& text) {
        QLabel* l = ui::label(Panel4, name, r.topLeft(), text, Qt::white, kNavy);
        // ui::label is given only the top-left corner, so the rectangle's size is applied here.
        // Without it the captions would not share one width and centring would have no fixed box
        // to work in.
        l->setFixedSize(r.size());
        l->setAlignment(Qt::AlignCenter);
    };
    caption("LabelStart", {6, 6, 72, 19}, QStringLiteral("着工年月日"));
    // The rows share a right edge at x = 356: this row ends at 266 + 90, the company and work
    // fields at 80 + 276, and the divisions box at 304 + 52. Moving one field means checking the
    // others.
    Edit84 = ui::edit(Panel4, "Edit84", {80, 6, 90, 19});
    ui::label(Panel4, "LabelTilde", {174, 8}, QStringLiteral("～"));
    caption("LabelEnd", {192, 6, 72, 19}, QStringLiteral("完成年月日"));
    Edit85 = ui::edit(Panel4, "Edit85", {266, 6, 90, 19});
    caption("LabelCompany", {6, 30, 72, 19}, QStringLiteral("会 社 名"));
    Edit1 = ui::edit(Panel4, "Edit1", {80, 30, 276, 19}, QStringLiteral("〇〇〇〇株式会社"));
    caption("LabelWork", {6, 54, 72, 19}, QStringLiteral("工 事 名"));
    Edit55 =
        ui::edit(Panel4, "Edit55", {80, 54, 276, 19}, QStringLiteral("〇〇〇〇新築電気設備工事"));

    CheckBox59 = new QCheckBox(QStringLiteral("日曜日を着色する"), Panel4);
    CheckBox59->setObjectName("CheckBox59");
    CheckBox59->setGeometry(6, 80, 122, 19);
    CheckBox59->setChecked(true);
    ui::label(Panel4, "LabelFirstDay", {132, 82}, QStringLiteral("開始日"), rgb(0x008000));
    // The starting text is a pattern, not a date, so code reading this field must expect text that
    // does not parse.
    Edit214 = ui::edit(Panel4, "Edit214", {172, 80, 84, 19}, QStringLiteral("****/**/**"));
    ui::label(Panel4, "LabelDivisions", {262, 82}, QStringLiteral("縦割数"), rgb(0x008000));
    ComboBox96 = new QComboBox(Panel4);
    ComboBox96->setObjectName("ComboBox96");
    ComboBox96->setGeometry(304, 79, 52, 21);
    // Being editable lets setCurrentText show a number outside the 1 to 7 list, as rechartSheet
    // may need; a fixed list would ignore a text it does not hold. It also means the user can type
    // anything here.
    ComboBox96->setEditable(true);
    for (int n = 1; n <= 7; ++n) ComboBox96->addItem(QString::number(n));
    ComboBox96->setCurrentText(QStringLiteral("1"));

    Button1 = ui::button(Panel4, "Button1", {372, 8, 130, 44}, QStringLiteral("エクセル変換"));
    Button21 = ui::button(Panel4, "Button21", {372, 58, 130, 30}, QStringLiteral("戻る"));
    Image1 = ui::image(Panel4, "Image1", {530, 30, 33, 33}, ui::chartPicture());
    // Above the picture, made first so that Tab meets the two day-off boxes top first.
    CheckBoxSaturdays = new QCheckBox(QStringLiteral("土曜も着色"), Panel4);
    CheckBoxSaturdays->setObjectName("CheckBoxSaturdays");
    CheckBoxSaturdays->setGeometry(508, 8, 88, 19);
    // Beside the picture, above where the progress bar shows during a run.
    CheckBoxHolidays = new QCheckBox(QStringLiteral("祝日も着色"), Panel4);
    CheckBoxHolidays->setObjectName("CheckBoxHolidays");
    // Fits between the picture, which ends at y = 63, and the progress bar at y = 92: 70 + 19 =
    // 89.
    CheckBoxHolidays->setGeometry(508, 70, 88, 19);
    ProgressBar1 = new QProgressBar(Panel4);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setGeometry(372, 92, 218, 10);
    ProgressBar1->setTextVisible(false);
    // Without an explicit hide, a child widget appears together with its parent.
    ProgressBar1->hide();
}

void Tkoutei::buildDateHolder() {
    Panel7 = ui::panel(this, "Panel7", {623, 64, 194, 30}, rgb(0xC0DCC0));
    ui::label(Panel7, "LabelSeireki", {2, 8}, QStringLiteral("西暦"));
    Edit90 = ui::edit(Panel7, "Edit90", {30, 5, 40, 19});
    ui::label(Panel7, "LabelYear", {72, 8}, QStringLiteral("年"));
    Edit91 = ui::edit(Panel7, "Edit91", {88, 5, 30, 19});
    ui::label(Panel7, "LabelMonth", {120, 8}, QStringLiteral("月"));
    Edit92 = ui::edit(Panel7, "Edit92", {136, 5, 30, 19});
    ui::label(Panel7, "LabelDay", {168, 8}, QStringLiteral("日"));
    // Hiding the panel leaves the three edits working: their text can still be set and read.
    Panel7->hide();
    // Buttons other handlers run for their click actions; never shown.
    Button25 = ui::button(this, "Button25", {0, 0, 40, 20}, QStringLiteral("保存"));
    Button26 = ui::button(this, "Button26", {0, 0, 40, 20}, QStringLiteral("読込"));
    Button38 = ui::button(this, "Button38", {0, 0, 40, 20}, QStringLiteral("日付の計算"));
    // All three sit at the window's top-left corner and would cover each other there if shown. A
    // hidden button still answers click() as long as it is enabled.
    for (auto* b : {Button25, Button26, Button38}) b->hide();
}

void Tkoutei::buildStartPanel() {
    // Same rectangle as Panel4 in buildInputPanel, so the two panels cover each other and a change
    // of size or place belongs in both.
    Panel3 = ui::panel(this, "Panel3", {5, 4, 598, 107}, kCream);
    startGroup = new QGroupBox(Panel3);
    startGroup->setObjectName("startGroup");
    startGroup->setGeometry(15, 11, 378, 84);
    // The colour repeats kNavy as text, so the two must be changed together. The QGroupBox
    // selector keeps the style off the buttons inside.
    startGroup->setStyleSheet(
        QStringLiteral("QGroupBox{background:#000080;border:1px solid #000080;}"));
    // The two buttons are centred in the 378 by 84 group: 24 + 150 + 30 + 150 + 24 across, and 20
    // + 44 + 20 down.
    Button20 =
        ui::button(startGroup, "Button20", {24, 20, 150, 44}, QStringLiteral("新規に工程表を作成"));
    Button19 = ui::button(startGroup, "Button19", {204, 20, 150, 44},
                          QStringLiteral("エクセルファイルを開く"));
    Image2 = ui::image(Panel3, "Image2", {454, 31, 33, 33}, ui::chartPicture());
    Button8 = ui::button(Panel3, "Button8", {521, 31, 58, 44}, QStringLiteral("設定"));
}

}  // namespace app
