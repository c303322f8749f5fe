// The settings panel: its controls' places, captions and colours, their connections, and
// its part of str.ssi.
#include "app/settings_panel.h"

#include <QMessageBox>

#include "app/settings_file.h"
#include "ui/controls.h"
#include "ui/dialogs.h"

namespace app {

namespace {
// A radio button followed by a label with its text, as the settings panel shows them.
QRadioButton* radioWithLabel(QWidget* parent, const char* name, QPoint at, const QString& text,
                             const char* labelName, QLabel** labelOut = nullptr) {
    // The radio has no text of its own and is cut to 16 by 16; the text is a separate label 18 to
    // its right, so a button at x 8 has its label at x 26.
    QRadioButton* b = ui::radio(parent, name, at, QString());
    b->resize(16, 16);
    QLabel* l = ui::label(parent, labelName, at + QPoint(18, 0), text, Qt::white);
    if (labelOut) *labelOut = l;
    return b;
}
}  // namespace

SettingsPanel::SettingsPanel(QWidget* startPanel) : QFrame(startPanel) {
    setObjectName("Panel16");
    setGeometry(4, 4, 401, 98);
    ui::setBackground(this, ui::rgb(0x004000));
    ui::label(this, "LabelDrawing", {6, 4}, QStringLiteral("線の描画方法"), Qt::yellow);
    RadioButton1 = radioWithLabel(this, "RadioButton1", {8, 22},
                                  QStringLiteral("日付と行数で線を引く"), "Label21", &Label21);
    RadioButton2 = radioWithLabel(this, "RadioButton2", {8, 40},
                                  QStringLiteral("列名と行数で線を引く"), "Label22", &Label22);
    ui::label(this, "LabelStyle", {152, 4}, QStringLiteral("線スタイル"), Qt::yellow);
    RadioButton15 = radioWithLabel(this, "RadioButton15", {154, 22}, QStringLiteral("罫線スタイル"),
                                   "Label39", &Label39);
    RadioButton16 = radioWithLabel(this, "RadioButton16", {154, 40}, QStringLiteral("ｾﾙ塗り潰し"),
                                   "Label40", &Label40);
    ui::label(this, "LabelTextPosition", {6, 60}, QStringLiteral("シート文字位置"), Qt::yellow);
    RadioButton9 = radioWithLabel(this, "RadioButton9", {8, 77}, QStringLiteral("上"), "LabelTop");
    RadioButton10 =
        radioWithLabel(this, "RadioButton10", {48, 77}, QStringLiteral("中"), "LabelMiddle");
    RadioButton11 =
        radioWithLabel(this, "RadioButton11", {88, 77}, QStringLiteral("下"), "LabelBottom");
    ui::label(this, "LabelTabNames", {268, 4}, QStringLiteral("ボタン名称"), Qt::yellow);
    Edit8 = ui::edit(this, "Edit8", {268, 20, 62, 19}, QStringLiteral("ボタン1"));
    Edit9 = ui::edit(this, "Edit9", {334, 20, 62, 19}, QStringLiteral("ボタン2"));
    Edit10 = ui::edit(this, "Edit10", {268, 42, 62, 19}, QStringLiteral("ボタン3"));
    Button24 = ui::button(this, "Button24", {268, 66, 128, 26}, QStringLiteral("作業項目の編集"));
    ButtonClosed =
        ui::button(this, "ButtonClosed", {154, 66, 108, 26}, QStringLiteral("休業日..."));
    // All seven radios have this panel as parent, and Qt by default treats sibling radios as a
    // single exclusive set. Grouping them per question lets one of each group be on.
    ui::exclusive(this, {RadioButton1, RadioButton2});
    ui::exclusive(this, {RadioButton15, RadioButton16});
    ui::exclusive(this, {RadioButton9, RadioButton10, RadioButton11});
    // The starting choices are set before the onChecked handlers are attached below, so building
    // the panel emits none of its choice signals.
    RadioButton1->setChecked(true);
    RadioButton15->setChecked(true);
    RadioButton9->setChecked(true);
    hide();

    sayOnlyOnOwnCharts(window(), RadioButton1);
    connect(Button24, &QPushButton::clicked, this, &SettingsPanel::editItemsClicked);
    connect(ButtonClosed, &QPushButton::clicked, this, &SettingsPanel::closedDaysClicked);
    // false stands for the date mode, stored as 0, and true for the column mode, stored as 1.
    ui::onChecked(RadioButton1, [this] { emit drawingModeChosen(false); });
    ui::onChecked(RadioButton2, [this] { emit drawingModeChosen(true); });
    ui::onChecked(RadioButton15, [this] { emit barStyleChosen(false); });
    ui::onChecked(RadioButton16, [this] { emit barStyleChosen(true); });
    ui::onChecked(RadioButton9, [this] { emit labelHeightChosen(0); });
    ui::onChecked(RadioButton10, [this] { emit labelHeightChosen(1); });
    ui::onChecked(RadioButton11, [this] { emit labelHeightChosen(2); });
}

// The bottom is found by elimination: if neither the top nor the centre button is on, the answer
// is 2.
int SettingsPanel::labelHeight() const {
    return RadioButton9->isChecked() ? 0 : RadioButton10->isChecked() ? 1 : 2;
}

void SettingsPanel::showLabelHeight(int height) {
    // The order matches labelHeight(), so that a stored 1 comes back as the centre button.
    // `height` indexes the array directly and must be 0 to 2.
    QRadioButton* const heights[] = {RadioButton9, RadioButton10, RadioButton11};
    ui::check(heights[height]);
}

// An option left empty by the reader leaves its control as it is. A tab name that is set but blank
// does clear its box, since the test is on the optional and not on the text.
void SettingsPanel::applySettings(const StoredSettings& s) {
    if (s.drawingMode) ui::check(*s.drawingMode == 0 ? RadioButton1 : RadioButton2);
    if (s.textPosition) showLabelHeight(*s.textPosition);
    QLineEdit* const names[] = {Edit8, Edit9, Edit10};
    for (std::size_t i = 0; i < 3; ++i)
        if (s.tabNames[i]) names[i]->setText(*s.tabNames[i]);
    if (s.barStyle) ui::check(*s.barStyle == 0 ? RadioButton15 : RadioButton16);
}

// Fills the panel's own options and leaves the lists, barMode, floorPlacement and lastList alone;
// those have to be set elsewhere before the lines are written.
void SettingsPanel::storeSettings(StoredSettings& s) const {
    s.drawingMode = RadioButton1->isChecked() ? 0 : 1;
    s.textPosition = labelHeight();
    s.tabNames = {Edit8->text(), Edit9->text(), Edit10->text()};
    s.barStyle = RadioButton15->isChecked() ? 0 : 1;
}

void sayOnlyOnOwnCharts(QWidget* window, QRadioButton* dates) {
    // Tied to the mouse release and not to the checked state, so a choice restored by
    // applySettings shows no message. The handler keeps the window pointer, so the window must
    // outlive the button.
    ui::onMouseRelease(dates, [window](QPoint) {
        ui::UserAttention attention;
        QMessageBox::information(
            window, QStringLiteral("Tarvelo"),
            QStringLiteral("本ソフトで作成した工程表でのみ利用可能な機能です。"));
    });
}

}  // namespace app
