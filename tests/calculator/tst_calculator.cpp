// The calculator: key sequences as a table (entry and display after each sequence),
// mouse and keyboard "＝", reopening, translucency, the tax-rate setting and its file.
#include <QTemporaryDir>
#include <QtTest>

#include "calculator/calculator_keys.h"
#include "calculator/dentakukun.h"
#include "support/modal_driver.h"
#include "support/screenshots.h"

using namespace calculator;

namespace {
// Keys: digits, . + - * / % =, C, and ~ for "+/-".
void press(CalculatorKeys& k, const QString& keys) {
    // Zero, point and the other special keys have handlers of their own. Whatever matches none of
    // them goes to operation() as it stands, so a mistyped character in a row is treated as an
    // operator.
    for (QChar c : keys) {
        if (c >= u'1' && c <= u'9')
            k.digit(c.digitValue());
        else if (c == u'0')
            k.zero();
        else if (c == u'.')
            k.point();
        else if (c == u'~')
            k.plusMinus();
        else if (c == u'%')
            k.percent();
        else if (c == u'=')
            k.equals();
        else if (c == u'C')
            k.clear();
        else
            k.operation(c);
    }
}
}  // namespace

// The slots share one temporary directory, which lives as long as the test object and is handed to
// every Tdentakukun. A file written there by one slot is still there for the next, so a slot that
// needs a clean start has to remove it first.
class TestCalculator : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    // Columns a and b hold the texts that formatA and formatB give for the same value. They differ
    // only at zero and below one.
    void formats_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        // formatB gives no text at all for zero, where formatA writes the digit.
        QTest::newRow("zero") << 0.0 << "0"
                              << "";
        QTest::newRow("thousands") << 1234.0 << "1,234"
                                   << "1,234";
        // formatB drops the zero before the point.
        QTest::newRow("half") << 0.5 << "0.5"
                              << ".5";
        // Both stop at two decimals, so .891 becomes .89, and both group the thousands.
        QTest::newRow("rounded") << 1234567.891 << "1,234,567.89"
                                 << "1,234,567.89";
        QTest::newRow("negative") << -3.5 << "-3.5"
                                  << "-3.5";
    }
    void formats() {
        QFETCH(double, value);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QCOMPARE(formatA(value), a);
        QCOMPARE(formatB(value), b);
    }

    // The entry is the raw text built up key by key; the display is its formatted form. Each row
    // checks both after the last key, since one can be right while the other is not.
    void keySequences_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("display");
        QTest::newRow("1234") << "1234"
                              << "1234"
                              << "1,234";
        // Digits are appended behind the zero already there, so two keys leave three characters in
        // the entry. The display shows the number and not the text.
        QTest::newRow("0 then 7") << "07"
                                  << "007"
                                  << "7";
        QTest::newRow("7+5=") << "7+5="
                              << "12"
                              << "12";
        // Operators work strictly from left to right: 2+3 is 5, then 5*4 is 20, not the 14 that
        // precedence would give.
        QTest::newRow("2+3*4=") << "2+3*4="
                                << "20"
                                << "20";
        // The second operator carries out the waiting addition, so 5 appears before another number
        // is typed.
        QTest::newRow("2+3* shows 5") << "2+3*"
                                      << "5"
                                      << "5";
        // The point gets a zero in front of it in the entry, while the display stays blank.
        QTest::newRow(". on a fresh calculator") << "."
                                                 << "0."
                                                 << "";
        QTest::newRow("second . changes nothing") << ".."
                                                  << "0."
                                                  << "";
        QTest::newRow("+/- then 5") << "~5"
                                    << "-5"
                                    << "-5";
        // After "-0" a further digit is dropped, unlike the plain zero in "0 then 7", which takes
        // the 7.
        QTest::newRow("+/- then 0, digits ignored") << "~07"
                                                    << "-0"
                                                    << "0";
        // The point is still accepted after "-0", so negative fractions can be typed.
        QTest::newRow("-0 then .") << "~0.5"
                                   << "-0.5"
                                   << "-0.5";
        // The percentage is taken of the first operand: 10% of 200 is 20, and 200+20 is 220.
        QTest::newRow("200+10%=") << "200+10%="
                                  << "220"
                                  << "220";
        QTest::newRow("C") << "12+3C"
                           << "0"
                           << "0";
        // The entry keeps fifteen decimals to calculate on with, while the display cuts the same
        // value to two and drops the leading zero.
        QTest::newRow("1/3") << "1/3="
                             << "0.333333333333333"
                             << ".33";
        // The result 12 stays open as an entry, so the 3 is appended to it. After a mouse "＝" a
        // digit starts a new entry instead, as mouseAndKeyboardEquals checks.
        QTest::newRow("keyboard = then a digit appends") << "7+5=3"
                                                         << "123"
                                                         << "123";
        // With no operation to carry out, "=" does not keep the typed 5 but gives 0.
        QTest::newRow("typed number, = without operator") << "C5="
                                                          << "0"
                                                          << "0";
        // Choices: an impossible result shows E and starts afresh.
        QTest::newRow("1/0") << "1/0="
                             << "0"
                             << "E";
        // The failed division leaves nothing behind that could disturb the next sum.
        QTest::newRow("usable after E") << "1/0=2+2="
                                        << "4"
                                        << "4";
        // A minus sign without digits is no number, so it ends in the same state as a division by
        // zero.
        QTest::newRow("lone minus then =") << "5+~="
                                           << "0"
                                           << "E";
        // C does not drop the division done before it: the same "C5=" gives 0 in the earlier row
        // and E here.
        QTest::newRow("pending division after C") << "8/2=C5="
                                                  << "0"
                                                  << "E";
        // Choice: "." after "0" and an operator starts the second operand.
        QTest::newRow("0+.5=") << "0+.5="
                               << "0.5"
                               << ".5";
    }
    // Every row gets a new CalculatorKeys, so no operator or entry carries over from the row
    // before.
    void keySequences() {
        QFETCH(QString, keys);
        QFETCH(QString, entry);
        QFETCH(QString, display);
        CalculatorKeys k;
        press(k, keys);
        QCOMPARE(k.entry, entry);
        QCOMPARE(k.display, display);
    }

    void mouseAndKeyboardEquals() {
        Tdentakukun d(nullptr, dir.path());
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        for (const char* k : {"Button7", "Button15", "Button5"})
            QTest::mouseClick(d.findChild<QPushButton*>(k), Qt::LeftButton);
        QTest::mouseClick(d.Button17, Qt::LeftButton);  // ＝ by mouse
        QCOMPARE(d.Label10->text(), QString("12"));
        // ikool tells the two kinds of "＝" apart: 1 after the mouse, where the next digit replaces
        // the result, and 0 after Enter, where it is appended.
        QCOMPARE(d.keys.ikool, 1);
        QTest::mouseClick(d.findChild<QPushButton*>("Button3"), Qt::LeftButton);
        QCOMPARE(d.Label1->text(), QString("3"));  // a new entry
        // The keyboard: digits, operator, Enter; its "＝" leaves the result to append to.
        QTest::mouseClick(d.Button19, Qt::LeftButton);
        QTest::keyClicks(&d, "7+5");
        QTest::keyClick(&d, Qt::Key_Return);
        QCOMPARE(d.Label1->text(), QString("12"));
        QCOMPARE(d.keys.ikool, 0);
        QTest::keyClicks(&d, "3");
        QCOMPARE(d.Label1->text(), QString("123"));
        shot(d, "calculator");
        // Escape only hides the window; the object lives on, so the show() that follows must
        // itself clear the 123 left over.
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        d.show();
        QCOMPARE(d.Label1->text(), QString("0"));  // reopening starts from 0
        QCOMPARE(d.Label10->text(), QString("0"));
    }

    // The caption names what the next click will do, so it reads 半透明 while the window is opaque.
    // Two clicks must bring back both caption and opacity.
    void translucency() {
        Tdentakukun d(nullptr, dir.path());
        d.show();
        QTest::mouseClick(d.Button20, Qt::LeftButton);
        QCOMPARE(d.Button20->text(), QString("表示ＯＮ"));
        QCOMPARE(d.windowOpacity(), 80 / 255.0);
        QTest::mouseClick(d.Button20, Qt::LeftButton);
        QCOMPARE(d.Button20->text(), QString("半透明"));
        QCOMPARE(d.windowOpacity(), 1.0);
    }

    // One dialog is led through hint, refusal and saving in turn, and each stage starts from the
    // button state and entry the last one left, so the blocks cannot be reordered.
    void taxRate() {
        const QString file = dir.filePath("zeiritu.ini");
        QFile::remove(file);
        Tdentakukun d(nullptr, dir.path());
        d.show();
        // "." on 0 reaches the setting with nothing typed: the hint.
        QTest::mouseClick(d.Button11, Qt::LeftButton);
        // The point turns Button20, otherwise the translucency switch, into the tax-rate button.
        QCOMPARE(d.Button20->text(), QString("税率設定"));
        d.keys.entry = QStringLiteral("0");
        {
            // The driver has to exist before the click, because a modal box holds up mouseClick
            // until it is answered. A new one in each block keeps the collected texts apart.
            ModalDriver driver;
            QTest::mouseClick(d.Button20, Qt::LeftButton);
            QCOMPARE(driver.texts.size(), 1);
            QVERIFY(driver.texts[0].startsWith("数値を入力してから"));
        }
        // 8 then ".": No keeps the rate (empty so far).
        QTest::mouseClick(d.Button19, Qt::LeftButton);
        QTest::mouseClick(d.findChild<QPushButton*>("Button8"), Qt::LeftButton);
        QTest::mouseClick(d.Button11, Qt::LeftButton);
        {
            ModalDriver driver(QMessageBox::No);
            QTest::mouseClick(d.Button20, Qt::LeftButton);
            // The entry is quoted as typed, trailing point included. The second text has nothing
            // before ％ because no rate has been saved yet.
            QCOMPARE(driver.texts, (QStringList{"税率を8.％に設定して保存しますか？",
                                                "設定変更作業を終了します。現在の税率は％です。"}));
        }
        QVERIFY(!QFile::exists(file));
        // Refusing leaves the button in its tax-rate role and the entry in place, so the next
        // block can click again without typing.
        QCOMPARE(d.Button20->text(), QString("税率設定"));
        {
            ModalDriver driver(QMessageBox::Yes);
            QTest::mouseClick(d.Button20, Qt::LeftButton);
            QCOMPARE(driver.texts.last(), QString("保存しました"));
        }
        QCOMPARE(d.Button20->text(), QString("半透明"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file is opened without text mode, so the CRLF line ends are compared as they are.
        // The rate stands on the second line, after an empty first one.
        QCOMPARE(f.readAll(), QByteArray("\r\n8.\r\n"));
        // After a restart the saved rate is named again.
        Tdentakukun again(nullptr, dir.path());
        // The second dialog is never shown, so the rate must already be loaded by its constructor.
        QCOMPARE(again.zei, QString("8."));
    }
};

// Real widgets are shown and clicked, which needs the full application object that this macro
// creates.
QTEST_MAIN(TestCalculator)
#include "tst_calculator.moc"
