// Header and footer codes read into their three sections, fonts and fields, and painted in
// the page's margins.
#include <QImage>
#include <QtTest>

#include "sheetprint/header_footer.h"
#include "sheetprint/sheet_painter.h"

using sheetprint::HeaderRun;

// Checks headerSections, which turns a header code into left, centre and right lists of runs, and
// paintHeaderFooter, which draws those lists in a band. The table-driven test flattens each
// section's runs to one marked string, so text, fonts and the places where a run ends are compared
// together. The painting tests draw on a white image and measure the bounds of the pixels that
// changed. All of them take the page values from one fixed set of fields.
class TestHeaderFooter : public QObject {
    Q_OBJECT

    static sheetprint::PageFields fields() {
        // Month, day and hour have one digit, so the expected "2027/05/06 9:05" shows that the
        // date is padded with zeros and the hour is not.
        return {3,
                12,
                QDate(2027, 5, 6),
                QTime(9, 5),
                QStringLiteral("全体工程表"),
                QStringLiteral("工程表.xlsx"),
                QStringLiteral("/home/現場")};
    }
    // A section as "text|text" with each run's font marks: *bold*, /italic/, _underlined_,
    // {family size}.
    static QString shown(const std::vector<HeaderRun>& runs) {
        QStringList out;
        for (const HeaderRun& r : runs) {
            QString t = r.text;
            // The marks nest in this order, bold innermost and the font outside them all, so
            // expected strings must too: "{ＭＳ 明朝 14}*見出し*".
            if (r.bold) t = u'*' + t + u'*';
            if (r.italic) t = u'/' + t + u'/';
            if (r.underline) t = u'_' + t + u'_';
            if (!r.family.isEmpty() || r.points > 0)
                t = QStringLiteral("{%1 %2}").arg(r.family).arg(r.points) + t;
            out << t;
        }
        // A section without runs gives an empty string.
        return out.join(u'|');
    }

private slots:
    void sections_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("sections");  // left, centre, right
        QTest::newRow("plain text is centred") << "工程表" << QStringList{"", "工程表", ""};
        QTest::newRow("page of pages on the right")
            << "&R&P / &N ページ" << QStringList{"", "", "3 / 12 ページ"};
        QTest::newRow("all three, with fields")
            << "&L&A&C&F&R&D &T" << QStringList{"全体工程表", "工程表.xlsx", "2027/05/06 9:05"};
        // "&&" is used up as one ampersand, so the B after it is text and does not switch bold on.
        QTest::newRow("a literal ampersand and the folder")
            << "&LA&&B&R&Z" << QStringList{"A&B", "", "/home/現場"};
        // The second &B ends bold only: the next run keeps family and size, and its leading space.
        QTest::newRow("fonts: named, sized, bold and back")
            << R"(&C&"ＭＳ 明朝,太字"&14見出し&B 細字)"
            << QStringList{"", "{ＭＳ 明朝 14}*見出し*|{ＭＳ 明朝 14} 細字", ""};
        // A family of "-" must come back empty, or a "{...}" mark would appear here.
        QTest::newRow("the default family kept, italic and underline")
            << R"(&L&"-,Italic"斜め&U線)" << QStringList{"/斜め/|_/線/_", "", ""};
        // The six digits go with &K, and "赤字" without a bar means that neither code splits the
        // run.
        QTest::newRow("a colour and a picture are left out")
            << "&C&KFF0000赤&G字" << QStringList{"", "赤字", ""};
    }
    void sections() {
        QFETCH(QString, code);
        QFETCH(QStringList, sections);
        const auto got = sheetprint::headerSections(code.toStdString(), fields());
        QStringList texts;
        for (const auto& s : got) texts << shown(s);
        QCOMPARE(texts, sections);
    }

    // Painted: the left section at the band's left, the right one ending at its right, a
    // header from the band's top and a footer up to its bottom.
    void painted() {
        sheetprint::installFontSubstitutes();
        QImage image(400, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        const QRectF band(20, 10, 360, 80);
        const QFont font(QStringLiteral("ＭＳ Ｐゴシック"), 11);
        sheetprint::paintHeaderFooter(p, sheetprint::headerSections("&L左&R右", fields()), band,
                                      false, font);
        sheetprint::paintHeaderFooter(p, sheetprint::headerSections("中", fields()), band, true,
                                      font);
        p.end();
        // Numbered unlike the sections: the right is 1 and the centre 2.
        QRect ink[3];  // left, right, centre
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    const int k = x < 100 ? 0 : x > 300 ? 1 : 2;
                    ink[k] = ink[k].united(QRect(x, y, 1, 1));
                }
        QVERIFY(ink[0].left() >= 20 && ink[0].left() < 25 && ink[0].top() >= 10 &&
                ink[0].top() < 20);
        // The band spans x 20 to 380 and y 10 to 90, so its middle is x = 200.
        QVERIFY(ink[1].right() <= 380 && ink[1].right() > 372);
        QVERIFY(ink[2].bottom() <= 90 && ink[2].bottom() > 80);
        QVERIFY(std::abs(ink[2].center().x() - 200) <= 3);
    }

    // &G draws its section's picture where it stands, at its size; a section without one
    // shows nothing for it.
    void pictures() {
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        std::array<sheetprint::SectionPicture, 3> pictures;
        // The size differs from the image's 8 x 8 pixels, so the 40 x 20 measured below can only
        // come from here.
        pictures[2] = {red, QSizeF(40, 20)};
        QImage image(400, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        const QRectF band(20, 10, 360, 80);
        const QFont font(QStringLiteral("ＭＳ Ｐゴシック"), 11);
        const auto sections = sheetprint::headerSections("&L&G&R&G", fields(), pictures);
        // The left &G must leave no run at all, not one with empty text.
        QVERIFY(sections[0].empty());
        sheetprint::paintHeaderFooter(p, sections, band, false, font);
        p.end();
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == QColor(Qt::red)) ink |= QRect(x, y, 1, 1);
        QCOMPARE(ink.size(), QSize(40, 20));
        // QRect::right() is the last pixel inside: 380 - 40 = 340, and 340 + 40 - 1 = 379.
        QCOMPARE(ink.right(), 379);  // right-aligned in the band
        QCOMPARE(ink.top(), 10);
    }
};

QTEST_MAIN(TestHeaderFooter)
#include "tst_header_footer.moc"
