// The .xlsx writer: package parts, the worksheet's element order, cell records, line
// anchors and flips, and the atomic write.
#include <QTemporaryDir>
#include <QtTest>

#include <pugixml.hpp>

#include "engine/workbook.h"
#include "engine/xlsx/package_reader.h"
#include "engine/xlsx/writer.h"

using namespace engine;

namespace {
// The parts of a saved package, read back through the container reader.
std::map<std::string, std::string> unzip(const std::string& path) {
    // A file that cannot be opened gives an empty map, not an error, so a failed save shows up in
    // the caller: count() finds nothing and at() throws std::out_of_range. The map is keyed by
    // part name, which loses the order of the parts in the zip; packageReadsBack is the test that
    // compares the order.
    std::map<std::string, std::string> parts;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return parts;
    // readPackage is handed a view into this array, so the array has to stay alive and unchanged
    // until the call returns. The path goes along as the name for its error messages.
    const QByteArray bytes = file.readAll();
    for (auto& p : xlsx::readPackage(
             std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), path))
        parts[p.name] = std::move(p.content);
    return parts;
}

// The result of load_string is dropped, so text that does not parse leaves a document that is
// empty or cut short. pugixml answers lookups on a missing node with empty nodes and zero values,
// so a broken part shows as a wrong count or text in the checks that follow. escapedTexts loads
// its part itself because it has to test that result.
pugi::xml_document parse(const std::string& xml) {
    pugi::xml_document doc;
    doc.load_string(xml.c_str());
    return doc;
}
}  // namespace

class TestXlsx : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // Goes through a real file, so the write to disk is tried along with the parts. The same
    // t.xlsx is written over each time, and the workbook passed in is changed: after saveAs it
    // bears the file's name, which packageParts checks.
    std::map<std::string, std::string> save(Workbook& wb) {
        const std::string path = dir.filePath("t.xlsx").toStdString();
        wb.saveAs(path);
        return unzip(path);
    }

