// Layout and handlers of the calculator window; the arithmetic is CalculatorKeys'.
#include "calculator/dentakukun.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>

#include "core/atomic_file.h"
#include "ui/controls.h"
#include "ui/screen_place.h"

namespace calculator {

namespace {
constexpr int kKeyWidth = 90, kKeyHeight = 49, kRightColumn = 130;

// Places a key by grid cell rather than by pixels: column 3, row 2 lies at x = 270, y = 98.
QPushButton* key(QWidget* parent, const char* name, int column, int row, const QString& caption) {
    QPushButton* b = ui::button(
        parent, name, {column * kKeyWidth, row * kKeyHeight, kKeyWidth, kKeyHeight}, caption);
    // A dialog's push buttons are auto-default unless told otherwise, and Return would then click
    // the focused key. Switched off, Return reaches keyPressEvent and works as "＝".
    b->setAutoDefault(false);
    QFont f = b->font();
    f.setPointSize(14);
    f.setBold(true);
    b->setFont(f);
    return b;
}
}  // namespace

// Gives an empty text both for a file that cannot be opened and for one without a second line. The
// split leaves the CR on the line, and trimmed() takes it off.
QString readTaxRate(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QList<QByteArray> lines = f.readAll().split('\n');
    return lines.size() >= 2 ? QString::fromLatin1(lines[1]).trimmed() : QString();
}

void writeTaxRate(const QString& path, const QString& rate) {
    // The leading line break puts the rate on the second line, where readTaxRate looks: a rate of
    // 8 is written as an empty line, then "8".
    const QByteArray bytes = "\r\n" + rate.toLocal8Bit() + "\r\n";
    try {
        core::writeFileAtomically(
            path.toStdString(),
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const core::FileError& e) {
        // Rethrown as a standard error, so callers need not know the file layer's own type.
        throw std::runtime_error(e.what());
    }
}

Tdentakukun::Tdentakukun(QWidget* parent, const QString& programFolder)
    : QDialog(parent),
      programFolder_(programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                             : programFolder) {
    setObjectName("dentakukun");
    setWindowTitle(QStringLiteral("数値入力用の電卓"));
    setFixedSize(4 * kKeyWidth + kRightColumn + 15, 5 * kKeyHeight);  // 505 x 245
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    ui::setBackground(this, Qt::black);

    Panel2 = ui::panel(this, "Panel2", {0, 0, 3 * kKeyWidth, kKeyHeight}, Qt::yellow);
    // Panel1 sits 3 pixels inside Panel2 on each side, which leaves the yellow of Panel2 as a rim
    // around the display.
    Panel1 =
        ui::panel(Panel2, "Panel1", {3, 3, 3 * kKeyWidth - 6, kKeyHeight - 6}, ui::rgb(0x000080));
    const QString big = QStringLiteral("font-size:31px;font-weight:bold;");
    Label2 = new QLabel(Panel1);
    Label2->setObjectName("Label2");
    Label2->setGeometry(4, 0, 40, kKeyHeight - 6);
    Label2->setStyleSheet(big + QStringLiteral("color:#C0C0C0;"));
    Label10 = new QLabel(Panel1);
    Label10->setObjectName("Label10");
    Label10->setGeometry(44, 0, 3 * kKeyWidth - 56, kKeyHeight - 6);
    Label10->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label10->setStyleSheet(big + QStringLiteral("color:#FFFFC0;"));
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->hide();

    Button16 = key(this, "Button16", 3, 0, QStringLiteral("％"));
    // Both tables are indexed by the digit: 0 is at column 1, row 4, and 7, 8 and 9 share row 1,
    // just under the display.
    const int digitColumn[10] = {1, 0, 1, 2, 0, 1, 2, 0, 1, 2};
    const int digitRow[10] = {4, 3, 3, 3, 2, 2, 2, 1, 1, 1};
    for (int d = 0; d <= 9; ++d) {
        // The key for 0 is named Button10, so the names do not follow the array's index there.
        const QByteArray name = "Button" + QByteArray::number(d == 0 ? 10 : d);
        digitKeys[static_cast<std::size_t>(d)] =
            key(this, name.constData(), digitColumn[d], digitRow[d], QString::number(d));
    }
    Button12 = key(this, "Button12", 3, 1, QStringLiteral("÷"));
    Button13 = key(this, "Button13", 3, 2, QStringLiteral("✕"));
    Button14 = key(this, "Button14", 3, 3, QStringLiteral("－"));
    Button22 = key(this, "Button22", 0, 4, QStringLiteral("+/-"));
    Button11 = key(this, "Button11", 2, 4, QStringLiteral("."));
    Button15 = key(this, "Button15", 3, 4, QStringLiteral("＋"));
    const int right = 4 * kKeyWidth + 10;
    Button20 =
        ui::button(this, "Button20", {right, 0, kRightColumn / 2, kKeyHeight}, kCaptionTranslucent);
    Button21 =
        ui::button(this, "Button21", {right + kRightColumn / 2, 0, kRightColumn / 2, kKeyHeight},
                   QStringLiteral("キャンセル"));
    Button18 = ui::button(this, "Button18", {right, kKeyHeight, kRightColumn, kKeyHeight},
                          QStringLiteral("閉じる"));
    Button19 = key(this, "Button19", 0, 0, QStringLiteral("C"));
    // The key is made in cell 0, 0 only for its font and settings; its real place is outside the
    // grid, at the full width of the right column.
    Button19->setGeometry(right, 2 * kKeyHeight, kRightColumn, kKeyHeight);
    Button17 = key(this, "Button17", 0, 0, QStringLiteral("＝"));
    Button17->setGeometry(right, 3 * kKeyHeight, kRightColumn, 2 * kKeyHeight);
    // These three come straight from ui::button, so they miss the setting that key() makes.
    for (auto* b : {Button20, Button21, Button18}) b->setAutoDefault(false);

    // The digit is captured by value, as the loop variable is gone by the time a key is clicked.
    for (int d = 1; d <= 9; ++d)
        connect(digitKeys[static_cast<std::size_t>(d)], &QPushButton::clicked, this,
                [this, d] { ButtonDigitClick(d); });
    connect(digitKeys[0], &QPushButton::clicked, this, [this] {
        keys.zero();
        show_();
    });
    connect(Button11, &QPushButton::clicked, this, [this] {
        keys.point();
        show_();
    });
    connect(Button22, &QPushButton::clicked, this, [this] {
        keys.plusMinus();
        show_();
    });
    connect(Button12, &QPushButton::clicked, this, [this] {
        keys.operation(u'/');
        show_();
    });
    connect(Button13, &QPushButton::clicked, this, [this] {
        keys.operation(u'*');
        show_();
    });
    connect(Button14, &QPushButton::clicked, this, [this] {
        keys.operation(u'-');
        show_();
    });
    connect(Button15, &QPushButton::clicked, this, [this] {
        keys.operation(u'+');
        show_();
    });
    connect(Button16, &QPushButton::clicked, this, [this] {
        keys.percent();
        show_();
    });
    connect(Button17, &QPushButton::clicked, this, &Tdentakukun::Button17Click);
    connect(Button19, &QPushButton::clicked, this, &Tdentakukun::Button19Click);
    connect(Button20, &QPushButton::clicked, this, &Tdentakukun::Button20Click);
    connect(Button18, &QPushButton::clicked, this, &QDialog::accept);
    // A mouse press on "＝" marks its result; "＝" from the keyboard does not.
    Button17->installEventFilter(this);

    // The rate saved in an earlier run names itself in the messages again.
    zei = readTaxRate(programFolder_ + QLatin1Char('/') + kTaxRateFileName);
    // With the focus on "＝", the space bar presses it from the start.
    Button17->setFocus();
    show_();
}

// Has to run after each change to `keys`: callers read the entry from Label1, which would
// otherwise keep the text from before the last key.
void Tdentakukun::show_() {
    Label1->setText(keys.entry);
    Label2->setText(keys.sign);
    Label10->setText(keys.display);
    Button20->setText(keys.button20);
}

void Tdentakukun::ButtonDigitClick(int d) {
    keys.digit(d);
    show_();
}

void Tdentakukun::Button17Click() {
    keys.equals();
    show_();
}

void Tdentakukun::Button19Click() {
    keys.clear();
    show_();
}

bool Tdentakukun::eventFilter(QObject* watched, QEvent* e) {
    // The press comes before the click, so the mark is set by the time equals() runs, and equals()
    // leaves it on. The next digit then starts a new entry instead of adding to the result. The
    // event is only watched here; the button still gets it.
    if (watched == Button17 && e->type() == QEvent::MouseButtonPress) keys.ikool = 1;
    return QDialog::eventFilter(watched, e);
}

// Each showing starts with a cleared calculator, so no entry from an earlier use reaches the
// caller. The placing goes in order: centre on the parent's window, move up if the bottom edge is
// off the screen, then the final adjustment.
void Tdentakukun::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Button19Click();
    if (parentWidget()) {
        QRect r = frameGeometry();
        r.moveCenter(parentWidget()->window()->frameGeometry().center());
        move(r.topLeft());
    }
    const QWidget* anchor = parentWidget() ? parentWidget() : this;
    // Below the screen's bottom, its top goes twice its height above that bottom.
    if (const QRect area = ui::availableArea(anchor);
        !area.isEmpty() && frameGeometry().bottom() > area.bottom())
        move(x(), area.bottom() - 2 * frameGeometry().height());
    // Comes last, so that it judges the position left by the moves above.
    ui::keepOnScreen(this, anchor);
}

void Tdentakukun::keyPressEvent(QKeyEvent* e) {
    const QString t = e->text();
    // Digits go by key code, which the number pad shares with the top row; Key_7 - Key_0 gives 7.
    // The signs below go by the typed text, since their keys differ between keyboard layouts.
    if (e->key() >= Qt::Key_1 && e->key() <= Qt::Key_9)
        ButtonDigitClick(e->key() - Qt::Key_0);
    else if (e->key() == Qt::Key_0) {
        keys.zero();
        show_();
    } else if (t == QStringLiteral(".")) {
        keys.point();
        show_();
    } else if (t == QStringLiteral("+") || t == QStringLiteral("-") || t == QStringLiteral("*") ||
               t == QStringLiteral("/")) {
        // The typed character is itself the code that operation() expects, so no translation is
        // needed.
        keys.operation(t[0]);
        show_();
    } else if (t == QStringLiteral("%")) {
        keys.percent();
        show_();
    } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || t == QStringLiteral("="))
        Button17Click();
    else if (e->key() == Qt::Key_Delete)
        Button19Click();
    else
        QDialog::keyPressEvent(e);  // Escape closes
}

