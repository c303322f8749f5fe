// The colour picker: a pick paints every swatch and closes; the title-bar close changes
// nothing; the focus starts on "18".
#include <QtTest>

#include "colours/colo.h"
#include "core/palette.h"
#include "support/screenshots.h"

using colours::Tcolo;

// Each test builds its own Tcolo, shows it, clicks one number button or closes the window, and
// reads the outcome back from Label2 and the panel palettes, so no choice carries over between
// tests. numberButtons counts from 0 while the colours count from 1: button 21 is colour 22.
// QTEST_MAIN is used because widgets need a GUI application.
class TestColo : public QObject {
    Q_OBJECT

private slots:
    void pick22() {
        Tcolo c;
        QFrame panel28, panel29;
        c.callerSwatches = {&panel28, &panel29};
        c.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c));
        shot(c, "colours");
        QTest::mouseClick(c.numberButtons[21], Qt::LeftButton);
        QVERIFY(!c.isVisible());
        QCOMPARE(c.result(), int(QDialog::Accepted));
        QCOMPARE(c.Label2->text(), QString("22"));
        for (QFrame* f : {c.Panel10, &panel28, &panel29})
            QCOMPARE(f->palette().color(QPalette::Window), QColor(0xFF, 0x80, 0x80));
    }

    void titleBarCloseChangesNothing() {
        Tcolo c;
        c.show();
        QCOMPARE(c.focusWidget(), c.numberButtons[17]);  // "18"
        c.close();                                       // as the title bar's close does
        // 3 and pure red are what the dialog holds before a pick, so finding them here shows that
        // closing left both alone.
        QCOMPARE(c.Label2->text(), QString("3"));
        QCOMPARE(c.Panel10->palette().color(QPalette::Window), QColor(0xFF, 0, 0));
    }

    void repeatedColoursKeepTheirNumbers() {
        Tcolo c;
        c.show();
        QTest::mouseClick(c.numberButtons[24], Qt::LeftButton);  // 25, the colour of 11
        QCOMPARE(c.Label2->text(), QString("25"));
        QCOMPARE(c.Panel10->palette().color(QPalette::Window), QColor(0x00, 0x00, 0x80));
    }
};

QTEST_MAIN(TestColo)
#include "tst_colo.moc"
