// Opening workbooks: what the program writes reads back equal, a save changes only what
// changed, cells with details beyond the model survive, and bad packages are refused with
// their reason.
#include <QtTest>

#include <minizip/zip.h>
#include <zlib.h>

#include <optional>

#include "automation/builtin/builtin_engine.h"
#include "chart/chart_generator.h"
#include "engine/formula.h"
#include "engine/workbook.h"
#include "engine/xlsx/package_reader.h"
#include "engine/xlsx/part_stream.h"
#include "engine/xlsx/parts.h"
#include "engine/xlsx/reader.h"
#include "engine/xlsx/readers.h"
#include "engine/xlsx/source.h"
#include "engine/xlsx/writer.h"

using namespace engine;

namespace {
using PartMap = std::map<std::string, std::string>;

// `bytes` deflated raw, as a zip entry holds them.
std::string rawDeflate(const std::string& bytes) {
    // The negative window size asks zlib for bare deflate data, without the header and checksum a
    // zlib stream has, as zip entries hold it. deflateBound gives room for the worst case, so one
    // call with Z_FINISH takes all the input, and the buffer is then cut to total_out. zlib reads
    // through next_in and does not write to it, which is why the const_cast does no harm.
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// A zip entry records the checksum of the bytes before compression, so this is to be given the
// part's text and not what rawDeflate returns.
std::uint32_t crcOf(const std::string& bytes) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Keeps names and contents and drops the order of the parts and how they were stored. Two packages
// can thus be equal here and still differ as files; unchangedPartsCopiedAsStored looks at the
// storage itself for that reason.
PartMap partsOf(const std::string& package) {
    PartMap out;
    for (auto& p : xlsx::readPackage(package, "t.xlsx")) out[p.name] = p.content;
    return out;
}

// The package with parts replaced, added, or (nullopt) taken out.
std::string withParts(const std::string& package,
                      const std::map<std::string, std::optional<std::string>>& changes) {
    // The parts that do not change keep their order; replaced and added ones follow after them,
    // sorted by name. A replaced part therefore changes its place in the zip. A name mapped to
    // nullopt is skipped in both loops and so disappears, while the relationships and content
    // types that mention it stay, which is what the cases with a missing part need.
    std::vector<xlsx::Part> parts;
    for (auto& p : xlsx::readPackage(package, "t.xlsx"))
        if (!changes.count(p.name)) parts.push_back(p);
    for (const auto& [name, content] : changes)
        if (content) parts.push_back({name, *content});
    return xlsx::zipPackage(parts);
}

// The package with every part stored uncompressed, as some zip tools write them: a part
// deflated again on saving would no longer be.
std::string storedPackage(const std::string& package) {
    // minizip writes to a file, so the package takes a detour through a temporary folder. Method 0
    // and level 0 in zipOpenNewFileInZip64 mean stored, not deflated. zipClose writes the
    // directory at the end of the zip, so it has to come before the file is read back, and the
    // bytes are read before the folder is removed with its object on return.
    QTemporaryDir dir;
    const std::string path = dir.filePath("stored.xlsx").toStdString();
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    for (const auto& p : xlsx::readPackage(package, "t.xlsx")) {
        zip_fileinfo info{};
        zipOpenNewFileInZip64(zip, p.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0);
        zipWriteInFileInZip(zip, p.content.data(), static_cast<unsigned>(p.content.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
    QFile f(QString::fromStdString(path));
    f.open(QIODevice::ReadOnly);
    return f.readAll().toStdString();
}

// Changes the first occurrence and hands the text back as it was when there is none. A test whose
// meaning hangs on the change needs its own check that the text was there, as
// sheetGeometryFromTheFile and anchorOffsetsStayInTheirCells have.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// A workbook with a bit of everything the model holds.
std::shared_ptr<Workbook> featureBook() {
    // Rectangles are written row, column, row, column, so {7, 2, 8, 5} is B7:E8. The cases in
    // refused_data and several tests further down patch this book's parts by their text, among
    // them the names Sheet1 and Sheet2, the drawing on sheet 1 and the word "second" on sheet 2. A
    // change here has to be checked against those too.
    auto wb = std::make_shared<Workbook>("Book1", 2);
    auto s = wb->sheet(1);
    // The first text holds something that looks like the format's own escape, and a tab. It reads
    // back equal if the writer escapes the underscore and the reader undoes exactly that. The
    // apostrophe in the next text keeps 0123 from being taken as a number.
    s->setText({1, 1, 1, 1}, "工程表 _x0041_ tab\there");
    s->setText({2, 1, 2, 1}, "'0123");
    s->setNumber({3, 2, 3, 2}, 3.25);
    s->setDate({4, 3, 4, 3}, 45383);
    s->setBoolean({5, 1, 5, 1}, true);
    s->setText({6, 3, 6, 3}, "=TEXT(C4,\"aaa\")");
    s->merge({7, 2, 8, 5});
    s->setColumnWidth(2, 3, 2);
    // Width 0 is how a column is hidden in the model, the counterpart of setRowHidden below; both
    // have to come back from the file as such and not as a default size.
    s->setColumnWidth(6, 6, 0);
    s->setRowHeight(9, 11, 20.25);
    s->setRowHidden(12, true);
    s->applyStyle({10, 2, 11, 4}, [&](CellStyle& st) {
        st.fontName = wb->styles()->fontNames().intern("ＭＳ Ｐ明朝");
        st.fontSize = 9;
        st.fontColor = 3;
        st.fillColor = 19;
        st.horizontal = HAlign::Right;
        st.vertical = VAlign::Top;
        st.shrinkToFit = true;
        st.borders[kLeft].setLineStyle(xl::kLineStyle12);
        st.borders[kBottom].setWeight(xl::kHairline);
        st.borders[kTop].setLineStyle(xl::kDash);
        st.numberFormat = wb->styles()->numberFormatId("d");
    });
    s->updatePageSetup([](PageSetup& p) {
        p.paperSize = xl::kPaperA3;
        p.orientation = xl::kLandscape;
        p.leftMargin = 0;
        p.rightMargin = 15;
        p.centerHorizontally = true;
        p.fitToPage = true;
    });
    s->addRowBreak(54);
    s->setFrozenPanes({4, 2});
    s->updateShape(s->addLine(100, 50, 20, 80).id, [](LineShape& l) {
        l.rgb = 0xFF0000;
        l.weight = 1.6;
        l.beginArrowhead = xl::kArrowheadOval;
        l.endArrowhead = xl::kArrowheadOpen;
    });
    wb->sheet(2)->setText({3, 3, 3, 3}, "second");
    return wb;
}

// A style as the model shows it, without where it was read from.
CellStyle shown(const CellStyle& s) {
    // origin ties a style to the place it was read from, so a style made in memory and the same
    // style read from a file would differ in it alone. It is set to 0 in a copy, and the
    // workbook's own style stays as it is.
    CellStyle c = s;
    c.origin = 0;
    return c;
}

// The first argument is what was expected, the second what was read. The check macros leave the
// function they stand in when they fail, so after a failure here the calling test goes on with its
// next statement, though it is counted as failed.
void compareModels(const Workbook& a, const Workbook& b) {
    QCOMPARE(b.sheetCount(), a.sheetCount());
    QCOMPARE(b.activeSheet(), a.activeSheet());
    for (int i = 1; i <= a.sheetCount(); ++i) {
        const Worksheet &x = *a.sheet(i), &y = *b.sheet(i);
        QCOMPARE(y.name(), x.name());
        // Rows and columns run to the larger end of the two sheets. Going by one sheet alone would
        // miss cells the other has beyond it, such as one the reader made up.
        const int rows = std::max(x.lastRow(), y.lastRow());
        for (int r = 1; r <= rows; ++r) {
            const int cols = std::max(x.lastColumnInRow(r), y.lastColumnInRow(r));
            for (int c = 1; c <= cols; ++c) {
                const Cell cx = x.cellAt(r, c), cy = y.cellAt(r, c);
                const QString at = QString::fromStdString(x.name() + "!" + cellName(r, c));
                QVERIFY2(cy.kind == cx.kind && cy.number == cx.number && cy.text == cx.text &&
                             cy.formula == cx.formula && cy.hasFormula == cx.hasFormula,
                         qPrintable(at));
                const CellStyle sx = shown(x.styleAt(r, c)), sy = shown(y.styleAt(r, c));
                // Font names and number formats are held as numbers into a table each workbook has
                // for itself, so equal formats can have different numbers. What the numbers stand
                // for is compared instead, here and in the next check.
                QVERIFY2(x.styles().fontNames().at(sx.fontName) ==
                             y.styles().fontNames().at(sy.fontName),
                         qPrintable(at));
                QVERIFY2(x.styles().numberFormat(sx.numberFormat) ==
                             y.styles().numberFormat(sy.numberFormat),
                         qPrintable(at));
                // A border reads back as the stored style (LineStyle 12 as its dash-dot-dot).
                for (int e = 0; e < 4; ++e)
                    QVERIFY2(sx.borders[static_cast<std::size_t>(e)].style() ==
                                 sy.borders[static_cast<std::size_t>(e)].style(),
                             qPrintable(at));
                // What was compared by meaning above is now made equal on both sides, so that one
                // comparison of the whole struct covers every remaining field. A field added to
                // CellStyle is thereby included without a change here, unless it too is a number
                // into a table of its workbook.
                CellStyle ux = sx, uy = sy;
                ux.borders = uy.borders = {};
                ux.fontName = uy.fontName = 0;
                ux.numberFormat = uy.numberFormat = 0;
                QVERIFY2(ux == uy, qPrintable(at));
            }
            QCOMPARE(y.rowHeight(r), x.rowHeight(r));
            QCOMPARE(y.isRowHidden(r), x.isRowHidden(r));
        }
        for (int c = 1; c <= 80; ++c) QCOMPARE(y.columnPixels(c), x.columnPixels(c));
        QCOMPARE(y.merges(), x.merges());
        QVERIFY(y.pageSetup() == x.pageSetup());
        QCOMPARE(y.rowBreaks(), x.rowBreaks());
        QVERIFY(y.frozenPanes() == x.frozenPanes());
        QCOMPARE(y.shapes().size(), x.shapes().size());
        // Positions go through whole EMU, 12,700 to a point, so a coordinate can come back up to
        // 1/25,400 pt, about 0.00004, away from where it was; 1e-4 leaves room for that. The
        // coordinates are then copied from one side to the other, so that the last comparison is
        // about colour, weight, arrowheads and the like.
        for (std::size_t k = 0; k < x.shapes().size(); ++k) {
            LineShape sx = x.shapes()[k], sy = y.shapes()[k];
            sx.origin = sy.origin = 0;
            QCOMPARE(sy.id, sx.id);
            for (auto [p, q] :
                 {std::pair{sx.x1, sy.x1}, {sx.y1, sy.y1}, {sx.x2, sy.x2}, {sx.y2, sy.y2}})
                QVERIFY(std::abs(p - q) < 1e-4);
            sx.x1 = sy.x1, sx.y1 = sy.y1, sx.x2 = sy.x2, sx.y2 = sy.y2;
            QVERIFY(sy == sx);
        }
    }
}

// The first day and the start are the same date, and the number of divisions is passed as text, as
// the inputs hold it. generateChart leaves its workbook in refs, and builtinModel gives the
// engine's model behind that reference. As editChangesOnlyWhatChanged shows, the sheet 全体工程表 has
// no shapes at first.
std::shared_ptr<Workbook> chartBook(const char* divisions) {
    chart::ChartInputs in;
    in.start = in.firstDay = "2026/4/1";
    in.completion = "2026/9/30";
    in.divisions = divisions;
    chart::ChartRefs refs;
    chart::generateChart(in, refs, {});
    return automation::builtinModel(refs.WorkBook);
}

// A one-sheet package whose sheet holds `sheetData` (and the given shared strings).
std::string packageWithSheet(const std::string& sheetData, int sharedStrings = 0) {
    // The shared strings are put into cells A100, A101 and so on just to get them into the table
    // as "s0", "s1" and so on. The rows with those cells are then cut out with the rest of
    // sheetData, while the strings stay in their part, so a cell of the new rows can refer to them
    // by index.
    Workbook wb("Book1", 1);
    for (int i = 0; i < sharedStrings; ++i)
        wb.sheet(1)->setText(cellRect(100 + i, 1), "s" + std::to_string(i));
    const std::string base = xlsx::packageBytes(wb);
    std::string sheet = partsOf(base).at("xl/worksheets/sheet1.xml");
    const auto from = sheet.find("<sheetData");
    const auto to = sheet.find("</sheetData>");
    // An empty sheet is written as <sheetData/>, which has no closing tag, so the end is taken
    // from the next "/>" and its two characters. Otherwise it lies 12 characters on, the length of
    // </sheetData>. The new text always gets both tags, whichever form was there.
    const auto end = to == std::string::npos ? sheet.find("/>", from) + 2 : to + 12;
    sheet.replace(from, end - from, "<sheetData>" + sheetData + "</sheetData>");
    return withParts(base, {{"xl/worksheets/sheet1.xml", sheet}});
}
}  // namespace

// These tests work on packages in memory: readWorkbook takes bytes, and the path beside them
// serves for the workbook's name and for messages, so /tmp/book.xlsx need not exist. Nothing is
// shared between the tests but the process itself, which matters for the environment variable in
// amplifiedWorkbooksStayBounded.
class TestXlsxReader : public QObject {
    Q_OBJECT

private slots:
    void writtenWorkbooksReadBack_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("every feature of the model") << "features";
        QTest::newRow("one-block chart") << "1";
        QTest::newRow("seven-block chart") << "7";
    }

    void writtenWorkbooksReadBack() {
        QFETCH(QString, kind);
        // The kind is either the word "features" or a number of divisions that is passed on to
        // chartBook as it stands. After reading, the book is saved in two ways:
        // packageBytes(*read) reuses the parts that were read, packageBytes(*read, true) writes
        // them again from the model. The first is compared by its bytes, the second by what it
        // means when read.
        const auto wb = kind == "features" ? featureBook() : chartBook(qPrintable(kind));
        const std::string bytes = xlsx::packageBytes(*wb);
        const auto read = xlsx::readWorkbook(bytes, "/tmp/book.xlsx");
        compareModels(*wb, *read);
        QCOMPARE(read->name(), std::string("book.xlsx"));
        QCOMPARE(read->path(), std::string("/tmp/book.xlsx"));
        QVERIFY(!read->isModified());
        // Saved unchanged, every part is what was read.
        QCOMPARE(partsOf(xlsx::packageBytes(*read)), partsOf(bytes));
        // Written again from the model, it reads back the same.
        compareModels(*wb, *xlsx::readWorkbook(xlsx::packageBytes(*read, true), "b.xlsx"));
    }

    // A drawing too large to stand whole is written in pieces: the same text as whole, on
    // a new workbook and on one read from a file that had no drawing, read back line for
    // line.
    void manyLinesWrittenInPieces() {
        const auto lined = [](Workbook& wb) {
            Worksheet& s = *wb.sheet(1);
            for (int n = 0; n < 12'000; ++n) {
                const double x = 20 + n % 300 * 3.5, y = 30 + n / 300 * 13.5;
                s.updateShape(s.addLine(x, y, x + 40, y).id, [n](LineShape& l) {
                    l.rgb = 0x0000FF;
                    l.weight = 1.6;
                    l.endArrowhead = n % 2 ? xl::kArrowheadOval : xl::kArrowheadNone;
                });
            }
            // Makes sure that the drawing is large enough to be written in pieces at all. If the
            // threshold grew past its size, the comparisons below would hold the whole way against
            // itself.
            QVERIFY(xlsx::expectedDrawingBytes(s) > xlsx::kWholePartBytes);
        };
        const auto fresh = chartBook("1");
        lined(*fresh);
        const std::string bytes = xlsx::packageBytes(*fresh);
        // drawingPart builds the text in one go, and the package has written the same drawing
        // piece by piece; the two must agree to the byte. The second half does this again for a
        // book that was read, where the drawing has to be added to a package that came without
        // one.
        QCOMPARE(partsOf(bytes).at("xl/drawings/drawing1.xml"),
                 xlsx::drawingPart(*fresh->sheet(1)));
        compareModels(*fresh, *xlsx::readWorkbook(bytes, "fresh.xlsx"));

        const auto read = xlsx::readWorkbook(xlsx::packageBytes(*chartBook("1")), "read.xlsx");
        lined(*read);
        const std::string patched = xlsx::packageBytes(*read);
        QCOMPARE(partsOf(patched).at("xl/drawings/drawing1.xml"),
                 xlsx::drawingPart(*read->sheet(1)));
        compareModels(*read, *xlsx::readWorkbook(patched, "patched.xlsx"));
    }

    // A frozen pane counts rows and columns; a split one gives distances and is not frozen.
    void frozenPanesRead_data() {
        // xSplit counts columns and ySplit rows, and they are counts just when the state is
        // "frozen" or "frozenSplit". Without a state the pane is split and 1500 and 600 are
        // distances, so nothing is frozen. Freezing 1,048,576 rows would leave none to scroll, and
        // -2 columns is no count, so both read as 0 and the file still opens.
        QTest::addColumn<QString>("pane");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::newRow("rows and columns") << "xSplit=\"2\" ySplit=\"3\" topLeftCell=\"C4\" "
                                             "activePane=\"bottomRight\" state=\"frozen\""
                                          << 3 << 2;
        QTest::newRow("rows only") << "ySplit=\"1\" state=\"frozen\"" << 1 << 0;
        QTest::newRow("frozen after a split") << "xSplit=\"4\" state=\"frozenSplit\"" << 0 << 4;
        QTest::newRow("split: distances") << "xSplit=\"1500\" ySplit=\"600\"" << 0 << 0;
        QTest::newRow("not a count") << "ySplit=\"x\" state=\"frozen\"" << 0 << 0;
        QTest::newRow("beyond the sheet")
            << "ySplit=\"1048576\" xSplit=\"-2\" state=\"frozen\"" << 0 << 0;
    }

    void frozenPanesRead() {
        QFETCH(QString, pane);
        QFETCH(int, rows);
        QFETCH(int, columns);
        const std::string base = xlsx::packageBytes(Workbook("Book1", 1));
        // Rests on the writer's exact text: the view of a new workbook is an element closed in
        // itself, ending in workbookViewId="0"/>. It is opened up to take the pane and closed
        // again after it. If the writer's form changed, the sheet would stay without a pane and
        // the rows that expect a count would fail.
        const std::string sheet =
            replaced(partsOf(base).at("xl/worksheets/sheet1.xml"), "workbookViewId=\"0\"/>",
                     "workbookViewId=\"0\"><pane " + pane.toStdString() + "/></sheetView>");
        const auto read =
            xlsx::readWorkbook(withParts(base, {{"xl/worksheets/sheet1.xml", sheet}}), "p.xlsx");
        QCOMPARE(read->sheet(1)->frozenPanes().rows, rows);
        QCOMPARE(read->sheet(1)->frozenPanes().columns, columns);
    }

    // Freezing anew replaces the pane and the selections of its parts; the rest of the view
    // (its zoom, the top-left part's selection) stays as the file had it.
    void frozenPanesSaved() {
        const std::string base = xlsx::packageBytes(Workbook("Book1", 1));
        const std::string view =
            "<sheetView zoomScale=\"85\" workbookViewId=\"0\"><pane xSplit=\"1\" ySplit=\"2\" "
            "topLeftCell=\"B3\" activePane=\"bottomRight\" state=\"frozen\"/><selection "
            "pane=\"topRight\"/><selection pane=\"bottomLeft\"/><selection pane=\"bottomRight\" "
            "activeCell=\"D9\" sqref=\"D9\"/><selection activeCell=\"A1\"/></sheetView>";
        std::string sheet = partsOf(base).at("xl/worksheets/sheet1.xml");
        const auto from = sheet.find("<sheetView ");
        sheet.replace(from, sheet.find("/>", from) + 2 - from, view);
        const std::string file = withParts(base, {{"xl/worksheets/sheet1.xml", sheet}});
        const auto read = xlsx::readWorkbook(file, "p.xlsx");
        // FrozenPanes names rows first, the file x first: xSplit="1" ySplit="2" is {2, 1}, two
        // rows and one column. The next check wants the whole part back to the byte, since nothing
        // has been changed yet.
        QVERIFY(read->sheet(1)->frozenPanes() == (FrozenPanes{2, 1}));
        QCOMPARE(partsOf(xlsx::packageBytes(*read)).at("xl/worksheets/sheet1.xml"), sheet);

        // Five rows and no column leave two parts, so the pane gets ySplit alone, its scrolling
        // part starts at A6 and is called bottomLeft. The selections of topRight and bottomRight
        // go, D9 with them, since those parts no longer exist. The selection without a pane
        // attribute belongs to the top-left part and stays, as does the zoom of 85.
        read->sheet(1)->setFrozenPanes({5, 0});
        const std::string saved = xlsx::packageBytes(*read);
        const std::string part = partsOf(saved).at("xl/worksheets/sheet1.xml");
        QVERIFY2(part.find("<sheetView zoomScale=\"85\" workbookViewId=\"0\"><pane ySplit=\"5\" "
                           "topLeftCell=\"A6\" activePane=\"bottomLeft\" state=\"frozen\"/>"
                           "<selection pane=\"bottomLeft\"/><selection activeCell=\"A1\"/>"
                           "</sheetView>") != std::string::npos,
                 part.c_str());
        QVERIFY(xlsx::readWorkbook(saved, "s.xlsx")->sheet(1)->frozenPanes() ==
                (FrozenPanes{5, 0}));

        // Unfreezing takes out the pane element altogether and not just its counts. The top-left
        // selection has to outlive this too, because it holds for a view without panes as well.
        read->sheet(1)->setFrozenPanes({});
        const std::string none = partsOf(xlsx::packageBytes(*read)).at("xl/worksheets/sheet1.xml");
        QVERIFY(none.find("<pane") == std::string::npos);
        QVERIFY(none.find("<selection activeCell=\"A1\"/>") != std::string::npos);
    }

    // A save never makes a package its reader would refuse: a part or the whole past the
    // limits is refused with its name before the file is written.
    void savesNothingItCouldNotOpen_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a whole part") << "whole"
                                      << "「big.xml」が";
        QTest::newRow("a part in pieces") << "pieces"
                                          << "「big.xml」が";
        QTest::newRow("parts together") << "together"
                                        << "合わせて";
        QTest::newRow("too many parts") << "many"
                                        << "部品が 4 を超える";
        QTest::newRow("within the limits") << "fits"
                                           << "";
    }
    void savesNothingItCouldNotOpen() {
        QFETCH(QString, how);
        QFETCH(QString, reason);
        // The limits are 4 parts, 100 bytes for a part and 150 for the sum. The cases in the body
        // go past one each: 101 bytes whole, 3 × 40 = 120 in pieces, 80 + 80 = 160 together, and
        // five parts of one byte. 80 + 70 = 150 meets the sum exactly and has to pass, so a limit
        // is the largest size allowed.
        const xlsx::PackageLimits limits{4, 100, 150};
        xlsx::ZipPackage zip(limits);
        const std::string eighty(80, 'x');
        QString refused;
        try {
            if (how == "whole") zip.add("big.xml", std::string(101, 'x'));
            if (how == "pieces")
                zip.addInPieces("big.xml", [&](const auto& sink) {
                    for (int i = 0; i < 3; ++i) sink(std::string(40, 'x'));
                });
            if (how == "together") zip.add("a.xml", eighty), zip.add("b.xml", eighty);
            if (how == "many")
                for (const char* name : {"1", "2", "3", "4", "5"}) zip.add(name, "x");
            if (how == "fits") zip.add("a.xml", eighty), zip.add("b.xml", std::string(70, 'x'));
            QVERIFY(!zip.finish().empty());
        } catch (const Error& e) {
            refused = QString::fromStdString(e.what());
        }
        // An empty reason stands for "must not be refused". It needs a branch of its own because
        // contains("") is true for every message, so a refusal of the case that fits would go
        // unnoticed.
        QVERIFY2(reason.isEmpty() ? refused.isEmpty() : refused.contains(reason),
                 qPrintable(refused));
    }

    // A part the save does not change is copied as the file stored it, so that an unchanged
    // save is no bigger than its file; a changed part is compressed anew.
    void unchangedPartsCopiedAsStored() {
        const std::string bytes = storedPackage(xlsx::packageBytes(*chartBook("2")));
        auto read = xlsx::readWorkbook(bytes, "stored.xlsx");
        // StoredViews::Keep leaves in each part a view of its bytes as they lie in the package,
        // still compressed or not. The views point into the package string, so the bytes are
        // copied out before the lambda returns and the caller's temporary package is gone.
        const auto storage = [](const std::string& package) {
            std::map<std::string, std::pair<bool, std::string>> out;
            for (const auto& p : xlsx::readPackage(package, "t.xlsx", {}, xlsx::StoredViews::Keep))
                out[p.name] = {p.stored.deflated, std::string(p.stored.bytes)};
            return out;
        };
        const auto asRead = storage(bytes);
        const std::string unchanged = xlsx::packageBytes(*read);
        QVERIFY(unchanged.size() <= bytes.size());
        QCOMPARE(storage(unchanged), asRead);

        read->sheet("全体工程表")->setText({10, 2, 10, 2}, "配線工事");
        const auto edited = storage(xlsx::packageBytes(*read));
        // In the package that was read, each part was stored uncompressed. A deflated part in the
        // saved one must therefore have been written anew, and the flag serves as a mark of that.
        // The edit may touch the sheet itself, the shared strings, which gain a text, and the
        // workbook part; the others have to match the bytes that were read.
        for (const auto& [name, data] : edited) {
            const bool changed = name == "xl/worksheets/sheet1.xml" ||
                                 name == "xl/sharedStrings.xml" || name == "xl/workbook.xml";
            QVERIFY2(data.first == changed, name.c_str());
            if (!changed) QVERIFY2(data == asRead.at(name), name.c_str());
        }
        QCOMPARE(xlsx::readWorkbook(xlsx::packageBytes(*read), "e.xlsx")
                     ->sheet("全体工程表")
                     ->displayText(10, 2),
                 std::string("配線工事"));
    }

    void editChangesOnlyWhatChanged() {
        const auto wb = chartBook("2");
        const std::string bytes = xlsx::packageBytes(*wb);
        auto read = xlsx::readWorkbook(bytes, "chart.xlsx");
        auto sheet = read->sheet("全体工程表");
        // The style number of E10 is kept from before the fill is applied to E10:I10. Near the end
        // it must differ from the new one: a changed format becomes another entry, and the old
        // entry is left for the cells that still use it.
        const std::uint32_t before = sheet->cellAt(10, 5).style;
        sheet->applyStyle({10, 5, 10, 9}, [](CellStyle& s) { s.fillColor = 20; });
        sheet->setText({10, 2, 10, 2}, "配線工事");
        sheet->addLine(sheet->columnLeft(5), sheet->rowTop(10), sheet->columnLeft(10),
                       sheet->rowTop(10));
        QVERIFY(read->isModified());

        const std::string saved = xlsx::packageBytes(*read);
        const auto again = xlsx::readWorkbook(saved, "chart.xlsx");
        auto edited = again->sheet("全体工程表");
        QCOMPARE(edited->displayText(10, 2), std::string("配線工事"));
        QCOMPARE(edited->styleAt(10, 5).fillColor, std::int16_t(20));
        // The rest of the old format stays with the new fill.
        CellStyle was = shown(wb->sheet("全体工程表")->styleAt(10, 5));
        // The expected style is the one from the book before it was written, with the new fill put
        // in. Font and number format are then copied across because their numbers belong to
        // another workbook's tables; this test leaves those two unchecked and compares the other
        // fields.
        was.fillColor = 20;
        CellStyle now = shown(edited->styleAt(10, 5));
        now.fontName = was.fontName;
        now.numberFormat = was.numberFormat;
        QVERIFY(now == was);
        QCOMPARE(edited->shapes().size(), std::size_t(1));
        QVERIFY(before != sheet->cellAt(10, 5).style);
        // Sheets not touched keep their parts byte for byte.
        const auto oldParts = partsOf(bytes), newParts = partsOf(saved);
        for (const char* name : {"xl/worksheets/sheet2.xml", "xl/worksheets/sheet3.xml",
                                 "docProps/app.xml", "_rels/.rels"})
            QCOMPARE(newParts.at(name), oldParts.at(name));
        QVERIFY(newParts.at("xl/worksheets/sheet1.xml") != oldParts.at("xl/worksheets/sheet1.xml"));
    }

    // The spreadsheet is asked to compute again on opening only when a formula may read a
    // changed cell: one on the edited sheet, one naming it or building its reference from
    // text, or any when the workbook defines names. Otherwise it would ask to save on close.
    void recalculation_data() {
        // The edit is in C3 of Sheet1 and the formula in B2, and the formulas here speak of A1,
        // which does not change. "=A1*2" on the edited sheet asks for a calculation all the same:
        // the decision is made by sheet and not by tracing single cells. TEXT is the exception
        // because the engine has computed that formula itself, so its stored result is right.
        QTest::addColumn<int>("formulaSheet");  // 0: no formula
        QTest::addColumn<QString>("formula");
        QTest::addColumn<bool>("names");
        QTest::addColumn<bool>("asked");
        QTest::newRow("no formula anywhere") << 0 << "" << false << false;
        QTest::newRow("a formula the engine computes, still right, on the edited sheet")
            << 1 << "=TEXT(A1,\"0\")" << false << false;
        QTest::newRow("a formula on the edited sheet") << 1 << "=A1*2" << false << true;
        QTest::newRow("a formula elsewhere on its own sheet") << 2 << "=A1*2" << false << false;
        QTest::newRow("a formula elsewhere naming the edited sheet")
            << 2 << "=Sheet1!A1" << false << true;
        QTest::newRow("INDIRECT elsewhere") << 2 << "=INDIRECT(\"A1\")" << false << true;
        QTest::newRow("a defined name, a formula elsewhere") << 2 << "=A1" << true << true;
    }
    void recalculation() {
        QFETCH(int, formulaSheet);
        QFETCH(QString, formula);
        QFETCH(bool, names);
        QFETCH(bool, asked);
        Workbook wb("Book1", 2);
        wb.sheet(1)->setNumber({1, 1, 1, 1}, 1);
        wb.sheet(2)->setNumber({1, 1, 1, 1}, 2);
        if (formulaSheet) wb.sheet(formulaSheet)->setText({2, 2, 2, 2}, formula.toStdString());
        // As the spreadsheet saves a workbook it computed: without the request.
        std::string bytes = xlsx::packageBytes(wb);
        // The request has to be absent from the file that is read, or finding it after the save
        // would prove nothing. The leading space belongs to the text taken out. A file without the
        // request is left as it is, since replaced does nothing then.
        bytes = withParts(bytes, {{"xl/workbook.xml", replaced(partsOf(bytes).at("xl/workbook.xml"),
                                                               " fullCalcOnLoad=\"1\"", "")}});
        if (names) {
            const std::string book = partsOf(bytes).at("xl/workbook.xml");
            bytes = withParts(
                bytes, {{"xl/workbook.xml", replaced(book, "</sheets>",
                                                     "</sheets><definedNames><definedName "
                                                     "name=\"rate\">Sheet2!$A$1</definedName>"
                                                     "</definedNames>")}});
        }
        const auto read = xlsx::readWorkbook(bytes, "book.xlsx");
        read->sheet(1)->setText({3, 3, 3, 3}, "changed");
        const std::string saved = partsOf(xlsx::packageBytes(*read)).at("xl/workbook.xml");
        QCOMPARE(saved.find("fullCalcOnLoad") != std::string::npos, asked);
    }

    // A chart sheet between two worksheets is listed in its place with its kind, and stays
    // there through an edit and a save.
    void sheetsOfOtherKindsListed() {
        const std::string good = xlsx::packageBytes(*featureBook());
        const auto parts = partsOf(good);
        const std::string chart =
            "<chartsheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
            "<sheetViews><sheetView workbookViewId=\"0\"/></sheetViews></chartsheet>";
        // A sheet of another kind is known to a package in four places: its own part, an entry in
        // the workbook's list, a relationship with the id that entry names, and a content type.
        // The entry goes in before Sheet2, so its place is in the middle, and the order of the
        // tabs is what the test follows through the save.
        const std::string withChart = withParts(
            good, {{"xl/chartsheets/sheet1.xml", chart},
                   {"xl/workbook.xml",
                    replaced(parts.at("xl/workbook.xml"), "<sheet name=\"Sheet2\"",
                             "<sheet name=\"グラフ1\" sheetId=\"9\" r:id=\"rId99\"/><sheet "
                             "name=\"Sheet2\"")},
                   {"xl/_rels/workbook.xml.rels",
                    replaced(parts.at("xl/_rels/workbook.xml.rels"), "</Relationships>",
                             "<Relationship Id=\"rId99\" Type=\"http://schemas.openxmlformats.org/"
                             "officeDocument/2006/relationships/chartsheet\" "
                             "Target=\"chartsheets/sheet1.xml\"/></Relationships>")},
                   {"[Content_Types].xml",
                    replaced(parts.at("[Content_Types].xml"), "</Types>",
                             "<Override PartName=\"/xl/chartsheets/sheet1.xml\" "
                             "ContentType=\"application/vnd.openxmlformats-officedocument."
                             "spreadsheetml.chartsheet+xml\"/></Types>")}});
        const auto tabsOf = [](const Workbook& w) {
            QStringList out;
            for (const auto& t : xlsx::sheetTabs(w))
                out << QString::fromStdString(t.name + (t.kind.empty() ? "" : " " + t.kind));
            return out;
        };
        const auto read = xlsx::readWorkbook(withChart, "book.xlsx");
        const QStringList expected{"Sheet1", "グラフ1 chartsheet", "Sheet2"};
        QCOMPARE(tabsOf(*read), expected);
        // The edit makes the save write something new, so that the list of sheets is checked after
        // a real change and not on a package copied part for part.
        read->sheet(2)->setNumber({1, 1, 1, 1}, 5);
        QCOMPARE(tabsOf(*xlsx::readWorkbook(xlsx::packageBytes(*read), "book.xlsx")), expected);
    }

    // The first tab the tab strip shows stays with its sheet through an edit and a sheet
    // added before it, never past the active tab.
    void firstShownTabKept() {
        Workbook wb("Book1", 4);
        // Sheets count from 1 in the model and tabs from 0 in the file, so active sheet 3 is
        // activeTab="2". The firstSheet="1" put in below means that the tab strip begins at the
        // second tab.
        wb.setActiveLoaded(3);
        std::string bytes = xlsx::packageBytes(wb);
        const std::string book = partsOf(bytes).at("xl/workbook.xml");
        bytes = withParts(
            bytes, {{"xl/workbook.xml",
                     replaced(book, "activeTab=\"2\"", "firstSheet=\"1\" activeTab=\"2\"")}});
        const auto read = xlsx::readWorkbook(bytes, "book.xlsx");
        read->sheet(1)->setNumber({1, 1, 1, 1}, 1);
        // Saves the workbook again for each call and cuts out the workbookView element up to its
        // "/>". This keeps the checks from finding the same attribute text elsewhere in the part.
        const auto viewOf = [](const Workbook& w) {
            const std::string part = partsOf(xlsx::packageBytes(w)).at("xl/workbook.xml");
            const auto at = part.find("<workbookView");
            return part.substr(at, part.find("/>", at) - at);
        };
        QVERIFY2(viewOf(*read).find("firstSheet=\"1\"") != std::string::npos,
                 viewOf(*read).c_str());
        // The new sheet takes the place of the active one at index 2 and becomes active itself, so
        // activeTab stays "2" though it now means another sheet. The second tab is before that
        // place and has not moved, so firstSheet stays "1".
        read->addSheetBeforeActive();  // the new sheet at tab 3, active; the first tab stays
        QVERIFY2(viewOf(*read).find("firstSheet=\"1\"") != std::string::npos &&
                     viewOf(*read).find("activeTab=\"2\"") != std::string::npos,
                 viewOf(*read).c_str());
    }

    // The sheet is measured by its workbook's default font and its own format: column
    // widths in that font's digits, the default column and row, and a line placed by its
    // anchor's cells (not by the box its writer measured with another font).
    void sheetGeometryFromTheFile_data() {
        // A default column is its characters times the digit width plus 5 px, rounded up to a
        // multiple of 8: 8 × 7 + 5 = 61 gives 64, a base of 10 gives 75 and so 80, and 8 × 8 + 5 =
        // 69 gives 72. A width in the file is multiplied by the digit: 12.625 × 8 = 101, 12.625 ×
        // 7 = 88.375 and so 88, and the default 9.140625 × 7 is 64.
        QTest::addColumn<QString>("font");
        QTest::addColumn<double>("size");
        QTest::addColumn<QString>("format");  // sheetFormatPr's attributes
        QTest::addColumn<int>("digit");
        QTest::addColumn<int>("column");      // default column, pixels
        QTest::addColumn<double>("row");      // default row, points
        QTest::addColumn<int>("wideColumn");  // <col width="12.625">, pixels
        QTest::newRow("the Japanese default")
            << "ＭＳ Ｐゴシック" << 11.0 << "" << 8 << 72 << 13.5 << 101;
        QTest::newRow("Calibri 11")
            << "Calibri" << 11.0 << R"(defaultRowHeight="15")" << 7 << 64 << 15.0 << 88;
        QTest::newRow("Calibri, a wider base")
            << "Calibri" << 11.0 << R"(baseColWidth="10" defaultRowHeight="15")" << 7 << 80 << 15.0
            << 88;
        QTest::newRow("Arial 10, a default width")
            << "Arial" << 10.0 << R"(defaultColWidth="9.140625" defaultRowHeight="12.75")" << 7
            << 64 << 12.75 << 88;
        QTest::newRow("a font we do not know, no format")
            << "Verdana" << 12.0 << "" << 8 << 72 << 16.5 << 101;
    }
    void sheetGeometryFromTheFile() {
        QFETCH(QString, font);
        QFETCH(double, size);
        QFETCH(QString, format);
        QFETCH(int, digit);
        QFETCH(int, column);
        QFETCH(double, row);
        QFETCH(int, wideColumn);
        Workbook wb("Book1", 1);
        auto s = wb.sheet(1);
        // Twelve characters of 8 px and 5 px of margin are 101 px, and 101 / 8 = 12.625 is the
        // width that goes into the file. The check on width="12.625" below makes sure of it, since
        // the last column of the data depends on that number.
        s->setColumnWidth(2, 2, 12);  // 101 px in the Japanese default: width 12.625
        s->setText(cellRect(20, 20), "x");
        s->addLine(s->columnLeft(3), s->rowTop(10), s->columnLeft(9), s->rowTop(10));
        const std::string base = xlsx::packageBytes(wb);
        auto parts = partsOf(base);
        // Works on the first font name and the first size in the styles, which are those of the
        // default font that the sheet is measured by. The other parts, the drawing among them,
        // stay as written with the Japanese font's measure, and that is what puts the line's box
        // and its anchor at odds.
        std::string styles =
            replaced(parts.at("xl/styles.xml"), "ＭＳ Ｐゴシック", font.toStdString());
        styles = replaced(styles, R"(<sz val="11"/>)",
                          R"(<sz val=")" + QString::number(size).toStdString() + R"("/>)");
        const std::string sheet = replaced(parts.at("xl/worksheets/sheet1.xml"),
                                           R"(<sheetFormatPr defaultRowHeight="13.5"/>)",
                                           "<sheetFormatPr " + format.toStdString() + "/>");
        QVERIFY(sheet.find("width=\"12.625\"") != std::string::npos);
        const auto read = xlsx::readWorkbook(
            withParts(base, {{"xl/styles.xml", styles}, {"xl/worksheets/sheet1.xml", sheet}}),
            "/tmp/font.xlsx");
        const auto& r = *read->sheet(1);
        QCOMPARE(r.metrics().digitPx, digit);
        QCOMPARE(r.columnPixels(1), column);
        QCOMPARE(r.rowHeight(1), row);
        QCOMPARE(r.columnPixels(2), wideColumn);
        // The line from C10 to I10 by its anchor, in this sheet's own measure.
        QCOMPARE(r.shapes().size(), std::size_t(1));
        // The expected positions are taken from the sheet that was read, not from the one that was
        // written. In Calibri the columns are narrower, so C10 lies further left than the box in
        // the file says; the line has to follow the cell.
        const LineShape& line = r.shapes()[0];
        QCOMPARE(line.x1, r.columnLeft(3));
        QCOMPARE(line.x2, r.columnLeft(9));
        QCOMPARE(line.y1, r.rowTop(10));
        // A line drawn now gets a box in the same measure as its anchor: a reader that
        // trusts either finds it on D12.
        read->sheet(1)->addLine(r.columnLeft(4), r.rowTop(12), r.columnLeft(6), r.rowTop(12));
        const std::string drawing =
            partsOf(xlsx::packageBytes(*read)).at("xl/drawings/drawing1.xml");
        // An anchor counts cells from 0, so D12 is column 3 and row 11. The box gives the same
        // corner in EMU from the sheet's edge, 12,700 to a point, and has to be worked out with
        // this sheet's columns and not the default ones.
        const auto emu = [](double points) { return std::to_string(std::llround(points * 12700)); };
        QVERIFY(
            drawing.find("<xdr:from><xdr:col>3</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>11<") !=
            std::string::npos);
        QVERIFY2(drawing.find("<a:off x=\"" + emu(r.columnLeft(4)) + "\" y=\"" + emu(r.rowTop(12)) +
                              "\"/>") != std::string::npos,
                 drawing.c_str());
    }

    // The header drawing's pictures are read for printing, by their section and with their
    // size; the parts stay as read.
    void headerPicturesRead() {
        Workbook wb("Book1", 1);
        const std::string base = xlsx::packageBytes(wb);
        std::string sheet = partsOf(base).at("xl/worksheets/sheet1.xml");
        // The new elements go in right before the closing tag of the sheet. rfind takes the last
        // one in the text. The &amp;G in the header is the code that calls for a picture, and
        // legacyDrawingHF names the relationship under which the drawing with the pictures is
        // found.
        sheet.insert(sheet.rfind("</worksheet>"),
                     R"(<headerFooter><oddHeader>&amp;C&amp;G</oddHeader></headerFooter>)"
                     R"(<legacyDrawingHF r:id="rIdHF"/>)");
        const std::string vml =
            R"(<xml xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office">)"
            "<v:shape id=\"CH\" style=\"position:absolute;margin-left:0;width:96pt;height:0.5in;\n"
            " z-index:1\"><v:imagedata o:relid=\"rId1\" o:title=\"logo\"/></v:shape></xml>";
        const std::string rel =
            "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
        const auto relationships = [&](const std::string& id, const std::string& type,
                                       const std::string& target) {
            return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                   R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                   "<Relationship Id=\"" +
                   id + "\" Type=\"" + rel + type + "\" Target=\"" + target +
                   "\"/></Relationships>";
        };
        const std::string picture = "\x89PNG not really";
        // The picture is reached in three steps, and each one resolves its target from the folder
        // of the part it starts from: the sheet's relationships lead to the VML drawing, the
        // drawing's own lead to the image, and the shape names its image by relid. Break one link
        // and headerPicture has nothing to give.
        const std::string package =
            withParts(base, {{"xl/worksheets/sheet1.xml", sheet},
                             {"xl/worksheets/_rels/sheet1.xml.rels",
                              relationships("rIdHF", "vmlDrawing", "../drawings/vmlDrawing1.vml")},
                             {"xl/drawings/vmlDrawing1.vml", vml},
                             {"xl/drawings/_rels/vmlDrawing1.vml.rels",
                              relationships("rId1", "image", "../media/image1.png")},
                             {"xl/media/image1.png", picture}});
        const auto read = xlsx::readWorkbook(package, "/tmp/header.xlsx");
        const HeaderPicture* centre = read->sheet(1)->headerPicture("CH");
        // The image is a few bytes that are no real picture, so they have to be carried along
        // without being decoded. Sizes come out in points whatever unit the style has: 96pt stays
        // 96, and 0.5in is half of 72, so 36. The style also has a line break in it, which must
        // not stop the reading.
        QVERIFY(centre && centre->image && *centre->image == picture);
        QCOMPARE(centre->width, 96.0);
        QCOMPARE(centre->height, 36.0);
        QVERIFY(!read->sheet(1)->headerPicture("LH"));
        const auto again = partsOf(xlsx::packageBytes(*read));
        QCOMPARE(again.at("xl/drawings/vmlDrawing1.vml"), vml);
        QCOMPARE(again.at("xl/media/image1.png"), picture);
    }

    // What a drawing holds besides lines is read for showing: a picture with its file, a
    // text box with its text and colours, a chart with its title, each where its anchor
    // puts it; the drawing is written back as read.
    void drawnObjectsRead() {
        Workbook wb("Book1", 1);
        auto s = wb.sheet(1);
        s->addLine(0, 0, 10, 10);  // a drawing part to put the others in
        const std::string base = xlsx::packageBytes(wb);
        auto parts = partsOf(base);
        // Anchors count cells from 0: column 1, row 2 is the corner of B3 and column 4, row 8 that
        // of E9. The expected box below therefore runs from columnLeft(2) and rowTop(3) to
        // columnLeft(5) and rowTop(9), numbered from 1 in the model.
        const std::string anchorFrom =
            R"(<xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff>)"
            R"(<xdr:row>2</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>)";
        const std::string anchorTo = R"(<xdr:to><xdr:col>4</xdr:col><xdr:colOff>0</xdr:colOff>)"
                                     R"(<xdr:row>8</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>)";
        // Each object has another kind of anchor. The picture hangs between two cells, so its size
        // follows from them; the text box has one cell and a size of its own; the chart has a
        // position and size in EMU and no cell at all. The line that brought the drawing part into
        // the package is not in this text, so the sheet must end up with no shapes.
        const std::string drawing =
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
            R"(<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" )"
            R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"
            R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" )"
            R"(xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart">)"
            R"(<xdr:twoCellAnchor>)" +
            anchorFrom + anchorTo +
            R"(<xdr:pic><xdr:nvPicPr><xdr:cNvPr id="2" name="Picture 1"/><xdr:cNvPicPr/></xdr:nvPicPr>)"
            R"(<xdr:blipFill><a:blip r:embed="rId1"/></xdr:blipFill><xdr:spPr/></xdr:pic>)"
            R"(<xdr:clientData/></xdr:twoCellAnchor>)"
            R"(<xdr:oneCellAnchor>)" +
            anchorFrom +
            R"(<xdr:ext cx="1270000" cy="635000"/><xdr:sp><xdr:nvSpPr><xdr:cNvPr id="3" name="TextBox 2"/>)"
            R"(<xdr:cNvSpPr txBox="1"/></xdr:nvSpPr><xdr:spPr><a:solidFill><a:schemeClr val="lt1"/></a:solidFill>)"
            R"(<a:ln><a:solidFill><a:schemeClr val="lt1"><a:shade val="50000"/></a:schemeClr></a:solidFill></a:ln>)"
            R"(</xdr:spPr><xdr:txBody><a:bodyPr/><a:p><a:r><a:t>工程</a:t></a:r></a:p><a:p><a:r><a:t>会議</a:t></a:r></a:p>)"
            R"(</xdr:txBody></xdr:sp><xdr:clientData/></xdr:oneCellAnchor>)"
            R"(<xdr:absoluteAnchor><xdr:pos x="127000" y="254000"/><xdr:ext cx="2540000" cy="1270000"/>)"
            R"(<xdr:graphicFrame><xdr:nvGraphicFramePr><xdr:cNvPr id="4" name="Chart 3"/><xdr:cNvGraphicFramePr/>)"
            R"(</xdr:nvGraphicFramePr><xdr:xfrm/><a:graphic><a:graphicData><c:chart r:id="rId2"/></a:graphicData>)"
            R"(</a:graphic></xdr:graphicFrame><xdr:clientData/></xdr:absoluteAnchor></xdr:wsDr>)";
        const std::string rels =
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
            R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
            R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="../media/image1.png"/>)"
            R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart" Target="../charts/chart1.xml"/>)"
            R"(</Relationships>)";
        const std::string chart =
            R"(<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" )"
            R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><c:chart><c:title><c:tx><c:rich>)"
            R"(<a:p><a:r><a:t>出来高</a:t></a:r></a:p></c:rich></c:tx></c:title></c:chart></c:chartSpace>)";
        const std::string picture = "\x89PNG not really";
        const std::string package = withParts(base, {{"xl/drawings/drawing1.xml", drawing},
                                                     {"xl/drawings/_rels/drawing1.xml.rels", rels},
                                                     {"xl/media/image1.png", picture},
                                                     {"xl/charts/chart1.xml", chart}});
        const auto read = xlsx::readWorkbook(package, "/tmp/drawn.xlsx");
        const Worksheet& r = *read->sheet(1);
        QCOMPARE(r.shapes().size(), std::size_t(0));
        const auto& drawn = r.drawnObjects();
        QCOMPARE(drawn.size(), std::size_t(3));
        QCOMPARE(drawn[0].kind, DrawnObject::Kind::Picture);
        QVERIFY(drawn[0].picture && *drawn[0].picture == picture);
        QCOMPARE(drawn[0].left, r.columnLeft(2));
        QCOMPARE(drawn[0].top, r.rowTop(3));
        QCOMPARE(drawn[0].width, r.columnLeft(5) - r.columnLeft(2));
        QCOMPARE(drawn[0].height, r.rowTop(9) - r.rowTop(3));
        QCOMPARE(drawn[1].kind, DrawnObject::Kind::Shape);
        // Paragraphs are joined with a line feed. The width is 1,270,000 / 12,700 = 100 pt. The
        // fill is the theme's light colour, white, and the outline is the same colour shaded to 50
        // %, which takes 255 down to 128, or 0x80, in each channel. The chart further down lies at
        // 127,000 / 12,700 = 10 and 254,000 / 12,700 = 20.
        QCOMPARE(drawn[1].text, std::string("工程\n会議"));
        QCOMPARE(drawn[1].width, 100.0);
        QCOMPARE(drawn[1].fill, std::optional<std::uint32_t>(0xFFFFFF));
        QCOMPARE(drawn[1].line, std::optional<std::uint32_t>(0x808080));
        QCOMPARE(drawn[2].kind, DrawnObject::Kind::Chart);
        QCOMPARE(drawn[2].text, std::string("出来高"));
        QCOMPARE(drawn[2].left, 10.0);
        QCOMPARE(drawn[2].top, 20.0);
        // Saved, the drawing and its parts are as they were.
        const auto again = partsOf(xlsx::packageBytes(*read));
        QCOMPARE(again.at("xl/drawings/drawing1.xml"), drawing);
        QCOMPARE(again.at("xl/media/image1.png"), picture);
    }

    // What only printing reads: headers and footers, column breaks, grid lines, the first
    // page number, the page order, and the print area and titles among the workbook's names
    // (one for a sheet that is not there, or a range that is not one, is passed over).
    void printSettingsRead() {
        Workbook wb("Book1", 2);
        wb.sheet(2)->setText(cellRect(1, 1), "x");
        const std::string base = xlsx::packageBytes(wb);
        auto parts = partsOf(base);
        std::string sheet = parts.at("xl/worksheets/sheet2.xml");
        // The settings are put at the very end of the sheet, which is not where the schema has
        // them. The reader finds them by name, wherever they stand among the sheet's children. Of
        // the two column breaks, the second lies past the last column, 16,384, and has to be
        // dropped.
        sheet = replaced(
            sheet, "</worksheet>",
            R"(<printOptions gridLines="1"/><headerFooter differentFirst="1">)"
            R"(<oddHeader>&amp;C&amp;A</oddHeader><oddFooter>&amp;P</oddFooter>)"
            R"(<firstFooter>表紙</firstFooter></headerFooter><colBreaks count="1">)"
            R"(<brk id="3" max="1048575" man="1"/><brk id="99999" man="1"/></colBreaks></worksheet>)");
        QVERIFY(sheet.find("<pageSetup ") != std::string::npos);
        sheet = replaced(sheet, "<pageSetup ",
                         R"(<pageSetup pageOrder="overThenDown" useFirstPageNumber="1" )"
                         R"(firstPageNumber="5" )");
        // localSheetId counts from 0, so 1 is the second sheet, and it alone decides where a name
        // belongs: the quoted sheet name in the text is not that of any sheet here. The comma
        // inside the quotes must not be taken for the one that separates the title columns from
        // the title rows.
        std::string book = replaced(
            parts.at("xl/workbook.xml"), "</sheets>",
            R"(</sheets><definedNames><definedName name="_xlnm.Print_Area" localSheetId="1">)"
            R"('工程, 表'!$B$2:$H$20</definedName><definedName name="_xlnm.Print_Titles" )"
            R"(localSheetId="1">'工程, 表'!$A:$A,'工程, 表'!$1:$2</definedName>)"
            R"(<definedName name="_xlnm.Print_Area" localSheetId="0">Sheet1!#REF!</definedName>)"
            R"(<definedName name="_xlnm.Print_Area" localSheetId="7">Sheet8!$A$1</definedName>)"
            R"(</definedNames>)");
        const auto read = xlsx::readWorkbook(
            withParts(base, {{"xl/worksheets/sheet2.xml", sheet}, {"xl/workbook.xml", book}}),
            "/tmp/print.xlsx");
        const PrintSettings& none = read->sheet(1)->printSettings();
        // Sheet 1 does have a print area in the file, but its text is #REF!, which is no range. It
        // is passed over, and the sheet prints as if it had none; the one for sheet index 7 has no
        // sheet to go to.
        QVERIFY(!none.area && !none.titleRows && none.header.empty());
        const PrintSettings& p = read->sheet(2)->printSettings();
        QCOMPARE(p.header, std::string("&C&A"));
        QCOMPARE(p.footer, std::string("&P"));
        QVERIFY(p.differentFirst);
        QCOMPARE(p.firstFooter, std::string("表紙"));
        // A break with id 3 comes after the third column, and the model names the column that
        // starts the next page, so 4. $A:$A then gives columns 1 to 1 and $1:$2 rows 1 to 2, both
        // ends included.
        QCOMPARE(p.columnBreaks, std::set<int>{4});
        QVERIFY(p.gridLines);
        QCOMPARE(p.firstPageNumber, 5);
        QVERIFY(p.acrossThenDown);
        QCOMPARE(p.area, std::optional<CellRect>(parseRangeRef("B2:H20")));
        QCOMPARE(p.titleColumns, (std::optional<std::pair<int, int>>(std::pair(1, 1))));
        QCOMPARE(p.titleRows, (std::optional<std::pair<int, int>>(std::pair(1, 2))));
    }

    // A cell format's look as the file gives it: exact colours (RGB, indexed, the theme's
    // with their tint), bold, italic, underline, wrapping, rotation and indent.
    void formatLooksRead() {
        const std::string styles =
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
            R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><fonts count="4">)"
            R"(<font><sz val="11"/><name val="Calibri"/></font><font><b/><sz val="14"/><name val="Calibri"/></font>)"
            R"(<font><i/><u/><sz val="11"/><color rgb="FFFF0000"/><name val="Calibri"/></font>)"
            R"(<font><sz val="11"/><color theme="5" tint="-0.249977111117893"/><name val="Calibri"/></font></fonts>)"
            R"(<fills count="5"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill>)"
            R"(<fill><patternFill patternType="solid"><fgColor theme="4" tint="0.59999389629810485"/></patternFill></fill>)"
            R"(<fill><patternFill patternType="solid"><fgColor rgb="FFFFC000"/></patternFill></fill>)"
            R"(<fill><patternFill patternType="solid"><fgColor indexed="10"/></patternFill></fill></fills>)"
            R"(<borders count="1"><border/></borders><cellXfs count="7"><xf fontId="0" fillId="0" borderId="0"/>)"
            R"(<xf fontId="1" fillId="0" borderId="0"/><xf fontId="2" fillId="0" borderId="0"/>)"
            R"(<xf fontId="0" fillId="2" borderId="0"/><xf fontId="3" fillId="3" borderId="0"/>)"
            R"(<xf fontId="0" fillId="4" borderId="0"><alignment wrapText="1" textRotation="255" indent="2"/></xf>)"
            R"(<xf fontId="0" fillId="0" borderId="0"><alignment textRotation="90"/></xf></cellXfs></styleSheet>)";
        const std::string theme =
            R"(<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><a:themeElements>)"
            R"(<a:clrScheme name="x"><a:dk1><a:sysClr val="windowText" lastClr="000000"/></a:dk1>)"
            R"(<a:lt1><a:sysClr val="window" lastClr="FFFFFF"/></a:lt1><a:dk2><a:srgbClr val="44546A"/></a:dk2>)"
            R"(<a:lt2><a:srgbClr val="E7E6E6"/></a:lt2><a:accent1><a:srgbClr val="4472C4"/></a:accent1>)"
            R"(<a:accent2><a:srgbClr val="ED7D31"/></a:accent2></a:clrScheme></a:themeElements></a:theme>)";
        std::string sheetData;
        // Row i gets a cell with format i, so look(row) below is the look of the cellXfs entry
        // with that number; entry 0 is the default and no cell uses it. Row 4, for instance, has
        // font 3 and fill 3: a theme colour for the text and FFC000 behind it.
        for (int i = 1; i <= 6; ++i)
            sheetData += "<row r=\"" + std::to_string(i) + "\"><c r=\"A" + std::to_string(i) +
                         "\" s=\"" + std::to_string(i) +
                         "\" t=\"inlineStr\"><is><t>x</t></is></c></row>";
        const std::string base = packageWithSheet(sheetData);
        auto parts = partsOf(base);
        const std::string themeType =
            "http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme";
        const std::string rels =
            replaced(parts.at("xl/_rels/workbook.xml.rels"), "</Relationships>",
                     "<Relationship Id=\"rIdTheme\" Type=\"" + themeType +
                         "\" Target=\"theme/theme1.xml\"/></Relationships>");
        const auto read =
            xlsx::readWorkbook(withParts(base, {{"xl/styles.xml", styles},
                                                {"xl/theme/theme1.xml", theme},
                                                {"xl/_rels/workbook.xml.rels", rels}}),
                               "/tmp/looks.xlsx");
        const Worksheet& s = *read->sheet(1);
        const auto look = [&](int row) { return s.styles().look(s.styleAt(row, 1)); };
        // A tinted colour is the result of a calculation that can be rounded in more than one way,
        // so each channel may be off by 1. Accent 1 made 60 % lighter has a green of 114 × 0.4 +
        // 255 × 0.6 = 198.6, and both 198, which is C6, and 199 pass. Colours given outright are
        // compared exactly.
        const auto near = [](std::optional<std::uint32_t> got, std::uint32_t want) {
            if (!got) return false;
            for (int shift : {16, 8, 0})
                if (std::abs(static_cast<int>(*got >> shift & 0xFF) -
                             static_cast<int>(want >> shift & 0xFF)) > 1)
                    return false;
            return true;
        };
        QVERIFY(look(1) && look(1)->bold && !look(1)->italic);
        QVERIFY(look(2)->italic && look(2)->underline);
        QCOMPARE(look(2)->fontRgb, std::optional<std::uint32_t>(0xFF0000));
        QVERIFY2(near(look(3)->fillRgb, 0xB4C6E7), "accent 1, lighter 60 %");
        QCOMPARE(look(4)->fillRgb, std::optional<std::uint32_t>(0xFFC000));
        QVERIFY2(near(look(4)->fontRgb, 0xC65911), "accent 2, darker 25 %");
        QCOMPARE(look(5)->fillRgb, std::optional<std::uint32_t>(0xFF0000));  // indexed 10
        QVERIFY(look(5)->wrap);
        QCOMPARE(look(5)->rotation, 255);
        QCOMPARE(look(5)->indent, 2);
        QCOMPARE(look(6)->rotation, 90);
        QVERIFY(!look(6)->fillRgb);
    }

    // An anchor's offset past its cell's edge (a program with wider columns saved it:
    // the previous column and its own width) stays at that edge, where the line was drawn.
    void anchorOffsetsStayInTheirCells() {
        Workbook wb("Book1", 1);
        auto s = wb.sheet(1);
        s->addLine(s->columnLeft(2), s->rowTop(3), s->columnLeft(5), s->rowTop(7));
        auto parts = partsOf(xlsx::packageBytes(wb));
        std::string drawing = parts.at("xl/drawings/drawing1.xml");
        const std::string to =
            "<xdr:to><xdr:col>4</xdr:col><xdr:colOff>0</xdr:colOff>"
            "<xdr:row>6</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>";
        // The text of the line's end has to be in the drawing as the test spells it, or the next
        // statement would change nothing and the test would pass on the anchor as first written.
        QVERIFY(drawing.find(to) != std::string::npos);
        drawing = replaced(drawing, to,
                           "<xdr:to><xdr:col>3</xdr:col><xdr:colOff>5000000</xdr:colOff>"
                           "<xdr:row>5</xdr:row><xdr:rowOff>5000000</xdr:rowOff></xdr:to>");
        // 5,000,000 EMU are some 394 pt, far more than a column of 54 pt or a row of 13.5 pt. Held
        // at the far edge of column index 3 and row index 5, the end lands on columnLeft(5) and
        // rowTop(7), the point at which the line was drawn. Carried past the edge it would lie
        // several columns further on.
        const auto read = xlsx::readWorkbook(
            withParts(xlsx::packageBytes(wb), {{"xl/drawings/drawing1.xml", drawing}}),
            "/tmp/offsets.xlsx");
        const auto& line = read->sheet(1)->shapes().at(0);
        QCOMPARE(line.x2, s->columnLeft(5));
        QCOMPARE(line.y2, s->rowTop(7));
    }

    // A fill saved as an RGB colour the palette holds reads as that palette colour (the
    // first of a colour it holds twice); any other colour as none of the palette's.
    void paletteColoursSavedAsRgb() {
        const std::string styles =
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
            R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
            R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts><fills count="6">)"
            R"(<fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill>)"
            R"(<fill><patternFill patternType="solid"><fgColor rgb="FFFFFF00"/></patternFill></fill>)"
            R"(<fill><patternFill patternType="solid"><fgColor rgb="ffccffff"/></patternFill></fill>)"
            R"(<fill><patternFill patternType="solid"><fgColor rgb="FF123456"/></patternFill></fill>)"
            R"(<fill><patternFill patternType="solid"><fgColor theme="4"/></patternFill></fill></fills>)"
            R"(<borders count="1"><border/></borders><cellXfs count="5"><xf fontId="0" fillId="0" borderId="0"/>)"
            R"(<xf fontId="0" fillId="2" borderId="0"/><xf fontId="0" fillId="3" borderId="0"/>)"
            R"(<xf fontId="0" fillId="4" borderId="0"/><xf fontId="0" fillId="5" borderId="0"/></cellXfs></styleSheet>)";
        std::string sheetData;
        // The cells have a format and no value, one to a row, with format i in row i. Format 2
        // leads to the fill ffccffff, written in small letters, which has to match all the same
        // and gives 20, the lower of the two places where the palette holds it.
        for (int i = 1; i <= 4; ++i)
            sheetData += "<row r=\"" + std::to_string(i) + "\"><c r=\"A" + std::to_string(i) +
                         "\" s=\"" + std::to_string(i) + "\"/></row>";
        const auto read = xlsx::readWorkbook(
            withParts(packageWithSheet(sheetData), {{"xl/styles.xml", styles}}), "/tmp/rgb.xlsx");
        const Worksheet& s = *read->sheet(1);
        QCOMPARE(s.styleAt(1, 1).fillColor, std::int16_t{6});
        QCOMPARE(s.styleAt(2, 1).fillColor, std::int16_t{20});
        QCOMPARE(s.styleAt(3, 1).fillColor, std::int16_t{0});
        QCOMPARE(s.styleAt(4, 1).fillColor, std::int16_t{0});
    }

    // Custom XML data read wherever its relationship stands (a resave elsewhere moved it
    // to the package's own, with a target written for the workbook's folder): kept as read
    // by a save, and taken out whole, relationship included, once deleted.
    void customXmlWhereverItsRelationshipStands() {
        Workbook wb("Book1", 1);
        wb.addCustomXml(R"(<bars xmlns="urn:tarvelo:bars:1"/>)");
        auto parts = partsOf(xlsx::packageBytes(wb));
        const std::string bookRels = parts.at("xl/_rels/workbook.xml.rels");
        // Cuts out the one relationship element by its id, to the end of its "/>". It is put
        // unchanged into the package's own relationships and taken out of the workbook's. Its
        // target was written from the workbook's folder, so taken literally from the package root
        // it leads somewhere else, and the reader has to find the part in spite of this.
        const auto at = bookRels.find("<Relationship Id=\"rIdCustomXml1\"");
        QVERIFY(at != std::string::npos);
        const auto end = bookRels.find("/>", at) + 2;
        const std::string moved = bookRels.substr(at, end - at);
        std::string rootRels = parts.at("_rels/.rels");
        rootRels.insert(rootRels.find("</Relationships>"), moved);
        const std::string package =
            withParts(xlsx::packageBytes(wb),
                      {{"xl/_rels/workbook.xml.rels", std::string(bookRels).erase(at, end - at)},
                       {"_rels/.rels", rootRels}});

        auto read = xlsx::readWorkbook(package, "/tmp/moved.xlsx");
        QCOMPARE(read->customXml().size(), std::size_t{1});
        QCOMPARE(read->customXml()[0].xml, std::string(R"(<bars xmlns="urn:tarvelo:bars:1"/>)"));
        // The edit is to another part of the workbook. It makes the save a real one, and the
        // custom data still has to come out as it was read.
        read->sheet(1)->setText(cellRect(1, 1), "x");
        QCOMPARE(partsOf(xlsx::packageBytes(*read)).at("customXml/item1.xml"),
                 read->customXml()[0].xml);

        read->removeCustomXml(read->customXml()[0].id);
        const auto after = partsOf(xlsx::packageBytes(*read));
        // Goes through every part of the saved package and not just the one with the relationship.
        // Neither the data nor its properties part may be left, nor a mention of them in
        // relationships or content types, because a reference to a part that is gone would make
        // the package inconsistent.
        for (const auto& [name, content] : after) {
            QVERIFY2(!name.starts_with("customXml/"), name.c_str());
            QVERIFY2(content.find("customXml/item1") == std::string::npos, name.c_str());
            QVERIFY2(content.find("itemProps1") == std::string::npos, name.c_str());
        }
        QVERIFY(
            xlsx::readWorkbook(xlsx::packageBytes(*read), "/tmp/moved.xlsx")->customXml().empty());
    }

    // Rich text keeps its runs' fonts for showing, from the shared strings and inline; an
    // edit drops them with the value, and undoing the edit brings both back.
    void richTextRead() {
        const std::string sst =
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
            R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2">)"
            R"(<si><t>plain</t></si>)"
            R"(<si><r><t>幹線</t></r><r><rPr><b/><sz val="14"/><color rgb="FFFF0000"/>)"
            R"(<rFont val="ＭＳ 明朝"/></rPr><t xml:space="preserve"> 工事</t></r>)"
            R"(<r><rPr><i val="0"/><u/><color theme="1"/></rPr><t>済</t></r>)"
            R"(<rPh sb="0" eb="2"><t>カンセン</t></rPh></si></sst>)";
        const std::string base = packageWithSheet(
            R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>)"
            R"(<c r="C1" t="inlineStr"><is><t>前</t><r><rPr><strike/></rPr><t>後</t></r></is></c>)"
            R"(<c r="D1" t="inlineStr"><is><t>only</t></is></c></row>)",
            1);
        const auto read =
            xlsx::readWorkbook(withParts(base, {{"xl/sharedStrings.xml", sst}}), "/tmp/rich.xlsx");
        Worksheet& s = *read->sheet(1);
        QVERIFY(!s.richText(1, 1));
        QVERIFY(!s.richText(1, 4));
        // The value is the text of the runs put together. The reading カンセン in rPh is a
        // pronunciation aid and does not belong to it. Plain strings have no runs at all: richText
        // gives null for them, not a list of one.
        QCOMPARE(s.value(1, 2).text, std::string("幹線 工事済"));
        const RichText* runs = s.richText(1, 2);
        QVERIFY(runs);
        QCOMPARE(runs->size(), std::size_t{3});
        const TextRun &first = (*runs)[0], &second = (*runs)[1], &third = (*runs)[2];
        QCOMPARE(first.text, std::string("幹線"));
        // A run without rPr says nothing about its font, so its fields are unset and the cell's
        // own font holds. That is different from a setting that is switched off: the third run has
        // i val="0", which must come back as false and not as unset.
        QVERIFY(!first.bold && !first.size && !first.rgb && !first.fontName);
        QCOMPARE(second.text, std::string(" 工事"));
        QCOMPARE(second.bold, std::optional<bool>(true));
        QCOMPARE(second.size, std::optional<double>(14));
        QCOMPARE(second.rgb, std::optional<std::uint32_t>(0xFF0000));
        QCOMPARE(second.fontName, std::optional<std::string>("ＭＳ 明朝"));
        QCOMPARE(third.italic, std::optional<bool>(false));
        QCOMPARE(third.underline, std::optional<bool>(true));
        QVERIFY2(third.rgb.has_value(), "a theme colour");
        const RichText* inlineRuns = s.richText(1, 3);
        QVERIFY(inlineRuns);
        QCOMPARE(inlineRuns->size(), std::size_t{2});
        QCOMPARE(inlineRuns->front().text, std::string("前"));
        QCOMPARE(inlineRuns->back().strike, std::optional<bool>(true));

        // A Cell carries its runs along with the value, which lets restoreCell undo the edit
        // completely. If the runs were looked up by position, setText would have lost them and the
        // cell would come back as plain text.
        const Cell before = s.cellAt(1, 2);
        s.setText(cellRect(1, 2), "幹線工事");
        QVERIFY(!s.richText(1, 2));
        s.restoreCell(1, 2, before);
        QVERIFY(s.richText(1, 2));

        // A new string is added after those read, which keep their runs and readings.
        s.setText(cellRect(2, 1), "新しい文字列");
        const auto saved = xlsx::readWorkbook(xlsx::packageBytes(*read), "/tmp/rich2.xlsx");
        const Worksheet& again = *saved->sheet(1);
        QCOMPARE(again.value(2, 1).text, std::string("新しい文字列"));
        QCOMPARE(again.value(1, 2).text, std::string("幹線 工事済"));
        QVERIFY(again.richText(1, 2));
        QCOMPARE(again.richText(1, 2)->size(), std::size_t{3});
        const std::string part = partsOf(xlsx::packageBytes(*read)).at("xl/sharedStrings.xml");
        QVERIFY(part.find("<rPh sb=\"0\" eb=\"2\"><t>カンセン</t></rPh>") != std::string::npos);
        // Two strings were read and one was added, so there are three. The text that B1 held for a
        // while is not among them, because the edit was undone before the save and no cell holds
        // it now. The inline strings in C1 and D1 are not in the table either.
        QVERIFY(part.find("uniqueCount=\"3\"") != std::string::npos);
    }

    // Conditional formats are read for showing (their looks among the styles' dxfs); one
    // over a range that is no range, or of a kind not shown, is passed over.
    void conditionalFormatsRead() {
        // packageWithSheet wraps its argument in sheetData, so the text closes that element
        // itself, puts the conditional formats after it and opens a second, empty one to match the
        // closing tag that follows. The rows are those of the first.
        const std::string base = packageWithSheet(
            R"(<row r="1"><c r="A1"><v>7</v></c></row>)"
            R"(</sheetData><conditionalFormatting sqref="A1:A10 C3"><cfRule type="cellIs" dxfId="0" )"
            R"(priority="2" operator="between" stopIfTrue="1"><formula>5</formula><formula>8</formula>)"
            R"(</cfRule><cfRule type="colorScale" priority="1"><colorScale><cfvo type="min"/>)"
            R"(<cfvo type="percentile" val="50"/><cfvo type="max"/><color rgb="FFF8696B"/>)"
            R"(<color rgb="FFFFEB84"/><color rgb="FF63BE7B"/></colorScale></cfRule></conditionalFormatting>)"
            R"(<conditionalFormatting sqref="#REF!"><cfRule type="expression" priority="3">)"
            R"(<formula>A1&gt;1</formula></cfRule></conditionalFormatting><sheetData>)");
        auto parts = partsOf(base);
        // The empty dxfs element has to be there in this form for the next replacement to take
        // hold; without it the rule's dxfId="0" would point to nothing.
        QVERIFY(parts.at("xl/styles.xml").find(R"(<dxfs count="0"/>)") != std::string::npos);
        const std::string styles = replaced(
            parts.at("xl/styles.xml"), R"(<dxfs count="0"/>)",
            R"(<dxfs count="1"><dxf><font><b/><color rgb="FF9C0006"/></font><fill><patternFill>)"
            R"(<bgColor rgb="FFFFC7CE"/></patternFill></fill></dxf></dxfs>)");
        const auto read = xlsx::readWorkbook(withParts(base, {{"xl/styles.xml", styles}}),
                                             "/tmp/conditional.xlsx");
        const Worksheet& sheet = *read->sheet(1);
        QCOMPARE(sheet.conditionalFormats().size(), std::size_t(1));
        const ConditionalFormat& f = sheet.conditionalFormats()[0];
        QCOMPARE(f.ranges, (std::vector<CellRect>{parseRangeRef("A1:A10"), parseRangeRef("C3")}));
        // The rules stay in the order of the file, not of their priority: the cellIs rule has
        // priority 2 and still comes before the colour scale with priority 1. The second
        // conditionalFormatting is missing from the count because its range is #REF!.
        QCOMPARE(f.rules.size(), std::size_t(2));
        QCOMPARE(f.rules[0].kind, ConditionalRule::Kind::CellIs);
        QCOMPARE(f.rules[0].op, std::string("between"));
        QCOMPARE(f.rules[0].values, (std::vector<std::string>{"5", "8"}));
        QVERIFY(f.rules[0].stopIfTrue);
        QCOMPARE(f.rules[1].kind, ConditionalRule::Kind::ColourScale);
        QCOMPARE(f.rules[1].stops.size(), std::size_t(3));
        QCOMPARE(f.rules[1].stops[1].type, std::string("percentile"));
        QCOMPARE(f.rules[1].stops[1].value, 50.0);
        QCOMPARE(f.rules[1].stops[2].rgb, std::uint32_t(0x63BE7B));
        const DifferentialLook* d = sheet.styles().differential(f.rules[0].differential);
        QVERIFY(d);
        QCOMPARE(d->fillRgb, std::optional<std::uint32_t>(0xFFC7CE));
        QCOMPARE(d->fontRgb, std::optional<std::uint32_t>(0x9C0006));
        QCOMPARE(d->bold, std::optional<bool>(true));
        // Saved again, the sheet keeps its formats as read.
        QVERIFY(partsOf(xlsx::packageBytes(*read))
                    .at("xl/worksheets/sheet1.xml")
                    .find("<formula>A1&gt;1</formula>") != std::string::npos);
    }

    // B1 holds the text of a shared formula for B1:B3, and B2 and B3 refer to it by its index
    // alone. The test changes one cell after another in a set order: first one outside the group,
    // then the one that holds the formula, then the error in C2. Each save includes the changes
    // before it, so the steps cannot be moved about.
    void cellsBeyondTheModelSurvive() {
        // Shared strings 0..2 are plain; the sheet adds a shared formula, an error, an
        // inline rich string and a cell the spreadsheet marked with metadata.
        const std::string package = packageWithSheet(
            "<row r=\"1\"><c r=\"A1\"><v>2</v></c><c r=\"B1\"><f t=\"shared\" ref=\"B1:B3\" "
            "si=\"0\">A1*$A$1+1</f><v>5</v></c></row>"
            "<row r=\"2\"><c r=\"A2\"><v>3</v></c><c r=\"B2\"><f t=\"shared\" "
            "si=\"0\"/><v>7</v></c><c r=\"C2\" t=\"e\"><v>#N/A</v></c></row>"
            "<row r=\"3\" s=\"0\" customFormat=\"1\" ht=\"30\" customHeight=\"1\"><c "
            "r=\"A3\"><v>4</v></c><c r=\"B3\"><f t=\"shared\" si=\"0\"/><v>9</v></c>"
            "<c r=\"C3\" t=\"inlineStr\"><is><r><rPr><b/></rPr><t>太字</t></r><r><t> "
            "plain</t></r></is></c>"
            "<c r=\"D3\" cm=\"1\"><f t=\"array\" ref=\"D3\">SUM(A1:A3)</f><v>9</v></c></row>",
            3);
        auto wb = xlsx::readWorkbook(package, "kept.xlsx");
        auto s = wb->sheet(1);
        // The followers' formulas are worked out from the first cell's by moving its references:
        // A1 becomes A2 one row down, while $A$1 stays. Asking for them must not turn them into
        // formulas of their own, as the check on B2's XML after the next edit shows.
        QCOMPARE(s->formula(2, 2), std::string("=A2*$A$1+1"));
        QCOMPARE(s->formula(3, 2), std::string("=A3*$A$1+1"));
        QCOMPARE(s->displayText(2, 3), std::string("#N/A"));
        QCOMPARE(s->displayText(3, 3), std::string("太字 plain"));
        QCOMPARE(s->rowHeight(3), 30.0);

        // Another cell changes: the followers are written back as the file had them (kept
        // as the formula's index alone, not as a copy of their XML).
        s->setNumber({4, 1, 4, 1}, 8);
        const auto unchanged = partsOf(xlsx::packageBytes(*wb)).at("xl/worksheets/sheet1.xml");
        QVERIFY(unchanged.find("<c r=\"B2\"><f t=\"shared\" si=\"0\"/><v>7</v></c>") !=
                std::string::npos);
        QVERIFY(unchanged.find("<c r=\"B3\"><f t=\"shared\" si=\"0\"/><v>9</v></c>") !=
                std::string::npos);

        // The first cell of the shared formula changes: its followers keep their formulas.
        s->setNumber({1, 2, 1, 2}, 1);
        // With B1 a plain number, nothing in the sheet carries the text of the shared formula any
        // more. Followers written with si="0" would refer to nothing, so each has to get its
        // formula in full and the index must be gone from the part. The cells that had nothing to
        // do with it keep what they were read with.
        const auto sheetXml = partsOf(xlsx::packageBytes(*wb)).at("xl/worksheets/sheet1.xml");
        QVERIFY(sheetXml.find("<f>A2*$A$1+1</f>") != std::string::npos);
        QVERIFY(sheetXml.find("si=\"0\"") == std::string::npos);
        QVERIFY(sheetXml.find("<c r=\"C2\" t=\"e\"><v>#N/A</v></c>") != std::string::npos);
        QVERIFY(sheetXml.find("<b/></rPr><t>太字</t>") != std::string::npos);
        QVERIFY(sheetXml.find("<c r=\"D3\" cm=\"1\"><f t=\"array\" ref=\"D3\">") !=
                std::string::npos);
        QVERIFY(sheetXml.find("customFormat=\"1\"") != std::string::npos);
        // A new value replaces what was kept.
        s->setText({2, 3, 2, 3}, "ok");
        QVERIFY(partsOf(xlsx::packageBytes(*wb)).at("xl/worksheets/sheet1.xml").find("#N/A") ==
                std::string::npos);
    }

    // A large sheet's rows are parsed a piece at a time where they lie in the part: the
    // pieces end only between rows, whatever markup comments, CDATA and attribute values
    // hold, and the sheet reads and writes back as the part parsed whole does.
    void rowsReadInPieces_data() {
        QTest::addColumn<QString>("prefix");   // the main namespace's prefix, if any
        QTest::addColumn<QString>("odd");      // markup put into every 97th row
        QTest::addColumn<QString>("refusal");  // "" when the part reads
        QTest::addColumn<QString>("after");    // markup after sheetData
        QTest::newRow("plain rows") << ""
                                    << ""
                                    << ""
                                    << "";
        QTest::newRow("prefixed elements") << "x:"
                                           << ""
                                           << ""
                                           << "";
        QTest::newRow("markup in comments, CDATA and attributes")
            << ""
            << "<!-- </sheetData></row><row> --><c r=\"Z{r}\" t=\"inlineStr\" "
               "a=\"x>/y &amp;\" b='</row>'><is><t><![CDATA[</row><row r=\"1\"> & <]]></t></is>"
               "</c><?pi </sheetData>?>"
            << ""
            << "";
        QTest::newRow("a broken row far into the sheet") << ""
                                                         << "<c r=\"Z{r}\"><v>1</v></x>"
                                                         << "XML が壊れています"
                                                         << "";
        // Not allowed by the format, but read alike: only the first one's rows, both kept
        // empty.
        QTest::newRow("a second sheetData")
            << ""
            << ""
            << ""
            << "<sheetData><row r=\"1\"><c r=\"A1\"><v>9</v></c></row></sheetData>";
    }
    void rowsReadInPieces() {
        QFETCH(QString, prefix);
        QFETCH(QString, odd);
        QFETCH(QString, refusal);
        QFETCH(QString, after);
        const std::string x = prefix.toStdString();
        std::string rows;
        for (int r = 1; r <= 6000; ++r) {
            rows += "<" + x + "row r=\"" + std::to_string(r) + "\">";
            for (int c = 0; c < 3; ++c)
                rows += "<" + x + "c r=\"" + cellName(r, c + 1) + "\" t=\"inlineStr\"><" + x +
                        "is><" + x + "t>工程 " + std::to_string(r * 3 + c) + "</" + x + "t></" + x +
                        "is></" + x + "c><" + x + "c r=\"" + cellName(r, c + 5) + "\"><" + x +
                        "v>" + std::to_string(r + c) + ".5</" + x + "v></" + x + "c>";
            // Of the rows past 3,000, the first that divides by 97 is 3,007 = 31 × 97, and it is
            // the one looked at in the end. The odd markup therefore comes well after the first
            // piece. replaced puts the row number in for the one {r} that the markup has.
            if (r % 97 == 0 && r > 3000)
                rows += replaced(odd.toStdString(), "{r}", std::to_string(r));
            rows += "</" + x + "row>";
        }
        // The prefix comes with its colon, as in "x:", so the declaration takes its first
        // character alone: xmlns:x. Without a prefix the main namespace is the default one and the
        // declaration is plain xmlns.
        const std::string ns = x.empty() ? "xmlns" : "xmlns:" + x.substr(0, 1);
        std::string part = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + x + "worksheet " + ns +
                           "=\"" + xlsx::ns::kMain + "\"><" + x + "sheetViews><" + x +
                           "sheetView tabSelected=\"1\"/></" + x + "sheetViews><" + x + "cols><" +
                           x + "col min=\"1\" max=\"2\" width=\"20\"/></" + x + "cols><" + x +
                           "sheetData>" + rows + "</" + x + "sheetData>" + after.toStdString() +
                           "<" + x + "mergeCells><" + x + "mergeCell ref=\"A1:B2\"/></" + x +
                           "mergeCells></" + x + "worksheet>";
        // A piece is 256 KB here, so the part must be larger than 786,432 bytes. Otherwise there
        // would be hardly a seam between two pieces, and the three ways of reading would have
        // little to differ in.
        QVERIFY(part.size() > 3 * (256 << 10));  // several pieces

        const std::vector<xlsx::SharedString> strings;
        struct Read {
            Workbook wb{"Book1", 1};
            xlsx::SheetSource source;
            std::string error, written;
        };
        // Also as a large part of a file is read: inflated a window at a time.
        const std::string deflated = rawDeflate(part);
        // Holds a view of the deflated bytes, with their checksum and size taken from the plain
        // text. The string must therefore outlive the reading, which is why it is a variable of
        // the test and not a temporary.
        const xlsx::StoredData stored{deflated, crcOf(part), part.size(), true, true};
        enum class Way { Pieces, Whole, Streamed };
        const auto read = [&](Way way) {
            auto r = std::make_unique<Read>();
            r->source.partName = "xl/worksheets/sheet1.xml";
            xlsx::SheetContext ctx{&strings, r->wb.styles()->size(), "t.xlsx"};
            ctx.wholeDocument = way == Way::Whole;
            // Each way of reading starts from its own copy of the part, so whatever a reading does
            // to the bytes cannot show up in another. PartStream takes its data from the
            // compressed form and leaves the copy alone.
            std::string bytes = part;
            try {
                if (way == Way::Streamed) {
                    xlsx::PartStream stream(stored, "t.xlsx");
                    xlsx::readWorksheet(stream, ctx, *r->wb.sheet(1), r->source);
                } else {
                    xlsx::readWorksheet(bytes, ctx, *r->wb.sheet(1), r->source);
                }
                xlsx::SharedStrings sst;
                // A7000 lies below every row that was read, so the text written has the rows as
                // they came and one new row behind them. Writing is inside the try as well, and a
                // failure there is reported in error like one from reading.
                r->wb.sheet(1)->setNumber({7000, 1, 7000, 1}, 1);
                r->written = xlsx::worksheetPart(r->source, *r->wb.sheet(1), true, sst, "");
            } catch (const std::exception& e) {
                r->error = e.what();
            }
            return r;
        };
        const auto pieces = read(Way::Pieces), whole = read(Way::Whole),
                   streamed = read(Way::Streamed);
        if (!refusal.isEmpty()) {
            // The two ways that work piece by piece must name the same reason when a row is
            // broken. For the part parsed whole it is enough that it fails, since its message may
            // be worded in another way.
            for (const auto* r : {pieces.get(), streamed.get()})
                QVERIFY2(r->error.find(refusal.toStdString()) != std::string::npos,
                         r->error.c_str());
            QVERIFY(!whole->error.empty());
            return;
        }
        QVERIFY2(pieces->error.empty(), pieces->error.c_str());
        QVERIFY2(streamed->error.empty(), streamed->error.c_str());
        compareModels(whole->wb, pieces->wb);
        compareModels(whole->wb, streamed->wb);
        QCOMPARE(pieces->written, whole->written);
        QCOMPARE(streamed->written, whole->written);
        const Worksheet& s = *pieces->wb.sheet(1);
        // The texts count r × 3 + c with c from 0, so row 6,000, column 3 has 18,000 + 2. The
        // numbers stand in columns 5 to 7 as r + c and a half: row 5,999, column 7 is 5,999 + 2 +
        // 0.5 = 6,001.5. Both lie near the end, where many pieces have been joined.
        QCOMPARE(s.displayText(6000, 3), std::string("工程 18002"));
        QCOMPARE(s.value(5999, 7).number, 6001.5);
        QCOMPARE(s.merges().size(), std::size_t(1));
        if (!odd.isEmpty())
            QCOMPARE(s.displayText(3007, 26), std::string("</row><row r=\"1\"> & <"));
    }

    // A part too large to inflate whole on opening (a sheet, read a window at a time, or a
    // part nothing reads) is checked all the same: its data damaged, the file is refused
    // as damaged; whole, it reads, and an unchanged save keeps it.
    void largePartsCheckedWhenRead_data() {
        QTest::addColumn<QString>("part");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("a large sheet") << "xl/worksheets/sheet1.xml" << false;
        QTest::newRow("a large sheet, damaged") << "xl/worksheets/sheet1.xml" << true;
        QTest::newRow("a large part nothing reads") << "xl/extra/big.xml" << false;
        QTest::newRow("a large part nothing reads, damaged") << "xl/extra/big.xml" << true;
    }
    void largePartsCheckedWhenRead() {
        QFETCH(QString, part);
        QFETCH(bool, damaged);
        Workbook wb("big", 1);
        Worksheet& s = *wb.sheet(1);
        // 300,000 different texts, each ending in row × 10 + column, make the sheet large both in
        // rows and in bytes. The last one is 30,000 × 10 + 10 = 300,010, which the test reads back
        // from row 30,000, column 10.
        for (int r = 1; r <= 30'000; ++r)
            for (int c = 1; c <= 10; ++c)
                s.setText(cellRect(r, c), "工程 " + std::to_string(r * 10 + c));
        auto parts = xlsx::readPackage(xlsx::packageBytes(wb), "big.xlsx");
        std::string big = "<extra>";
        while (big.size() <= xlsx::kWholePartBytes)
            big += "<x>" + std::to_string(big.size()) + "</x>";
        parts.push_back({"xl/extra/big.xml", big + "</extra>"});
        std::string package = xlsx::zipPackage(parts);
        // The stored bytes are a view into the package, so the distance between the two pointers
        // is the place of the part in it. One byte in the middle of the compressed data is
        // changed, and the headers stay as they were: the damage can be noticed only by inflating
        // the data and checking it.
        for (const auto& p : xlsx::readPackage(package, "big.xlsx", {}, xlsx::StoredViews::Keep))
            if (p.name == part.toStdString()) {
                QVERIFY(p.stored.size > xlsx::kWholePartBytes);
                if (damaged)
                    package[static_cast<std::size_t>(p.stored.bytes.data() - package.data()) +
                            p.stored.bytes.size() / 2] ^= 0x5A;
            }
        try {
            const auto read = xlsx::readWorkbook(package, "big.xlsx");
            // Getting this far with a damaged part means that it went unnoticed. For the part that
            // nothing reads this is the real question, since no later step would stumble over it;
            // the file has to be refused on opening.
            QVERIFY2(!damaged, "read");
            QCOMPARE(read->sheet(1)->displayText(30'000, 10), std::string("工程 300010"));
            QCOMPARE(partsOf(xlsx::packageBytes(*read)), partsOf(package));
        } catch (const Error& e) {
            QVERIFY2(damaged, e.what());
            QVERIFY2(QString::fromUtf8(e.what()).contains("壊れています"), e.what());
        }
    }

    // Inline strings come back as the file had them when their sheet is written again: a
    // plain one from the model (without a copy of its XML), any other from its XML.
    void inlineStringsWrittenAsRead_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("plain");
        QTest::newRow("escaped characters")
            << "<c r=\"A1\" t=\"inlineStr\"><is><t>a &amp; b &lt; c &gt; d &quot;q&quot; "
               "'a'&#9;x&#10;y 工程</t></is></c>"
            << true;
        QTest::newRow("type before the reference")
            << "<c t=\"inlineStr\" r=\"A1\"><is><t>x</t></is></c>" << false;
        QTest::newRow("spaces kept")
            << "<c r=\"A1\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> x </t></is></c>"
            << false;
        QTest::newRow("an escape of the format")
            << "<c r=\"A1\" t=\"inlineStr\"><is><t>a_x0041_</t></is></c>" << false;
        QTest::newRow("runs") << "<c r=\"A1\" t=\"inlineStr\"><is><r><rPr><b/></rPr><t>太</t></r>"
                                 "<r><t>字</t></r></is></c>"
                              << false;
    }
    void inlineStringsWrittenAsRead() {
        QFETCH(QString, cell);
        QFETCH(bool, plain);
        const std::string xml = cell.toStdString();
        auto wb = xlsx::readWorkbook(packageWithSheet("<row r=\"1\">" + xml + "</row>"), "i.xlsx");
        auto s = wb->sheet(1);
        // A plain string is kept as a mark in inlineCells, from which its XML can be made again
        // out of the model. The other forms have something the model does not hold, such as the
        // order of the attributes or xml:space, and so are not counted there.
        QCOMPARE(s->source()->inlineCells.size(), std::size_t(plain ? 1 : 0));
        // What the cell's XML prints as.
        pugi::xml_document doc;
        // What is looked for is the cell as it prints after parsing and not the text of the data
        // row. Printing settles on one spelling: &quot; in a text comes out as a plain quotation
        // mark and &#9; as a tab, and both mean the same.
        doc.load_string(xml.c_str());
        std::string printed;
        xlsx::appendXml(doc.first_child(), printed);
        const auto sheetXml = [&] {
            return partsOf(xlsx::packageBytes(*wb)).at("xl/worksheets/sheet1.xml");
        };
        // A change in B5 makes the sheet part be written again. Without it the part would be
        // copied as it was read, and the test would say nothing about how A1 is written.
        s->setNumber({5, 2, 5, 2}, 1);
        QVERIFY2(sheetXml().find(printed) != std::string::npos, sheetXml().c_str());
        // A style of its own goes after the reference; a new value is a shared string.
        s->applyStyle({1, 1, 1, 1}, [](CellStyle& st) { st.fillColor = 3; });
        const std::string style = std::to_string(s->cellAt(1, 1).style);
        if (plain)
            QVERIFY(sheetXml().find("<c r=\"A1\" s=\"" + style +
                                    "\" t=\"inlineStr\"><is><t>a &amp;") != std::string::npos);
        s->setText({1, 1, 1, 1}, "new");
        QVERIFY(sheetXml().find("<c r=\"A1\" s=\"" + style + "\" t=\"s\">") != std::string::npos);
    }

    // A workbook in the 1904 date system: dates read and written as the 1900 system's
    // serials, stored as the file keeps them.
    void dates1904() {
        Workbook base("Book1", 1);
        base.sheet(1)->setDate({1, 1, 1, 1}, 45383);  // 2024/4/1, with the short date format
        const std::string bytes = xlsx::packageBytes(base);
        const auto book = partsOf(bytes).at("xl/workbook.xml");
        const std::string in1904 = withParts(
            bytes,
            {{"xl/workbook.xml", replaced(book, "<workbookPr/>", "<workbookPr date1904=\"1\"/>")}});
        auto wb = xlsx::readWorkbook(in1904, "1904.xlsx");
        auto s = wb->sheet(1);
        // The file is switched to the 1904 system without touching its cells, so the stored 45383
        // now counts from a start 1,462 days later. 2024/4/1 plus four years, which have 1,461
        // days, is 2028/4/1, and one more day makes 2028/4/2. In the model the number is raised by
        // the offset, so the rest of the program deals with one system.
        QCOMPARE(s->displayText(1, 1), std::string("2028/4/2"));  // the same number, 1462 days on
        QCOMPARE(s->value(1, 1).number, 45383.0 + kDate1904Offset);
        s->setDate({2, 1, 2, 1}, 45383);
        QCOMPARE(s->displayText(2, 1), std::string("2024/4/1"));
        const auto sheetXml = partsOf(xlsx::packageBytes(*wb)).at("xl/worksheets/sheet1.xml");
        // The way back: the date set as 45383 in the model is stored as 45383 - 1462 = 43921,
        // because the workbook stays in the 1904 system.
        QVERIFY(sheetXml.find("<v>43921</v>") != std::string::npos);
        QVERIFY(partsOf(xlsx::packageBytes(*wb)).at("xl/workbook.xml").find("date1904=\"1\"") !=
                std::string::npos);
    }

    // Parts whose SpreadsheetML elements carry a prefix, as some libraries write them.
    void prefixedSpreadsheetML() {
        const std::string bytes = xlsx::packageBytes(*featureBook());
        auto parts = partsOf(bytes);
        std::map<std::string, std::optional<std::string>> changes;
        for (const char* name : {"xl/workbook.xml", "xl/worksheets/sheet1.xml", "xl/styles.xml",
                                 "xl/sharedStrings.xml"}) {
            std::string xml = parts.at(name);
            std::string out;
            // Every element of the main namespace gets "x:"; the declaration moves to x.
            for (std::size_t i = 0; i < xml.size(); ++i) {
                out += xml[i];
                if (xml[i] == '<' && i + 1 < xml.size() && xml[i + 1] != '?' && xml[i + 1] != '/')
                    out += "x:";
                else if (xml[i] == '<' && i + 1 < xml.size() && xml[i + 1] == '/')
                    out += "/x:", ++i;
            }
            changes[name] = replaced(out, "xmlns=", "xmlns:x=");
        }
        const auto read = xlsx::readWorkbook(withParts(bytes, changes), "prefixed.xlsx");
        compareModels(*featureBook(), *read);
        // An edit to a workbook with prefixed parts, followed by writing from the model, shows
        // that the new content and the old end up in the same namespace. A row without the prefix
        // among rows with one would be lost on reading.
        read->sheet(1)->setText({30, 1, 30, 1}, "more");
        compareModels(*read, *xlsx::readWorkbook(xlsx::packageBytes(*read, true), "again.xlsx"));
    }

    void refused_data() {
        QTest::addColumn<QByteArray>("package");
        QTest::addColumn<QString>("reason");
        // Each case is this good package with one thing wrong, so that the reason in the message
        // can come from that alone. The conversion to QByteArray goes through std::string with its
        // length, so zero bytes in the zip are kept.
        const std::string good = xlsx::packageBytes(*featureBook());
        const auto parts = partsOf(good);
        const std::string types = parts.at("[Content_Types].xml");
        const std::string book = parts.at("xl/workbook.xml");
        const auto row = [](const std::string& s) { return QByteArray::fromStdString(s); };

        QTest::newRow("macro-enabled workbook")
            << row(withParts(good, {{"[Content_Types].xml",
                                     replaced(types, "spreadsheetml.sheet.main+xml",
                                              "spreadsheetml.sheet.macroEnabled.main+xml")}}))
            << "マクロ";
        QTest::newRow("a VBA project inside")
            << row(withParts(good, {{"xl/vbaProject.bin", "x"}})) << "マクロ";
        QTest::newRow("Strict Open XML")
            << row(withParts(good, {{"_rels/.rels",
                                     replaced(parts.at("_rels/.rels"),
                                              "http://schemas.openxmlformats.org/officeDocument/"
                                              "2006/relationships/officeDocument",
                                              "http://purl.oclc.org/ooxml/officeDocument/"
                                              "relationships/officeDocument")}}))
            << "Strict";
        // The file is refused for having a DOCTYPE, before an entity is expanded. This one would
        // grow to just 10 × 10 = 100 characters; the same pattern with a few more levels would
        // fill the memory.
        QTest::newRow("entity expansion in a DOCTYPE")
            << row(withParts(
                   good, {{"xl/sharedStrings.xml",
                           "<?xml version=\"1.0\"?><!DOCTYPE sst [<!ENTITY a \"aaaaaaaaaa\">"
                           "<!ENTITY b "
                           "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><sst><si><t>&b;</t></si></sst>"}}))
            << "文書型宣言";
        QTest::newRow("malformed XML")
            << row(withParts(good, {{"xl/workbook.xml", book.substr(0, book.size() / 2)}}))
            << "XML が壊れています";
        QTest::newRow("no content types")
            << row(withParts(good, {{"[Content_Types].xml", std::nullopt}})) << "内容の種類";
        QTest::newRow("no workbook part")
            << row(withParts(good, {{"xl/workbook.xml", std::nullopt}})) << "ブックの本体";
        QTest::newRow("a sheet's part missing")
            << row(withParts(good, {{"xl/worksheets/sheet2.xml", std::nullopt}}))
            << "部品がありません";
        // The second sheet becomes "sheet1" beside "Sheet1". Sheet names are the same when they
        // differ in case alone, so formulas could not tell the two apart.
        QTest::newRow("duplicate sheet names")
            << row(withParts(good, {{"xl/workbook.xml",
                                     replaced(book, "name=\"Sheet2\"", "name=\"sheet1\"")}}))
            << "二度";
        QTest::newRow("two sheets on one part")
            << row(withParts(good,
                             {{"xl/workbook.xml", replaced(book, "sheetId=\"2\" r:id=\"rId2\"",
                                                           "sheetId=\"2\" r:id=\"rId1\"")}}))
            << "共有";
        // An attribute value that opens a CDATA section never closed does not stop the
        // check of the characters after it.
        QTest::newRow("a control character after an unclosed CDATA in an attribute")
            << row(packageWithSheet("<row r=\"1\" x=\"<![CDATA[\"><c r=\"A1\" "
                                    "t=\"inlineStr\"><is><t>a\x01b</t></is></c></row>"))
            << "使えない文字";
        // XFD is column 16,384, the last there is, and XFE is 16,385. The next case goes one row
        // past 1,048,576, and its cell has no reference, so the fault has to be found in the
        // number of the row.
        QTest::newRow("cell beyond column XFD")
            << row(packageWithSheet("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>")) << "XFE1";
        QTest::newRow("row beyond the sheet")
            << row(packageWithSheet("<row r=\"1048577\"><c><v>1</v></c></row>")) << "1048577";
        // This package is made without shared strings for its sheet, so index 7 is beyond the end
        // of the table.
        QTest::newRow("shared string out of range")
            << row(packageWithSheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c></row>"))
            << "共有文字列";
        QTest::newRow("format out of range")
            << row(packageWithSheet("<row r=\"1\"><c r=\"A1\" s=\"999\"><v>1</v></c></row>"))
            << "s=\"999\"";
        QTest::newRow("a number that is not one")
            << row(packageWithSheet("<row r=\"1\"><c r=\"A1\"><v>1e999</v></c></row>"))
            << "数ではありません";
        // There are just 400 cells, but each stands in the last column, so the rows reach over 400
        // × 16,384 = 6,553,600 places. The file is small and the refusal is about the spread of
        // its cells, not their number.
        std::string far;
        for (int r = 1; r <= 400; ++r)
            far += "<row r=\"" + std::to_string(r) + "\"><c r=\"XFD" + std::to_string(r) +
                   "\"><v>1</v></c></row>";
        QTest::newRow("cells spread too far for the model")
            << row(packageWithSheet(far)) << "多すぎる";
        QTest::newRow("not a package") << QByteArray("PK\x03\x04 not really") << "開けません";

        // Characters XML does not allow, as bytes or as references: read, they would be
        // written back as XML no other reader takes (and &#0; would cut a text short).
        const auto inSheet = [&](const std::string& cell) {
            return row(packageWithSheet("<row r=\"1\">" + cell + "</row>"));
        };
        QTest::newRow("a sheet name that is not UTF-8")
            << row(withParts(good, {{"xl/workbook.xml",
                                     replaced(book, "name=\"Sheet2\"", "name=\"S\xff\"")}}))
            << "UTF-8 ではない";
        QTest::newRow("an inline string cut in a character")
            << inSheet("<c r=\"A1\" t=\"inlineStr\"><is><t>\xe5\xb7</t></is></c>") << "UTF-8";
        QTest::newRow("a formula that is not UTF-8")
            << inSheet("<c r=\"A1\"><f>\"\xc0\xaf\"</f></c>") << "UTF-8 ではない";
        QTest::newRow("a tag name that is not UTF-8")
            << inSheet("<c r=\"A1\"><\xfe/></c>") << "UTF-8 ではない";
        QTest::newRow("an encoded surrogate")
            << inSheet("<c r=\"A1\" t=\"inlineStr\"><is><t>\xed\xa0\x80</t></is></c>")
            << "UTF-8 ではない";
        QTest::newRow("a control character") << inSheet(
                                                    "<c r=\"A1\" t=\"inlineStr\"><is><t>a\x01"
                                                    "b</t></is></c>")
                                             << "U+0001";
        QTest::newRow("&#0; in a text")
            << inSheet("<c r=\"A1\" t=\"inlineStr\"><is><t>ab&#0;cd</t></is></c>") << "参照 U+0000";
        // The word "second" is the text that featureBook puts on its second sheet, and the
        // reference takes its place in the table. D800 is half of a surrogate pair and no
        // character. The cases after it try the first number past the last code point, 10FFFF, and
        // then 65535, which is FFFF.
        QTest::newRow("&#xD800; in a shared string")
            << row(withParts(good,
                             {{"xl/sharedStrings.xml",
                               replaced(parts.at("xl/sharedStrings.xml"), "second", "&#xD800;")}}))
            << "参照 U+D800";
        QTest::newRow("&#x110000; in an attribute")
            << row(withParts(good, {{"xl/workbook.xml",
                                     replaced(book, "name=\"Sheet2\"", "name=\"&#x110000;\"")}}))
            << "参照 U+110000";
        QTest::newRow("&#65535; in a sheet name")
            << row(withParts(good, {{"xl/workbook.xml",
                                     replaced(book, "name=\"Sheet2\"", "name=\"a&#65535;\"")}}))
            << "参照 U+FFFF";

        // The sheet's drawing relationship pointing at the sheet itself, or at a part of
        // another kind: the sheet's shapes would be written over it.
        const std::string sheetRels = parts.at("xl/worksheets/_rels/sheet1.xml.rels");
        QTest::newRow("a drawing relationship to the sheet itself")
            << row(withParts(good,
                             {{"xl/worksheets/_rels/sheet1.xml.rels",
                               replaced(sheetRels, "../drawings/drawing1.xml", "sheet1.xml")}}))
            << "図形の部品ではない";
        QTest::newRow("a drawing relationship to the styles")
            << row(withParts(good,
                             {{"xl/worksheets/_rels/sheet1.xml.rels",
                               replaced(sheetRels, "../drawings/drawing1.xml", "../styles.xml")}}))
            << "図形の部品ではない";
    }

    void refused() {
        QFETCH(QByteArray, package);
        QFETCH(QString, reason);
        try {
            xlsx::readWorkbook(package.toStdString(), "/home/user/book.xlsx");
            QFAIL("opened");
        } catch (const Error& e) {
            const QString message = QString::fromUtf8(e.what());
            // The message has to begin with the name of the file without its folders, though the
            // full path was passed. packageRefused in the writer's tests looks for the whole path
            // instead, because there readPackage is called directly.
            QVERIFY2(message.startsWith("「book.xlsx」を開けません"), qPrintable(message));
            QVERIFY2(message.contains(reason), qPrintable(message));
        }
    }

    // A workbook built to amplify itself: a long shared string in a thousand cells is held
    // once (every cell holds the same text, not a copy); a part whose document would pass
    // the memory budget is refused before it is parsed, naming the file and the budget.
    void amplifiedWorkbooksStayBounded() {
        const std::string good = xlsx::packageBytes(*featureBook());
        const auto parts = partsOf(good);
        // The long string goes last in the table as read; sheet 1 refers to it only.
        std::string strings = parts.at("xl/sharedStrings.xml");
        // Counts the strings in the table; as indexes start at 0, the count is the index of the
        // string that is appended next. With five strings read, the new one is number 5.
        std::size_t items = 0;
        for (auto at = strings.find("<si>"); at != std::string::npos;
             at = strings.find("<si>", at + 1))
            ++items;
        strings =
            replaced(strings, "</sst>", "<si><t>" + std::string(10000, 'x') + "</t></si></sst>");
        std::string rows;
        for (int r = 1; r <= 1000; ++r)
            rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) +
                    "\" t=\"s\"><v>" + std::to_string(items) + "</v></c></row>";
        const std::string sheet =
            "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
            "<sheetData>" +
            rows + "</sheetData></worksheet>";
        const std::string amplified = withParts(
            good, {{"xl/worksheets/sheet1.xml", sheet}, {"xl/sharedStrings.xml", strings}});
        const auto wb = xlsx::readWorkbook(amplified, "/home/user/book.xlsx");
        const auto s = wb->sheet(1);
        QCOMPARE(s->find(1000, 1)->text.str().size(), std::size_t(10000));
        // Compares addresses, not texts: the first and the thousandth cell must hold the very same
        // string object. With a copy in each cell, the 10,000 characters would take up about 10
        // MB.
        QCOMPARE(&s->find(1, 1)->text.str(), &s->find(1000, 1)->text.str());

        qputenv("TARVELO_MEMORY_BUDGET_MB", "1");
        // The variable belongs to the whole process. The guard takes it away however the function
        // is left, also when a check fails and returns early; otherwise the tests after this one
        // would run with a budget of 1 MB.
        const auto unset = qScopeGuard([] { qunsetenv("TARVELO_MEMORY_BUDGET_MB"); });
        // With a thousand short rows and 200,000 spaces the part is roughly a quarter of a
        // megabyte of text, well below the budget of 1 MB. It must be refused even so, which shows
        // that the budget is held against what the parsed document would need and not against the
        // size of the text.
        const std::string big = withParts(
            good, {{"xl/worksheets/sheet1.xml",
                    replaced(sheet, "</sheetData>", "</sheetData>" + std::string(200000, ' '))}});
        try {
            xlsx::readWorkbook(big, "/home/user/book.xlsx");
            QFAIL("opened");
        } catch (const Error& e) {
            const QString message = QString::fromUtf8(e.what());
            QVERIFY2(message.startsWith("「book.xlsx」は大きすぎて開けません") &&
                         message.contains("1 MB"),
                     qPrintable(message));
        }
    }

    // What the character check must not refuse: a reference spelled inside a comment or a
    // CDATA section is no reference, and a part in UTF-16 (which the format allows) reads.
    void wellFormedCharactersRead() {
        // xmlCharacterFault gives a description of the first thing wrong, or an empty string.
        // Inside the comment and the CDATA section the references are just letters; the two
        // outside are real and stand for characters XML allows, a tab and one beyond U+FFFF. The
        // next line adds a byte order mark in front.
        QVERIFY(xlsx::xmlCharacterFault("<a><!-- &#0; --><![CDATA[&#xD800;]]>&#x1F600;&#9;</a>")
                    .empty());
        QVERIFY(xlsx::xmlCharacterFault("\xEF\xBB\xBF<a>\xe5\xb7\xa5&amp;&#12354;</a>").empty());
        const std::u16string text =
            u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>工\U0001F600</a>";
        std::string le("\xFF\xFE"), be("\xFE\xFF");
        // Both byte orders are made from the same text: low byte first after FF FE, high byte
        // first after FE FF. The character beyond U+FFFF is two units in UTF-16, D83D and DE00,
        // and a check that looked at each unit alone would refuse it.
        for (char16_t c : text) {
            le += static_cast<char>(c & 0xFF), le += static_cast<char>(c >> 8);
            be += static_cast<char>(c >> 8), be += static_cast<char>(c & 0xFF);
        }
        QVERIFY(xlsx::xmlCharacterFault(le).empty());
        QVERIFY(xlsx::xmlCharacterFault(be).empty());
        // The length is given because every second byte is zero and the string would end at the
        // first: 2 bytes of mark and 8 units of 2 bytes are 18. Here D83D has no second half
        // behind it, and that has to be found.
        const std::string lone("\xFF\xFE<\0a\0>\0\x3D\xD8<\0/\0a\0>\0", 18);  // <a>\uD83D</a>
        QVERIFY(!xlsx::xmlCharacterFault(lone).empty());
        QCOMPARE(std::string(xlsx::parsePart(le, "le.xml").child("a").text().get()),
                 std::string("工\xF0\x9F\x98\x80"));
    }

    // A formula nested past any limit, typed or read from a file and put back by an undo,
    // is kept as written and left uncomputed; the reader's stack never runs out.
    void deepFormulasStayUncomputed_data() {
        QTest::addColumn<QByteArray>("formula");  // without "="
        QTest::addColumn<bool>("fromFile");
        QTest::addColumn<QString>("shown");  // its value: computed, or the file's result
        // Puts TEXT calls inside one another around the text "x". TEXT gives a text back as it is,
        // whatever the format, so each level that is computed yields "x" again. The two numbers
        // tried, 63 and 65, lie on either side of the limit.
        const auto text = [](int levels) {
            return QByteArray("TEXT(").repeated(levels) + "\"x\"" +
                   QByteArray(",\"aaa\")").repeated(levels);
        };
        QTest::newRow("63 levels are computed") << text(63) << false << "x";
        QTest::newRow("65 levels are not") << text(65) << false << "";
        QTest::newRow("typed: 16,000 A( after =")
            << QByteArray("A(").repeated(16000) << false << "";
        QTest::newRow("read, edited over and undone: 1,000,000 levels")
            << QByteArray("A(").repeated(1000000) + "1" + QByteArray(")").repeated(1000000) << true
            << "7";
    }
    void deepFormulasStayUncomputed() {
        QFETCH(QByteArray, formula);
        QFETCH(bool, fromFile);
        QFETCH(QString, shown);
        std::shared_ptr<Worksheet> sheet;
        std::shared_ptr<Workbook> book;
        if (fromFile) {
            // The formula from the file comes with its result 7. Editing the cell and restoring it
            // puts the formula through the path of an undo, and there it must not be worked out
            // either; the 7 from the file stays on show as the cell's value.
            book = xlsx::readWorkbook(
                packageWithSheet("<row r=\"1\"><c r=\"A1\"><f>" + formula.toStdString() +
                                 "</f><v>7</v></c></row>"),
                "deep.xlsx");
            sheet = book->sheet(1);
            const Cell before = sheet->cellAt(1, 1);
            sheet->setText(cellRect(1, 1), "edited");
            sheet->restoreCell(1, 1, before);
        } else {
            book = std::make_shared<Workbook>("Book1", 1);
            sheet = book->sheet(1);
            sheet->setText(cellRect(1, 1), "=" + formula.toStdString());
        }
        QCOMPARE(QString::fromStdString(sheet->displayText(1, 1)), shown);
        // formula() gives the text with its equals sign, which the data leaves off, hence the 1.
        // The whole text has to be there, even a million levels, since a formula cut short would
        // be written back damaged.
        QCOMPARE(sheet->formula(1, 1).size(), std::size_t(formula.size()) + 1);
    }

    void deepNestingOpensWithoutCrash() {
        std::string nested;
        // 200,000 elements inside one another, opened with 3 characters and closed with 4, are
        // 1,400,000 bytes. Code that goes down one call for each level would run out of stack on
        // this, on reading as well as on writing.
        for (int i = 0; i < 200000; ++i) nested += "<x>";
        for (int i = 0; i < 200000; ++i) nested += "</x>";
        Workbook wb("Book1", 1);
        const std::string base = xlsx::packageBytes(wb);
        std::string sheet = partsOf(base).at("xl/worksheets/sheet1.xml");
        sheet.insert(sheet.find("</worksheet>"),
                     "<extLst><ext uri=\"{0}\">" + nested + "</ext></extLst>");
        const auto read =
            xlsx::readWorkbook(withParts(base, {{"xl/worksheets/sheet1.xml", sheet}}), "deep.xlsx");
        // Changing a cell makes the sheet be written again with the nested elements in it, so that
        // printing them is tried too. The size at the end is that of the nest alone and shows that
        // none of it was dropped.
        read->sheet(1)->setNumber({1, 1, 1, 1}, 1);
        QVERIFY(partsOf(xlsx::packageBytes(*read)).at("xl/worksheets/sheet1.xml").size() > 1400000);
    }

    void shiftFormula_data() {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<QString>("moved");
        // Moving by two rows and one column turns A1 into B3, while a part behind a dollar sign
        // stays: B$2 becomes C$2 and $C3 becomes $C5. In the next case LOG10 looks like a cell in
        // column LOG, and the parenthesis after it tells that it is a function.
        QTest::newRow("relative and absolute") << "A1*$A$1+B$2+$C3" << 2 << 1 << "B3*$A$1+C$2+$C5";
        QTest::newRow("range and function")
            << "SUM(A1:B2)+LOG10(C3)" << 1 << 0 << "SUM(A2:B3)+LOG10(C4)";
        QTest::newRow("text and sheet names stay")
            << "\"A1\"&'Sheet A1'!B2&Sheet1!C3" << 1 << 1 << "\"A1\"&'Sheet A1'!C3&Sheet1!D4";
        // 1E+3 is a number and A1B a name, though both have letters and digits as a cell has. XFD1
        // is a cell in the last column, so one column to the right there is nothing, and it
        // becomes #REF!. The case after it goes off the top in the same way.
        QTest::newRow("numbers and names stay")
            << "1E+3+TRUE+A1B+XFD1" << 0 << 1 << "1E+3+TRUE+A1B+#REF!";
        QTest::newRow("off the top") << "A1" << -1 << 0 << "#REF!";
    }

    void shiftFormula() {
        QFETCH(QString, formula);
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(QString, moved);
        QCOMPARE(QString::fromStdString(engine::shiftFormula(formula.toStdString(), rows, cols)),
                 moved);
    }

    void relationshipTargets_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("part");
        QTest::newRow("beside") << "xl/workbook.xml"
                                << "styles.xml"
                                << "xl/styles.xml";
        QTest::newRow("up and down") << "xl/worksheets/sheet1.xml"
                                     << "../drawings/drawing1.xml"
                                     << "xl/drawings/drawing1.xml";
        QTest::newRow("from the package root") << ""
                                               << "xl/workbook.xml"
                                               << "xl/workbook.xml";
    }

    void relationshipTargets() {
        QFETCH(QString, from);
        QFETCH(QString, target);
        QFETCH(QString, part);
        // Each row is checked in both directions: the target resolved from its part gives the
        // part's name, and the name made relative to that part gives the target again. A target
        // therefore has to be in the form that relativeTarget would write.
        QCOMPARE(
            QString::fromStdString(xlsx::resolveTarget(from.toStdString(), target.toStdString())),
            part);
        QCOMPARE(
            QString::fromStdString(xlsx::relativeTarget(from.toStdString(), part.toStdString())),
            target);
        // These two hold in one direction only and so stand outside the table. A target with a
        // leading slash starts from the package root, whatever part it is in. From the folder xl,
        // the first ".." reaches the root and the second would leave the package, for which the
        // answer is an empty name.
        QCOMPARE(QString::fromStdString(xlsx::resolveTarget("xl/workbook.xml", "/xl/x.xml")),
                 QString("xl/x.xml"));
        QCOMPARE(QString::fromStdString(xlsx::resolveTarget("xl/workbook.xml", "../../x.xml")),
                 QString());
    }
};

QTEST_GUILESS_MAIN(TestXlsxReader)
#include "tst_xlsx_reader.moc"
