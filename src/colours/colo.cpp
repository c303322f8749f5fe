// Layout from the palette table; a pick paints the swatches and closes.
#include "colours/colo.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "core/palette.h"
#include "ui/controls.h"
#include "ui/screen_place.h"

namespace colours {

namespace {
// Draws the numbered palette as one picture and lays a real button over each drawn number; both
// take their positions from slot(), so they stay aligned. A click goes to ButtonNumberClick, which
// puts the number in Label2, paints Panel10 and callerSwatches, and accepts the dialog. Callers
// therefore fill callerSwatches before a pick and read Label2 after it.
constexpr int kRows = 14;
constexpr int kTop = 40;           // the picture starts under the top strip
constexpr int kColumnWidth = 144;  // four columns across the window
constexpr int kRowHeight = 20;
constexpr int kButtonWidth = 38;

QColor colourOf(int n) { return ui::rgb(core::paletteRgb(n)); }

// Numbers run down each column first: 18 is column 1, row 3, so (152, 60). The point is relative
// to the picture, and the dialog adds kTop for its buttons.
QPoint slot(int n) {  // the number's place in the picture, 1..56
    const int column = (n - 1) / kRows, row = (n - 1) % kRows;
    return {8 + column * kColumnWidth, row * kRowHeight};
}
}  // namespace

QPixmap palettePicture(QSize size) {
    QPixmap pm(size);
    pm.fill(ui::rgb(0xFFFBF0));
    QPainter p(&pm);
    for (int n = 1; n <= core::kPaletteSize; ++n) {
        const QPoint at = slot(n);
        p.setPen(Qt::black);
        p.drawText(QRect(at, QSize(kButtonWidth, kRowHeight)), Qt::AlignCenter, QString::number(n));
        // The bar starts 42 pixels into the slot and is 92 wide, leaving 10 before the next
        // column.
        const QRect bar(at.x() + kButtonWidth + 4, at.y() + 3, kColumnWidth - kButtonWidth - 14,
                        kRowHeight - 6);
        p.fillRect(bar, colourOf(n));
        p.setPen(Qt::gray);
        p.drawRect(bar);
    }
    return pm;
}

Tcolo::Tcolo(QWidget* parent) : QDialog(parent) {
    setObjectName("colo");
    setWindowTitle(QStringLiteral("カラー選択フォーム"));
    setFixedSize(585, 332);
    ui::setBackground(this, ui::rgb(0xFFFBF0));

    Label1 = ui::label(this, "Label1", {12, 12}, QStringLiteral("Color  No ."));
    Label2 = ui::label(this, "Label2", {96, 12}, QStringLiteral("3"));
    Label2->setFixedWidth(24);
    Panel10 = ui::panel(this, "Panel10", {124, 15, 61, 10}, colourOf(3));
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(0, kTop, 585, kRows * kRowHeight);
    // The picture is drawn at the label's size, so setGeometry has to run first.
    Image1->setPixmap(palettePicture(Image1->size()));
    for (int n = 1; n <= core::kPaletteSize; ++n) {
        const QByteArray name = "ButtonColour" + QByteArray::number(n);
        QPushButton* b = ui::button(
            this, name.constData(),
            QRect(slot(n) + QPoint(0, kTop), QSize(kButtonWidth, kRowHeight)), QString::number(n));
        // Buttons in a dialog are auto-default, and Enter would otherwise click the focused
        // number.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, n] { ButtonNumberClick(n); });
        numberButtons[static_cast<std::size_t>(n - 1)] = b;
    }
}

void Tcolo::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Centred on the screen the main window is on.
    const QWidget* anchor = parentWidget() ? parentWidget() : this;
    if (const QRect area = ui::availableArea(anchor); !area.isEmpty()) {
        QRect r = frameGeometry();
        r.moveCenter(area.center());
        move(ui::insideArea(r, area).topLeft());
    }
    // This runs on each show, but once Label2 holds another number the focus is left alone.
    if (Label2->text() == QStringLiteral("3")) numberButtons[17]->setFocus();  // "18"
}

void Tcolo::ButtonNumberClick(int n) {
    Label2->setText(numberButtons[static_cast<std::size_t>(n - 1)]->text());
    const QColor c = colourOf(n);
    ui::setBackground(Panel10, c);
    // These are plain pointers to the caller's frames, which must still exist at the pick.
    for (QFrame* f : callerSwatches) ui::setBackground(f, c);
    accept();
}

}  // namespace colours