private slots:
    void packageParts() {
        Workbook wb("Book1", 2);
        wb.sheet(1)->addLine(0, 0, 10, 10);
        const auto parts = save(wb);
        for (const char* name :
             {"[Content_Types].xml", "_rels/.rels", "docProps/app.xml", "docProps/core.xml",
              "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/styles.xml",
              "xl/sharedStrings.xml", "xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml",
              "xl/worksheets/_rels/sheet1.xml.rels", "xl/drawings/drawing1.xml"})
            QVERIFY2(parts.count(name), name);
        QVERIFY(!parts.count("xl/worksheets/_rels/sheet2.xml.rels"));
        QVERIFY(parts.at("[Content_Types].xml").find("/xl/drawings/drawing1.xml") !=
                std::string::npos);
        QVERIFY(parts.at("docProps/app.xml").find("<Application>Tarvelo</Application>") !=
                std::string::npos);
        QCOMPARE(QString::fromStdString(wb.name()), QString("t.xlsx"));
    }

    // A sheet's rows are written straight into its part, or, for a sheet too large to
    // stand whole, into the package in pieces: either way the sheet comes back whole and
    // well-formed, its rows in order, and an empty sheet's sheetData empty.
    void largeSheet_data() {
        // Either way a row of the sheet has 40 cells of roughly 31 bytes: 400 × 40 = 16,000 cells
        // come to about 500 KB, 9,000 × 40 = 360,000 cells to about 11 MB. The flag tells on which
        // side of kWholePartBytes the size is meant to fall.
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("inPieces");
        QTest::newRow("whole: about 500 KB of rows") << 400 << false;
        QTest::newRow("in pieces: about 11 MB of rows") << 9000 << true;
    }
    void largeSheet() {
        QFETCH(int, rows);
        QFETCH(bool, inPieces);
        Workbook wb("Book1", 2);
        auto s = wb.sheet(1);
        const int kRows = rows;
        constexpr int kCols = 40;
        for (int r = 1; r <= kRows; ++r) s->setNumber({r, 1, r, kCols}, r * 1000.5);
        // The last cell gets text after the loop has given it a number, so the final record is of
        // another type than its neighbours. Column 40 is 26 + 14, the letters A and N, so with 400
        // rows the last reference must read AN400.
        s->setText(cellRect(kRows, kCols), "最後");
        // Checks the test's own premise: the size estimate must choose the way of writing that the
        // data row names. Should the threshold or the estimate move a row to the other side, the
        // test stops here and does not pass without having tried that way.
        QCOMPARE(xlsx::expectedPartBytes(*s) > xlsx::kWholePartBytes, inPieces);
        const auto parts = save(wb);
        const auto doc = parse(parts.at("xl/worksheets/sheet1.xml"));
        const auto data = doc.child("worksheet").child("sheetData");
        int seen = 0;
        for (auto row : data.children("row")) {
            ++seen;
            QCOMPARE(row.attribute("r").as_int(), seen);
            QCOMPARE(
                static_cast<int>(std::distance(row.children("c").begin(), row.children("c").end())),
                kCols);
        }
        QCOMPARE(seen, kRows);
        QCOMPARE(QString(data.last_child().last_child().attribute("r").value()),
                 "AN" + QString::number(kRows));
        QVERIFY(doc.child("worksheet").child("pageMargins"));  // what follows the rows
        QVERIFY(parts.at("xl/worksheets/sheet2.xml").find("<sheetData/>") != std::string::npos);
    }

    // Every cell is written under its own name, wherever it lies: one letter to three, a row
    // of one digit to seven (the writer works each row's and column's part out once).
    void cellNames() {
        Workbook wb("Book1", 1);
        auto s = wb.sheet(1);
        // The names stand in the order the writer puts out, row by row and then by column (AAA100
        // before XFD100), because the list is compared as a whole with the cells in document
        // order. XFD1048576 is the last cell a sheet can have.
        const QStringList names = {"A1",   "Z1",     "AA1",    "AZ9",       "BA10",
                                   "ZZ99", "AAA100", "XFD100", "XFD1048576"};
        for (const QString& n : names) s->setText(parseRangeRef(n.toStdString()), "x");
        const auto doc = parse(save(wb).at("xl/worksheets/sheet1.xml"));
        QStringList written;
        for (auto row : doc.child("worksheet").child("sheetData").children("row"))
            for (auto c : row.children("c")) written << c.attribute("r").value();
        QCOMPARE(written, names);
    }

    void keptPartsAreWrittenBack() {
        Workbook wb("Book1", 1);
        wb.keptParts().push_back({"xl/theme/theme1.xml",
                                  "application/vnd.openxmlformats-officedocument.theme+xml",
                                  "<a:theme/>"});
        const auto parts = save(wb);
        QCOMPARE(QString::fromStdString(parts.at("xl/theme/theme1.xml")), QString("<a:theme/>"));
        QVERIFY(parts.at("[Content_Types].xml").find("\"/xl/theme/theme1.xml\"") !=
                std::string::npos);
    }

    void worksheetElementOrder() {
        Workbook wb("Book1", 1);
        auto s = wb.sheet(1);
        // The settings made from here to addLine call for the optional elements of the list below:
        // centring for printOptions, the column width for cols, the merge for mergeCells, the
        // break for rowBreaks, the line for drawing. The schema fixes their sequence, and a
        // spreadsheet may reject a sheet that has them in another one.
        s->updatePageSetup([](PageSetup& p) {
            p.fitToPage = true;
            p.centerHorizontally = true;
        });
        s->setColumnWidth(1, 1, 2);
        s->setText(cellRect(3, 2), "工事項目");
        s->merge(parseRangeRef("B3:B5"));
        s->addRowBreak(54);
        s->addLine(0, 0, 10, 10);
        const auto doc = parse(save(wb).at("xl/worksheets/sheet1.xml"));
        QStringList order;
        for (auto n : doc.child("worksheet").children()) order << n.name();
        QCOMPARE(order, (QStringList{"sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols",
                                     "sheetData", "mergeCells", "printOptions", "pageMargins",
                                     "pageSetup", "rowBreaks", "drawing"}));
        // The model names the row that starts the new page, the file the row after which the page
        // ends, so a break added at 54 is stored as id 53.
        auto brk = doc.child("worksheet").child("rowBreaks").child("brk");
        QCOMPARE(brk.attribute("id").as_int(), 53);
        QCOMPARE(brk.attribute("man").as_int(), 1);
    }

    void cellRecords() {
        Workbook wb("Book1", 1);
        auto s = wb.sheet(1);
        // Serial 44287 is 1 April 2021, a Thursday, so TEXT(C4,"aaa") in the next row must give 木.
        // The formula is stored without its equals sign, and its result goes beside it as a cached
        // string, which is what type "str" means.
        s->setDate(cellRect(4, 3), 44287);
        s->setText(cellRect(5, 3), "=TEXT(C4,\"aaa\")");
        s->setText(cellRect(6, 3), "=SUM(C4:C5)");
        s->setText(cellRect(7, 3), " <a&b> \"q\"");
        s->setBoolean(cellRect(8, 3), true);
        const auto parts = save(wb);
        const auto sheet = parse(parts.at("xl/worksheets/sheet1.xml"));
        auto cell = [&](const char* ref) {
            return sheet.select_node((std::string("//c[@r='") + ref + "']").c_str()).node();
        };
        QCOMPARE(cell("C4").child("v").text().as_double(), 44287.0);
        QCOMPARE(QString(cell("C5").attribute("t").value()), QString("str"));
        QCOMPARE(QString(cell("C5").child("f").text().get()), QString("TEXT(C4,\"aaa\")"));
        QCOMPARE(QString::fromUtf8(cell("C5").child("v").text().get()), QString("木"));
        QVERIFY(cell("C6").child("f"));  // kept, for the reader to compute
        QVERIFY(!cell("C6").child("v"));
        QCOMPARE(QString(cell("C7").attribute("t").value()), QString("s"));
        QCOMPARE(QString(cell("C8").attribute("t").value()), QString("b"));
        const auto sst = parse(parts.at("xl/sharedStrings.xml"));
        // Looks at the first shared string alone. That is C7's text because the other setText
        // calls of this test make formulas, whose texts do not go into the table; a plain text set
        // before C7 would take its place here. Its leading space is why xml:space has to be there.
        auto t = sst.child("sst").child("si").child("t");
        QCOMPARE(QString(t.text().get()), QString(" <a&b> \"q\""));
        QCOMPARE(QString(t.attribute("xml:space").value()), QString("preserve"));
    }

    // Texts as the shared string part carries them: what XML 1.0 cannot hold escaped the
    // format's way, bytes that are not UTF-8 replaced, and the part always well-formed.
    void escapedTexts_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("vertical tab") << QByteArray("a\vb") << QByteArray("a_x000B_b");
        // The length is given because a QByteArray built from a literal alone would end at the NUL
        // and hold just "a".
        QTest::newRow("NUL") << QByteArray("a\0b", 3) << QByteArray("a_x0000_b");
        QTest::newRow("U+001F") << QByteArray("\x1f") << QByteArray("_x001F_");
        // XML parsers turn CR LF, and a CR on its own, into LF while reading. A raw carriage
        // return would therefore be lost, and the escape is what carries it through.
        QTest::newRow("carriage return") << QByteArray("a\r\nb") << QByteArray("a_x000D_\nb");
        QTest::newRow("tab and line feed kept") << QByteArray("a\tb\nc") << QByteArray("a\tb\nc");
        // Text that already looks like an escape gets its first underscore escaped as _x005F_.
        // Without that, a reader would turn _x0041_ into the letter A.
        QTest::newRow("escape look-alike") << QByteArray("_x0041_") << QByteArray("_x005F_x0041_");
        QTest::newRow("not an escape")
            << QByteArray("_x12_ _xZZZZ_ x_") << QByteArray("_x12_ _xZZZZ_ x_");
        QTest::newRow("japanese") << QByteArray("工事_x") << QByteArray("工事_x");
        QTest::newRow("stray byte") << QByteArray(
                                           "a\xff"
                                           "b")
                                    << QByteArray(
                                           "a\xef\xbf\xbd"
                                           "b");
        // Malformed bytes are replaced one by one: the two bytes left of a three-byte character
        // give two U+FFFD, the three bytes of an encoded surrogate give three. U+FFFF below is
        // well-formed UTF-8 that XML does not admit, so there the whole character gives one.
        QTest::newRow("cut short")
            << QByteArray("a\xe5\xb7") << QByteArray("a\xef\xbf\xbd\xef\xbf\xbd");
        QTest::newRow("overlong") << QByteArray("\xc0\xaf")
                                  << QByteArray("\xef\xbf\xbd\xef\xbf\xbd");
        QTest::newRow("surrogate")
            << QByteArray("\xed\xa0\x80") << QByteArray("\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");
        QTest::newRow("U+FFFF") << QByteArray("\xef\xbf\xbf") << QByteArray("\xef\xbf\xbd");
        QTest::newRow("emoji kept")
            << QByteArray("\xf0\x9f\x98\x80") << QByteArray("\xf0\x9f\x98\x80");
    }
    void escapedTexts() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, stored);
        Workbook wb("Book1", 1);
        wb.sheet(1)->setText(cellRect(1, 1), "'" + text.toStdString());
        const auto parts = save(wb);
        pugi::xml_document sst;
        QVERIFY(sst.load_string(parts.at("xl/sharedStrings.xml").c_str()));
        QCOMPARE(QByteArray(sst.child("sst").child("si").child("t").text().get()), stored);
    }

    // Lines from (x1,y1) to (x2,y2) in points on a sheet of default 72 px columns and
    // 13.5 pt rows; the path's start stays at (x1,y1) through the flips.
    void lineAnchors_data() {
        QTest::addColumn<QList<double>>("points");
        QTest::addColumn<QList<qint64>>("fromTo");  // col, colOff, row, rowOff; twice
        QTest::addColumn<bool>("flipH");
        QTest::addColumn<bool>("flipV");
        // A column is 72 px = 54 pt wide and a point is 12,700 EMU. The box runs from (20,50) to
        // (100,80). x = 20 lies in column 0, 20 × 12,700 = 254,000 in; y = 50 lies 9.5 pt into row
        // 3, which starts at 40.5, so 120,650. x = 100 is 46 pt into column 1 and y = 80 is 12.5
        // pt into row 5. The next case has the same box, and the flips alone tell the two apart.
        QTest::newRow("leftwards, down")
            << QList<double>{100, 50, 20, 80}
            << QList<qint64>{0, 254000, 3, 120650, 1, 584200, 5, 158750} << true << false;
        QTest::newRow("rightwards, up")
            << QList<double>{20, 80, 100, 50}
            << QList<qint64>{0, 254000, 3, 120650, 1, 584200, 5, 158750} << false << true;
        // A point on an edge belongs to the cell that begins there, with offset 0: x = 54 is
        // column 1, not the far end of column 0, and x = 162 = 3 × 54 is column 3.
        QTest::newRow("on cell corners") << QList<double>{54, 13.5, 162, 13.5}
                                         << QList<qint64>{1, 0, 1, 0, 3, 0, 1, 0} << false << false;
    }
    void lineAnchors() {
        QFETCH(QList<double>, points);
        QFETCH(QList<qint64>, fromTo);
        QFETCH(bool, flipH);
        QFETCH(bool, flipV);
        Workbook wb("Book1", 1);
        wb.sheet(1)->addLine(points[0], points[1], points[2], points[3]);
        const auto doc = parse(save(wb).at("xl/drawings/drawing1.xml"));
        auto anchor = doc.child("xdr:wsDr").child("xdr:twoCellAnchor");
        QList<qint64> got;
        for (const char* m : {"xdr:from", "xdr:to"})
            for (const char* f : {"xdr:col", "xdr:colOff", "xdr:row", "xdr:rowOff"})
                got << anchor.child(m).child(f).text().as_llong();
        QCOMPARE(got, fromTo);
        auto xfrm = anchor.child("xdr:cxnSp").child("xdr:spPr").child("a:xfrm");
        // as_bool gives false for an attribute that is absent, so a line without a flip may leave
        // it out.
        QCOMPARE(xfrm.attribute("flipH").as_bool(), flipH);
        QCOMPARE(xfrm.attribute("flipV").as_bool(), flipV);
    }

    // Many lines share one sum of the column and row edges: each is anchored as it would
    // be alone, whether it lies beyond, before or on the edges found for the others, and
    // across a hidden row and a column of no width.
    void lineAnchorsAmongMany() {
        const QList<QList<double>> lines{{500, 400, 800, 900}, {10, 5, 20, 6},
                                         {54, 27, 60, 40},     {0, 0, 3000, 13.5},
                                         {200, 300, 100, 20},  {54, 13.5, 55, 14}};
        const auto sized = [](Workbook& wb) {
            wb.sheet(1)->setColumnWidth(2, 2, 0);
            wb.sheet(1)->setRowHidden(3, true);
            wb.sheet(1)->setRowHeight(5, 5, 30);
        };
        const auto anchorsOf = [this](Workbook& wb) {
            QList<QList<qint64>> out;
            const auto doc = parse(save(wb).at("xl/drawings/drawing1.xml"));
            for (auto a : doc.child("xdr:wsDr").children("xdr:twoCellAnchor")) {
                QList<qint64> got;
                for (const char* m : {"xdr:from", "xdr:to"})
                    for (const char* f : {"xdr:col", "xdr:colOff", "xdr:row", "xdr:rowOff"})
                        got << a.child(m).child(f).text().as_llong();
                out << got;
            }
            return out;
        };
        Workbook all("Book1", 1);
        sized(all);
        QList<QList<qint64>> alone;
        for (const auto& l : lines) {
            all.sheet(1)->addLine(l[0], l[1], l[2], l[3]);
            Workbook one("Book1", 1);
            sized(one);
            one.sheet(1)->addLine(l[0], l[1], l[2], l[3]);
            alone << anchorsOf(one);
        }
        QCOMPARE(anchorsOf(all), alone);
        QCOMPARE(alone[2].mid(0, 4), (QList<qint64>{2, 0, 3, 0}));  // past the hidden row 3
    }

    void failedSaveLeavesExistingFile() {
        Workbook wb("Book1", 1);
        const QString target = dir.filePath("kept.xlsx");
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("previous");
        f.close();
        // A folder that bears the target's name makes the last step of the save fail, whatever
        // rights the test runs with. The missing parent folder further down makes it fail for
        // another reason.
        QVERIFY(QDir().mkdir(dir.filePath("folder.xlsx")));
        try {
            wb.saveAs(dir.filePath("folder.xlsx").toStdString());
            QFAIL("saved over a folder");
        } catch (const Error& e) {
            QVERIFY(QString::fromUtf8(e.what()).contains("folder.xlsx"));
        }
        QVERIFY_THROWS_EXCEPTION(Error, wb.saveAs(dir.filePath("missing/x.xlsx").toStdString()));
        QCOMPARE(QString::fromStdString(wb.name()), QString("Book1"));  // unchanged by failures
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("previous"));
        f.close();
        // The same target that outlived the failures is now written over, which shows that an
        // existing file is no obstacle in itself.
        wb.saveAs(target.toStdString());
        QCOMPARE(unzip(target.toStdString()).count("xl/workbook.xml"), std::size_t(1));
    }

    // Reading the container: what the writer wrote comes back part for part, an empty part
    // and one too large to compress whole (it goes through as a stream) among them.
    void packageReadsBack() {
        std::string large;
        // The factor is a long long because i * 7919 would pass the range of int from i = 271,182
        // on. The remainder keeps the numbers varied from row to row: 0, 7919, 15838, and at i =
        // 13 it is 102,947 - 100,003 = 2,944.
        for (int i = 0; large.size() <= xlsx::kWholePartBytes; ++i)
            large += "<row r=\"" + std::to_string(i * 7919LL % 100003) + "\"/>";
        const std::vector<xlsx::Part> written = {
            {"[Content_Types].xml", "<Types/>"},
            {"xl/workbook.xml", std::string(5000, 'w')},
            {"xl/empty.xml", ""},
            {"xl/worksheets/sheet1.xml", large},
            {"xl/media/image1.png", std::string("\x89PNG\0\x01", 6)}};
        const auto read = xlsx::readPackage(xlsx::zipPackage(written), "t.xlsx");
        QCOMPARE(read.size(), written.size());
        for (std::size_t k = 0; k < read.size(); ++k) {
            QCOMPARE(read[k].name, written[k].name);
            QCOMPARE(read[k].content, written[k].content);
        }
    }

    // Files that are not a package, or that would exhaust the program, are refused with
    // a reason that names the file; nothing is inflated beyond the limits.
    void packageRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const auto zipped = [](const std::vector<xlsx::Part>& parts) {
            return QByteArray::fromStdString(xlsx::zipPackage(parts));
        };
        const QByteArray good = zipped({{"a.xml", std::string(20000, 'a')}, {"b.xml", "<b/>"}});
        QTest::newRow("empty file") << QByteArray() << "xlsx ファイルではありません";
        QTest::newRow("text") << QByteArray("工程表") << "xlsx ファイルではありません";
        QTest::newRow("encrypted or .xls")
            << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + QByteArray(504, '\0'))
            << "パスワードで保護された";
        QTest::newRow("cut short") << good.left(good.size() / 2) << "開けません";
        QByteArray damaged = good;
        for (int k = 60; k < 80; ++k) damaged[k] = static_cast<char>(damaged[k] ^ 0x5A);
        QTest::newRow("damaged data") << damaged << "開けません";
        QTest::newRow("a part inflating past 1 MB")
            << zipped({{"bomb.xml", std::string(2 << 20, '\0')}}) << "大きすぎます";
        // Each part is 600 × 1,024 = 614,400 bytes, below the 1,048,576 allowed for one, but
        // together they make 1,228,800. This is what reaches the limit on the total and not the
        // one on a part.
        QTest::newRow("parts past 1 MB in all") << zipped({{"a.xml", std::string(600 << 10, 'a')},
                                                           {"b.xml", std::string(600 << 10, 'b')}})
                                                << "大きすぎます";
        // A part whose headers claim 100 bytes while its data inflates to 2 MB.
        QByteArray liar = zipped({{"bomb.xml", std::string(2 << 20, '\0')}});
        const auto claim100 = [&liar](qsizetype at) {
            liar[at] = 100, liar[at + 1] = 0, liar[at + 2] = 0, liar[at + 3] = 0;
        };
        // The uncompressed size stands in a zip twice, 22 bytes into the local header and 24 bytes
        // into the directory entry, low byte first. Both are changed so that the two agree and the
        // claim is contradicted by the data alone.
        claim100(22);                                           // local header
        claim100(liar.indexOf(QByteArray("PK\x01\x02")) + 24);  // central directory
        QTest::newRow("a part larger than it claims") << liar << "開けません";
        // The first part's flags and method, in its local header and its directory entry.
        const auto patched = [&good](int flagBits, int method) {
            // Flags and method are at 6 and 8 in the local header and at 8 and 10 in the directory
            // entry. The flag bits are added to those present, and a method of -1 leaves the
            // method as it is, so that each case differs from the good package in one respect.
            QByteArray z = good;
            const qsizetype local = 0, central = z.indexOf(QByteArray("PK\x01\x02"));
            for (const auto& [flags, methodAt] :
                 {std::pair{local + 6, local + 8}, std::pair{central + 8, central + 10}}) {
                z[flags] = static_cast<char>(z[flags] | flagBits);
                if (method >= 0) z[methodAt] = static_cast<char>(method), z[methodAt + 1] = 0;
            }
            return z;
        };
        QTest::newRow("an encrypted part") << patched(1, -1) << "暗号化されています";
        QTest::newRow("LZMA, not deflate") << patched(0, 14) << "対応していない圧縮方式";
        std::vector<xlsx::Part> many;
        many.reserve(11);
        for (int k = 0; k < 11; ++k) many.push_back({"p" + std::to_string(k), "x"});
        QTest::newRow("more than 10 parts") << zipped(many) << "多すぎます";
        // The same 11 parts behind a directory that claims 60,000: damage, not too many.
        QByteArray miscounted = zipped(many);
        // The end record holds the number of entries twice, at 8 and at 10, low byte first: 60,000
        // is 0xEA60, so 0x60 and then 0xEA. The search runs from the back because this record
        // closes the file.
        const qsizetype end = miscounted.lastIndexOf(QByteArray("PK\x05\x06"));
        for (const qsizetype at : {end + 8, end + 10})
            miscounted[at] = static_cast<char>(60000 & 0xFF),
            miscounted[at + 1] = static_cast<char>(60000 >> 8);
        QTest::newRow("a directory count the file cannot hold") << miscounted << "壊れて";
        // Names that would climb out of the folder the package is unpacked in, hold a
        // control character, or name one part twice.
        for (const char* name :
             {"../../../../escaped.txt", "/absolute.txt", "C:\\Windows\\evil.txt",
              "xl/../../evil.xml", "xl/./a.xml", "xl//a.xml", "C:evil.xml", "xl/\x1b[2J.xml"})
            QTest::newRow(name) << zipped({{"a.xml", "<a/>"}, {name, "x"}}) << "は使えません";
        QTest::newRow("names differing in case only")
            << zipped({{"xl/workbook.xml", "<a/>"}, {"XL/WORKBOOK.XML", "<b/>"}}) << "重複";
    }
    void packageRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        // These limits are what the sizes and counts in packageRefused_data are measured against:
        // 10 parts, 1 MB for a part and 1 MB for the sum. Changing one here means changing the
        // matching cases there.
        xlsx::PackageLimits small;
        small.maxParts = 10;
        small.maxPartBytes = 1 << 20;
        small.maxTotalBytes = 1 << 20;
        try {
            xlsx::readPackage(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                              "/tmp/工程表.xlsx", small);
            QFAIL("read");
        } catch (const Error& e) {
            const QString message = QString::fromUtf8(e.what());
            QVERIFY2(message.contains("/tmp/工程表.xlsx") && message.contains(reason), e.what());
        }
    }
};

QTEST_GUILESS_MAIN(TestXlsx)
#include "tst_xlsx.moc"