void Tdentakukun::Button20Click() {
    // The caption is the state that selects the action: keys.point() sets the tax-rate caption
    // when a point is typed in a first operand, and clear() takes it away.
    if (keys.button20 == kCaptionTaxRate) {
        taxRateSetting();
        return;
    }
    toumei = toumei ? 0 : 1;
    // 80 / 255 is an opacity of about 0.31.
    setWindowOpacity(toumei ? 80 / 255.0 : 1.0);
    keys.button20 = toumei ? kCaptionOpaque : kCaptionTranslucent;
    show_();
}

void Tdentakukun::taxRateSetting() {
    // An entry of "0" counts as nothing typed: the user gets the instructions, and no rate is
    // saved.
    if (keys.entry == QStringLiteral("0")) {
        QMessageBox::information(this, windowTitle(),
                                 QStringLiteral("数値を入力してから税込ボタンを押すと税率設定ができ"
                                                "ます。例：５→[税込]→［税率保存］"));
        return;
    }
    const auto answer = QMessageBox::warning(
        this, windowTitle(),
        QStringLiteral("税率を") + keys.entry + QStringLiteral("％に設定して保存しますか？"),
        QMessageBox::Yes | QMessageBox::No);
    // Declining writes nothing and leaves the caption, so the next press of the button offers the
    // setting again.
    if (answer != QMessageBox::Yes) {
        QMessageBox::information(this, windowTitle(),
                                 QStringLiteral("設定変更作業を終了します。現在の税率は") + zei +
                                     QStringLiteral("％です。"));
        return;
    }
    // The same path as the constructor reads, so the saved rate is found at the next start.
    const QString path = programFolder_ + QLatin1Char('/') + kTaxRateFileName;
    try {
        writeTaxRate(path, keys.entry);
    } catch (const std::exception& e) {
        QMessageBox::critical(this, windowTitle(), QString::fromUtf8(e.what()));
        return;  // the rate stays as it was
    }
    // Taken over only after the write succeeded, so the rate named in the messages is not one that
    // failed to reach the file.
    zei = keys.entry;
    QMessageBox::information(this, windowTitle(), QStringLiteral("保存しました"));
    // Hands the button back to translucency.
    keys.button20 = kCaptionTranslucent;
    show_();
}

}  // namespace calculator
