// The automation interface over the built-in engine: member calls by name, values read
// back as text, refused calls, handle lifetime, and the recorder and fault injector.
#include <QTemporaryDir>
#include <QtTest>

#include "automation/automation.h"
#include "automation/builtin/builtin_engine.h"
#include "engine/workbook.h"
#include "engine/xlsx/package_reader.h"
#include "support/proxy_engine.h"

using namespace automation;

// The tests drive the handles as a client would and, where a handle cannot show enough, look at
// the engine's own workbook through builtinModel(). newSheet() gives the first sheet of a new
// workbook and lets the workbook handle go; the application still holds the workbook, so the sheet
// stays usable as long as the application does.
class TestAutomation : public QObject {
    Q_OBJECT

    static Worksheet newSheet(Application& app) { return app.Workbooks().Add().Worksheets(1); }

private slots:
    // Two new charts of one run of the program are told apart by their names, though each
    // is made in an instance of its own.
    void newWorkbooksNamedApart() {
        // Registration comes before the first CreateObject of the run. Slots further down, from
        // valuesReadBackAsText on, call CreateObject without repeating it.
        automation::registerBuiltinEngine();
        Application first = CreateObject("Excel.Application");
        Application second = CreateObject("Excel.Application");
        // get() brings the name into a std::string, so the comparison below works on plain text
        // and not on two property objects.
        const std::string a = first.Workbooks().Add().Name.get();
        const std::string b = second.Workbooks().Add().Name.get();
        QVERIFY(a.starts_with("Book") && b.starts_with("Book"));
        QVERIFY2(a != b, a.c_str());
    }

    // A change taken back leaves nothing behind, not even the workbook's modified mark
    // (a refused bar drag marked the window changed with nothing to undo).
    void takenBackLeavesItUnmodified() {
        automation::registerBuiltinEngine();
        Application app = CreateObject("Excel.Application");
        Worksheet sheet = newSheet(app);
        // The modified mark is checked on the model, reached here from the sheet through its
        // parent workbook.
        auto book = automation::builtinModel(sheet.Parent());
        // Saving clears the modified mark. Without a clean start, the check after the refused edit
        // could not tell an old mark from a new one.
        book->saveAs(QDir::temp().filePath("tarvelo-taken-back.xlsx").toStdString());
        QVERIFY(!book->isModified());
        // The edit writes A1 and then throws. editSheet has to take the write back and still let
        // the exception through to its caller; swallowing it would fail this check.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, automation::editSheet(
                                                         sheet, {1, 1, 2, 2},
                                                         [&] {
                                                             sheet.Range("A1").Value = "x";
                                                             throw std::runtime_error("refused");
                                                         },
                                                         automation::Keep::Record));
        // Putting the old value back is itself a change to the cell, so the mark has to be
        // restored along with the contents.
        QVERIFY(!book->isModified());
        QCOMPARE(sheet.Range("A1").Value.get().toText(), std::string());
        // The file lies in the shared temporary folder under a fixed name, so it is removed by
        // hand.
        QFile::remove(QDir::temp().filePath("tarvelo-taken-back.xlsx"));
    }

    void variantText_data() {
        QTest::addColumn<Variant>("value");
        QTest::addColumn<QString>("text");
        // A Variant without a value turns into empty text, not into "0" or a word for empty.
        QTest::newRow("empty") << Variant() << "";
        QTest::newRow("integer") << Variant(3) << "3";
        QTest::newRow("fraction") << Variant(14.25) << "14.25";
        // Date holds a day number: 44287 is 1 April 2021. Month and day are padded to two digits.
        QTest::newRow("date") << Variant(Date{44287}) << "2021/04/01";
        QTest::newRow("true") << Variant(true) << "True";
        QTest::newRow("text") << Variant("土") << "土";
    }
    void variantText() {
        QFETCH(Variant, value);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(value.toText()), text);
    }

    void valuesReadBackAsText_data() {
        QTest::addColumn<Variant>("written");
        QTest::addColumn<QString>("read");
        QTest::newRow("text") << Variant("現場名 【 a 】 作業所") << "現場名 【 a 】 作業所";
        QTest::newRow("number") << Variant(12.5) << "12.5";
        QTest::newRow("date value") << Variant(Date{44287}) << "2021/04/01";
        // Text that looks like a date is stored as one, so 2021/4/1 reads back with its zeros
        // filled in, the same as the date value in the row above.
        QTest::newRow("date text") << Variant("2021/4/1") << "2021/04/01";
        // The formula reads its own result, not its text. A1 holds 1 April 2021, a Thursday, so
        // the weekday is 木.
        QTest::newRow("formula") << Variant("=TEXT(A1,\"aaa\")") << "木";
        QTest::newRow("empty text") << Variant("") << "";
    }
    void valuesReadBackAsText() {
        QFETCH(Variant, written);
        QFETCH(QString, read);
        Application app = CreateObject("Excel.Application");
        Worksheet ws = newSheet(app);
        // This cell feeds the formula row; the other rows ignore it.
        ws.Range("A1").Value = Date{44287};
        ws.Range("C4").Value = written;
        QCOMPARE(QString::fromStdString(ws.Range("C4").Value.text()), read);
    }

    void membersByNameInAnyCase() {
        // The program name is in lower case here, and CreateObject takes it just as it takes
        // Excel.Application.
        Application app = CreateObject("excel.application");
        Worksheet ws = newSheet(app);
        Range r = ws.Range("C4");
        // put() looks the member up by name while running, so case and spelling are checked only
        // at this call and not by the compiler.
        r.put("horizontalALIGNMENT", 3);
        // The engine takes 3 for centred but reports the named constant, so a caller must not
        // expect to read back the number it wrote.
        QCOMPARE(r.HorizontalAlignment.get(), -4108.0);  // read back as xlCenter
        try {
            // An e is missing from the name. The error must repeat the name as given, since that
            // is the only clue to a slip the compiler cannot see.
            r.put("HorizontalAlignmnt", 3);
            QFAIL("unknown member accepted");
        } catch (const Error& e) {
            QVERIFY(QString::fromUtf8(e.what()).contains("HorizontalAlignmnt"));
        }
    }

    void refusedCalls_data() {
        // The number picks a case of the switch in refusedCalls, so a new row needs a case of the
        // same number; without one nothing would throw and the row would fail.
        QTest::addColumn<int>("which");
        QTest::newRow("empty ref") << 0;
        QTest::newRow("row 0") << 1;
        QTest::newRow("digits first") << 2;
        QTest::newRow("too many letters") << 3;
        QTest::newRow("border index 5") << 4;
        QTest::newRow("colour index 57") << 5;
        QTest::newRow("alignment 9") << 6;
        QTest::newRow("line style 7") << 7;
        QTest::newRow("arrowhead 7") << 8;
        QTest::newRow("value not a number") << 9;
        QTest::newRow("no such sheet") << 10;
        QTest::newRow("open") << 11;
        QTest::newRow("Left is read-only") << 12;
    }
    void refusedCalls() {
        QFETCH(int, which);
        Application app = CreateObject("Excel.Application");
        Workbook wb = app.Workbooks().Add();
        Worksheet ws = wb.Worksheets(1);
        const QTemporaryDir dir;
        const QString missing = dir.filePath("none.xlsx");
        // Each case is built to fail at a single step, and the steps before it are valid calls.
        // The lambda captures by reference, so the switch sees the row's number and the handles
        // made above.
        auto attempt = [&] {
            switch (which) {
                case 0: ws.Range(""); break;
                case 1: ws.Range("C0"); break;
                case 2: ws.Range("1A"); break;
                case 3: ws.Range("ZZZZZZ9"); break;
                case 4: ws.Range("A1").Borders(5); break;
                // The palette has 56 colours, so 57 is the first index past its end.
                case 5: ws.Range("A1").Interior().ColorIndex = 57; break;
                case 6: ws.Range("A1").HorizontalAlignment = 9; break;
                case 7: ws.Range("A1").Borders(1).LineStyle = 7; break;
                // Adding the line works; only the arrowhead style is refused.
                case 8: ws.Shapes().AddLine(0, 0, 1, 1).Line().EndArrowheadStyle = 7; break;
                // The throw comes from toNumber(), before the row height is touched. This row is
                // about the conversion of text, not about the range of heights.
                case 9: ws.Range("A1").RowHeight = Variant("abc").toNumber(); break;
                case 10: wb.Worksheets("Nope"); break;
                // The temporary folder is new and empty, so this file cannot exist.
                case 11: app.Workbooks().Open(missing.toStdString()); break;
                case 12: ws.Range("A1").put("Left", 3); break;
            }
        };
        QVERIFY_THROWS_EXCEPTION(Error, attempt());
    }

    void sheetsAndNames() {
        // With 1 sheet the loop adds two to reach three. With 5 it adds none, so the expected
        // count is max(3, 5) = 5.
        for (int inNew : {1, 5}) {
            Application app = CreateObject("Excel.Application");
            // The setting must come before Add(), which uses it to decide how many sheets the new
            // workbook gets.
            app.SheetsInNewWorkbook = inNew;
            Workbook wb = app.Workbooks().Add();
            while (wb.Sheets().Count <= 2) wb.Sheets().Add();
            QCOMPARE(int(wb.Sheets().Count), std::max(3, inNew));
            Worksheet first = wb.Worksheets(1);
            first.Name = "全体工程表";
            QCOMPARE(QString::fromStdString(wb.Worksheets("全体工程表").Name),
                     QString("全体工程表"));
            // Sheets are found whatever the case of the name asked for, but the name given back is
            // the one stored, Sheet2.
            QCOMPARE(QString::fromStdString(wb.Worksheets("sheet2").Name), QString("Sheet2"));
            wb.Worksheets(2).Select();
            // The model counts sheets from 1, as Worksheets() does.
            QCOMPARE(builtinModel(wb)->activeSheet(), 2);
        }
    }

    void leftTopAndLineColour() {
        Application app = CreateObject("Excel.Application");
        Worksheet ws = newSheet(app);
        // Columns A and B are the ones left of C4, so both widths have to be set before Left is
        // read. The width is given in characters, while Left is in points.
        ws.Columns(1).ColumnWidth = 2;
        ws.Columns(2).ColumnWidth = 11;
        ws.Range("A1:BP100").RowHeight = 14.25;
        // The left edge of C4 is the width of A and B together, in points.
        QCOMPARE(ws.Range("C4").Left.get(), 85.5);
        // Three rows of 14.25 points lie above row 4: 3 × 14.25 = 42.75.
        QCOMPARE(ws.Range("C4").Top.get(), 42.75);
        QCOMPARE(ws.Columns(2).ColumnWidth.get(), 11.0);
        Shape line = ws.Shapes().AddLine(ws.Range("C4").Left, ws.Range("C4").Top, 200, 42.75);
        line.Line().ForeColor().RGB = 255;  // red: the low byte
        line.Line().Weight = 1.5;
        // The model keeps red in the high byte, so 255 on the automation side is 0xFF0000 here.
        // Code that passes a colour from one side to the other must swap red and blue.
        QCOMPARE(builtinModel(ws)->shapes()[0].rgb, 0xFF0000u);
        QCOMPARE(line.Line().ForeColor().RGB.get(), 255.0);
        QCOMPARE(line.Line().Weight.get(), 1.5);
    }

    void emptyingReleases() {
        // A weak pointer watches the workbook without keeping it alive; a shared one would make
        // the last check fail.
        std::weak_ptr<engine::Workbook> model;
        {
            Application app = CreateObject("Excel.Application");
            Workbook wb = app.Workbooks().Add();
            Worksheet ws = wb.Worksheets(1);
            model = builtinModel(wb);
            ws.clear();
            wb.clear();
            // An emptied handle throws on use. It does not go back to the sheet it used to stand
            // for.
            QVERIFY_THROWS_EXCEPTION(Error, ws.Range("A1"));
            QVERIFY(!model.expired());  // the application still holds its workbook
            // With the sheet and workbook handles already empty, the application is the last
            // holder, so the model goes with it.
            app.clear();
        }
        QVERIFY(model.expired());
    }

    void handleCopiesShareTheObject() {
        Application app = CreateObject("Excel.Application");
        Worksheet ws = newSheet(app);
        Range a = ws.Range("B2");
        // Properties such as Value are members of the handle. If the copy's Value still pointed at
        // a, the write after a.clear() would fail.
        Range b = a;  // the copy binds its own properties
        a.clear();
        b.Value = "x";
        QCOMPARE(QString::fromStdString(ws.Range("B2").Value.text()), QString("x"));
        Range c;
        // Assigning to an empty handle must bind the properties as copying does, so both ways are
        // tried.
        c = b;
        c.Font().Size = 9;
        QCOMPARE(ws.Range("B2").Font().Size.get(), 9.0);
    }

    void unknownProgIdRefused() {
        QVERIFY_THROWS_EXCEPTION(Error, CreateObject("Word.Application"));
        QVERIFY_THROWS_EXCEPTION(Error, setDefaultEngine("no-such-engine"));
    }

    void recorderLogsEachCall() {
        auto log = std::make_shared<CallLog>();
        // The engine has to be a named variable: a temporary would end with this statement, before
        // CreateObject runs, and nothing would be recorded.
        ScopedEngine use(recordingEngine(builtinEngine(), log));
        Application Excel = CreateObject("Excel.Application");
        Workbook WorkBook = Excel.Workbooks().Add();
        WorkBook.Sheets().Add();
        Worksheet WorkSheet = WorkBook.Worksheets(1);
        WorkSheet.Name = "全体工程表";
        WorkSheet.Range("C4").HorizontalAlignment = 3;
        // 44289 is 3 April 2021, a Saturday. That makes the formula in C5 give 土, so the branch
        // below is taken and its colour line reaches the log.
        WorkSheet.Range("C4").Value = Date{44289};
        WorkSheet.Range("C5").Value = "=TEXT(C4,\"aaa\")";
        if (WorkSheet.Range("C5").Value.text() == "土") WorkSheet.Range("C5").Font().ColorIndex = 5;
        WorkSheet.Range("C3:BP3").Borders(3).LineStyle = 12;
        WorkSheet.HPageBreaks().Add(WorkSheet.Range("A54"));
        WorkSheet.Shapes().AddLine(1, 2, 3, 4).Line().EndArrowheadStyle = 3;
        Excel.Visible = true;
        // The log holds writes, method calls and the reading of a value, marked with an arrow.
        // Steps such as Worksheets(1) or Font() add no line of their own and show up only as part
        // of a path. Members of the sheet carry no sheet name in front, quotes inside text are
        // doubled, and the alignment is logged as the 3 that was written, not as the constant it
        // reads back as.
        const QStringList expected{
            "Excel.Workbooks.Add()",
            "WorkBook.Sheets.Add()",
            "Name := \"全体工程表\"",
            "Range(\"C4\").HorizontalAlignment := 3",
            "Range(\"C4\").Value := #2021/04/03#",
            "Range(\"C5\").Value := \"=TEXT(C4,\"\"aaa\"\")\"",
            "Range(\"C5\").Value -> \"土\"",
            "Range(\"C5\").Font.ColorIndex := 5",
            "Range(\"C3:BP3\").Borders(3).LineStyle := 12",
            "HPageBreaks.Add(Range(\"A54\"))",
            "Shapes.AddLine(1, 2, 3, 4)",
            "Shapes.AddLine(1, 2, 3, 4).Line.EndArrowheadStyle := 3",
            "Excel.Visible := True",
        };
        QStringList got;
        for (const auto& l : log->lines) got << QString::fromStdString(l);
        // The whole list is compared, so a missing, added or reordered call fails, not only a
        // wrongly written one.
        QCOMPARE(got, expected);
    }

    void faultInjector_data() {
        QTest::addColumn<int>("refuseCall");
        QTest::addColumn<QString>("refuseMember");
        QTest::addColumn<int>("cellsWritten");
        // Call 1 is Workbooks.Add(); each cell is one call after it.
        QTest::newRow("fourth call") << 4 << "" << 2;
        QTest::newRow("first cell") << 2 << "" << 0;
        // A refuseCall of 0 refuses no call by number, which leaves the member name to decide. It
        // matches Value in spite of its small v.
        QTest::newRow("member, any case") << 0 << "value" << 0;
        // Nothing in the loop sets a row height, so the plan never strikes and all five cells are
        // written.
        QTest::newRow("member never called") << 0 << "RowHeight" << 5;
    }
    void faultInjector() {
        QFETCH(int, refuseCall);
        QFETCH(QString, refuseMember);
        QFETCH(int, cellsWritten);
        FaultPlan plan;
        plan.refuseCall = refuseCall;
        plan.refuseMember = refuseMember.toStdString();
        // The fault injector wraps the recorder, so the log shows what got through.
        auto log = std::make_shared<CallLog>();
        // The order of wrapping matters: a refused call stops in the injector and never reaches
        // the recorder. With the recorder outside, the log would be offered the refused call as
        // well.
        ScopedEngine use(faultInjectingEngine(recordingEngine(builtinEngine(), log), plan));
        Application app = CreateObject("Excel.Application");
        Worksheet ws = app.Workbooks().Add().Worksheets(1);
        // This drops the line for Workbooks.Add(), so what the log holds afterwards is cells only.
        // The injector's own count is not reset and stands at 1.
        log->lines.clear();
        int written = 0;
        try {
            for (int i = 1; i <= 5; ++i) {
                // Finding the cell does not count as a call; only the write of its value does.
                // That is why each pass moves the count on by one.
                ws.Cells(i, 1).Value = i;
                // Reached only when the write went through, so the refused cell is not counted.
                ++written;
            }
        } catch (const Error& e) {
            QVERIFY(QString::fromUtf8(e.what()).contains("injected fault"));
        }
        QCOMPARE(written, cellsWritten);
        QCOMPARE(int(log->lines.size()), cellsWritten);
    }

    void faultInjectorRefusesCreation() {
        // Here creation itself is refused, so the error comes before there is any object to call.
        FaultPlan plan;
        plan.refuseCreation = true;
        ScopedEngine use(faultInjectingEngine(builtinEngine(), plan));
        QVERIFY_THROWS_EXCEPTION(Error, CreateObject("Excel.Application"));
    }

    // Every member that changes what the file holds marks the workbook modified, so the
    // window repaints and the unsaved-changes question is asked.
    void everyWriteMarksTheWorkbookModified() {
        using Write = std::function<void(Workbook&, Worksheet&, Shape&)>;
        // Each entry pairs the member's name, shown when a check fails, with one write to it. All
        // the writes take the same three handles and leave the ones they do not need unnamed, so a
        // single loop can run them all. A new member that changes the file belongs in this table.
        const std::vector<std::pair<const char*, Write>> writes = {
            {"Range.Value", [](Workbook&, Worksheet& ws, Shape&) { ws.Range("A1").Value = "x"; }},
            {"Range.Formula",
             [](Workbook&, Worksheet& ws, Shape&) { ws.Range("A1").put("Formula", "=1+1"); }},
            {"Range.NumberFormatLocal",
             [](Workbook&, Worksheet& ws, Shape&) { ws.Range("A1").NumberFormatLocal = "d"; }},
            {"Range.NumberFormat",
             [](Workbook&, Worksheet& ws, Shape&) { ws.Range("A1").put("NumberFormat", "d"); }},
            {"Range.MergeCells",
             [](Workbook&, Worksheet& ws, Shape&) { ws.Range("A1:B2").MergeCells = true; }},
            {"Range.ShrinkToFit",
             [](Workbook&, Worksheet& ws, Shape&) { ws.Range("A1").ShrinkToFit = true; }},
            {"Range.HorizontalAlignment",
             [](Workbook&, Worksheet& ws, Shape&) { ws.Range("A1").HorizontalAlignment = 3; }},
            {"Range.VerticalAlignment",
             [](Workbook&, Worksheet& ws, Shape&) { ws.Range("A1").VerticalAlignment = 1; }},
            {"Range.RowHeight",
             [](Workbook&, Worksheet& ws, Shape&) { ws.Range("A1").RowHeight = 20; }},
            {"Range.ColumnWidth",
             [](Workbook&, Worksheet& ws, Shape&) { ws.Columns(1).ColumnWidth = 5; }},
            {"Font.Name",
             [](Workbook&, Worksheet& ws, Shape&) { ws.Range("A1").Font().Name = "ＭＳ Ｐ明朝"; }},
            {"Font.Size",
             [](Workbook&, Worksheet& ws, Shape&) { ws.Range("A1").Font().Size = 12; }},
            {"Font.ColorIndex",
             [](Workbook&, Worksheet& ws, Shape&) { ws.Range("A1").Font().ColorIndex = 3; }},
            {"Interior.ColorIndex",
             [](Workbook&, Worksheet& ws, Shape&) { ws.Range("A1").Interior().ColorIndex = 19; }},
            {"Border.LineStyle",
             [](Workbook&, Worksheet& ws, Shape&) { ws.Range("A1").Borders(3).LineStyle = 12; }},
            {"Border.Weight",
             [](Workbook&, Worksheet& ws, Shape&) { ws.Range("A1").Borders(1).Weight = 1; }},
            {"Worksheet.Name", [](Workbook&, Worksheet& ws, Shape&) { ws.Name = "全体工程表"; }},
            {"Sheets.Add", [](Workbook& wb, Worksheet&, Shape&) { wb.Sheets().Add(); }},
            {"PageSetup.TopMargin",
             [](Workbook&, Worksheet& ws, Shape&) { ws.PageSetup().TopMargin = 1; }},
            {"PageSetup.BottomMargin",
             [](Workbook&, Worksheet& ws, Shape&) { ws.PageSetup().BottomMargin = 1; }},
            {"PageSetup.LeftMargin",
             [](Workbook&, Worksheet& ws, Shape&) { ws.PageSetup().LeftMargin = 1; }},
            {"PageSetup.RightMargin",
             [](Workbook&, Worksheet& ws, Shape&) { ws.PageSetup().RightMargin = 15; }},
            {"PageSetup.HeaderMargin",
             [](Workbook&, Worksheet& ws, Shape&) { ws.PageSetup().put("HeaderMargin", 1); }},
            {"PageSetup.FooterMargin",
             [](Workbook&, Worksheet& ws, Shape&) { ws.PageSetup().put("FooterMargin", 1); }},
            {"PageSetup.CenterHorizontally",
             [](Workbook&, Worksheet& ws, Shape&) { ws.PageSetup().CenterHorizontally = true; }},
            {"PageSetup.CenterVertically",
             [](Workbook&, Worksheet& ws, Shape&) { ws.PageSetup().CenterVertically = true; }},
            {"PageSetup.FitToPagesTall",
             [](Workbook&, Worksheet& ws, Shape&) { ws.PageSetup().FitToPagesTall = 1; }},
            {"PageSetup.FitToPagesWide",
             [](Workbook&, Worksheet& ws, Shape&) { ws.PageSetup().FitToPagesWide = 1; }},
            {"PageSetup.PaperSize",
             [](Workbook&, Worksheet& ws, Shape&) { ws.PageSetup().PaperSize = 8; }},
            {"PageSetup.Orientation",
             [](Workbook&, Worksheet& ws, Shape&) { ws.PageSetup().Orientation = 2; }},
            {"PageSetup.Zoom",
             [](Workbook&, Worksheet& ws, Shape&) { ws.PageSetup().put("Zoom", 80); }},
            {"HPageBreaks.Add",
             [](Workbook&, Worksheet& ws, Shape&) { ws.HPageBreaks().Add(ws.Range("A54")); }},
            {"Shapes.AddLine",
             [](Workbook&, Worksheet& ws, Shape&) { ws.Shapes().AddLine(0, 0, 10, 10); }},
            {"Shape.Name", [](Workbook&, Worksheet&, Shape& line) { line.put("Name", "bar"); }},
            {"Line.Weight", [](Workbook&, Worksheet&, Shape& line) { line.Line().Weight = 2; }},
            {"Line.BeginArrowheadStyle",
             [](Workbook&, Worksheet&, Shape& line) { line.Line().BeginArrowheadStyle = 6; }},
            {"Line.EndArrowheadStyle",
             [](Workbook&, Worksheet&, Shape& line) { line.Line().EndArrowheadStyle = 3; }},
            {"ForeColor.RGB",
             [](Workbook&, Worksheet&, Shape& line) { line.Line().ForeColor().RGB = 255; }},
            {"CustomXMLParts.Add",
             [](Workbook& wb, Worksheet&, Shape&) { wb.CustomXMLParts().Add("<a/>"); }},
        };
        QTemporaryDir dir;
        for (const auto& [member, write] : writes) {
            // Each write gets a new application and workbook, so a mark left by one entry cannot
            // make the next one pass.
            Application app = CreateObject("Excel.Application");
            Workbook wb = app.Workbooks().Add();
            Worksheet ws = wb.Worksheets(1);
            // The line is added before the save. Added after it, the line would set the mark by
            // itself and hide a write that does not.
            Shape line = ws.Shapes().AddLine(0, 0, 9, 9);  // for the writes to a line
            wb.SaveAs(dir.filePath("clean.xlsx").toStdString());
            // Shows that the save cleared the mark; only then does the check after the write prove
            // anything.
            QVERIFY2(!builtinModel(wb)->isModified(), member);
            int changes = 0;
            const int listener =
                builtinModel(wb)->addChangeListener([&](const auto&) { ++changes; });
            write(wb, ws, line);
            QVERIFY2(builtinModel(wb)->isModified(), member);
            // The mark and the notice to listeners are separate results, and a write needs both.
            // One write may give more than one notice, so only zero is wrong.
            QVERIFY2(changes > 0, member);
            // Taken off before changes goes out of scope, as a later notice would write to a
            // variable that is gone.
            builtinModel(wb)->removeChangeListener(listener);
        }
    }

    // CustomXMLParts.Add takes one well-formed document and refuses anything else with the
    // reason, adding nothing: the check streams the text (a document of many bars is not
    // built to be checked) and is no looser than the document it replaced.
    void customXmlWellFormed_data() {
        QTest::addColumn<QByteArray>("xml");  // bytes: a cut UTF-8 sequence too
        QTest::addColumn<bool>("taken");
        QTest::newRow("a root alone") << QByteArray("<a/>") << true;
        // A declaration before the root, a comment, and a line end after the root are all allowed
        // around the one element.
        QTest::newRow("a declaration, comments, a line end")
            << QByteArray("<?xml version=\"1.0\"?>\n<!-- x --><a>1</a>\n") << true;
        // References that XML defines itself, such as &amp;, and numeric ones need no declaration
        // and are taken.
        QTest::newRow("references") << QByteArray("<a b=\"&amp;&#x3042;\">&lt;</a>") << true;
        QTest::newRow("empty") << QByteArray("") << false;
        QTest::newRow("text without an element") << QByteArray("bars") << false;
        QTest::newRow("unclosed") << QByteArray("<bars><bar>") << false;
        QTest::newRow("crossed tags") << QByteArray("<a><b></a></b>") << false;
        QTest::newRow("two roots") << QByteArray("<a/><b/>") << false;
        // Each tag is closed properly here, so a check that only matched up tags would let this
        // through.
        QTest::newRow("an attribute twice") << QByteArray("<a id=\"1\" id=\"2\"/>") << false;
        QTest::newRow("a bare ampersand") << QByteArray("<a>R&D</a>") << false;
        // nbsp comes from HTML. XML defines just amp, lt, gt, quot and apos, so without a
        // declaration it is an error.
        QTest::newRow("an undefined entity") << QByteArray("<a>&nbsp;</a>") << false;
        QTest::newRow("a control character") << QByteArray("<a>\x01</a>") << false;
        // E3 81 is the start of a three-byte UTF-8 sequence whose last byte is missing. The column
        // holds bytes because a QString could not carry this unchanged.
        QTest::newRow("a cut character") << QByteArray("<a>\xE3\x81</a>") << false;
    }
    void customXmlWellFormed() {
        QFETCH(QByteArray, xml);
        QFETCH(bool, taken);
        // The application handle is a temporary and is gone after this line, so the workbook
        // handle alone must keep its workbook usable.
        Workbook wb = CreateObject("Excel.Application").Workbooks().Add();
        const std::string text =
            xml.startsWith("<a>\xE3") ? std::string("<a>\xE3\x81</a>") : xml.toStdString();
        try {
            wb.CustomXMLParts().Add(text);
            // Reached only when Add() did not throw, so a document that should have been refused
            // fails here.
            QVERIFY2(taken, "taken");
            // The text comes back exactly as given, declaration, comments and last line end
            // included; it is not written anew from a parsed form.
            QCOMPARE(wb.CustomXMLParts().Item(1).XML.get(), text);
        } catch (const Error& e) {
            QVERIFY2(!taken, e.what());
            QVERIFY2(QString::fromUtf8(e.what()).contains("整形式"), e.what());
            // The refusal must leave no half-added part. Numbers come back from the interface as
            // double, hence 0.0.
            QCOMPARE(wb.CustomXMLParts().Count.get(), 0.0);
        }
    }

    // Custom XML data: added to a new workbook and to one read from a file, saved and
    // opened again with its text and namespace; a part deleted leaves the package with its
    // properties and relationship, and the others stay.
    void customXmlParts() {
        // The first document declares its namespace as the default one and the second through a
        // prefix, so both ways of finding NamespaceURI are covered. The Japanese text in the
        // second also tests the encoding through a save.
        const std::string first = R"(<bars xmlns="urn:tarvelo:bars:1"><bar id="1"/></bars>)";
        const std::string second = R"(<t:notes xmlns:t="urn:example:notes">メモ</t:notes>)";
        QTemporaryDir dir;
        const auto path = [&](const char* name) { return dir.filePath(name).toStdString(); };
        Application app = CreateObject("Excel.Application");
        Workbook wb = app.Workbooks().Add();
        CustomXMLPart part = wb.CustomXMLParts().Add(first);
        QCOMPARE(part.NamespaceURI.get(), std::string("urn:tarvelo:bars:1"));
        // This refusal comes between a good Add() and the save; the count of 1 after opening
        // a.xlsx shows that it left nothing in the file.
        QVERIFY_THROWS_EXCEPTION(Error, wb.CustomXMLParts().Add("<unclosed>"));
        wb.SaveAs(path("a.xlsx"));

        Workbook a = app.Workbooks().Open(path("a.xlsx"));
        QCOMPARE(a.CustomXMLParts().Count.get(), 1.0);
        QCOMPARE(a.CustomXMLParts().Item(1).XML.get(), first);
        // This time the part joins a workbook read from a file, so it has to fit in beside the
        // part already there.
        QCOMPARE(a.CustomXMLParts().Add(second).NamespaceURI.get(),
                 std::string("urn:example:notes"));
        a.SaveAs(path("b.xlsx"));

        Workbook b = app.Workbooks().Open(path("b.xlsx"));
        // Saving an opened workbook must write both the part it was read with and the new one.
        QCOMPARE(b.CustomXMLParts().Count.get(), 2.0);
        QCOMPARE(b.CustomXMLParts().Item(2).XML.get(), second);
        CustomXMLPart gone = b.CustomXMLParts().Item(1);
        // The handle outlives the part it stood for; using it afterwards throws and does not slip
        // to the part that takes its place.
        gone.Delete();
        QVERIFY_THROWS_EXCEPTION(Error, gone.XML.get());
        b.SaveAs(path("c.xlsx"));

        QFile file(dir.filePath("c.xlsx"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // A map sorts by name, so the list of custom parts below has a fixed order whatever the
        // order in the package.
        std::map<std::string, std::string> parts;
        for (auto& p :
             engine::xlsx::readPackage({bytes.constData(), std::size_t(bytes.size())}, "c.xlsx"))
            parts[p.name] = p.content;
        QStringList custom;
        for (const auto& [name, content] : parts)
            if (name.starts_with("customXml/")) custom << QString::fromStdString(name);
        // The remaining part keeps the number 2 and is not renumbered, and all three files of item
        // 1 are gone. The relationship and content-type checks below look for leftovers that would
        // point to those missing files.
        QCOMPARE(custom, QStringList({"customXml/_rels/item2.xml.rels", "customXml/item2.xml",
                                      "customXml/itemProps2.xml"}));
        QVERIFY(parts.at("xl/_rels/workbook.xml.rels").find("item1.xml") == std::string::npos);
        QVERIFY(parts.at("xl/_rels/workbook.xml.rels").find("item2.xml") != std::string::npos);
        QVERIFY(parts.at("[Content_Types].xml").find("itemProps1") == std::string::npos);
        Workbook c = app.Workbooks().Open(path("c.xlsx"));
        QCOMPARE(c.CustomXMLParts().Count.get(), 1.0);
        // Item() counts the parts that are there, not the numbers in their file names: item2.xml
        // is now Item(1).
        QCOMPARE(c.CustomXMLParts().Item(1).XML.get(), second);
    }
};

// No window is needed here either, so the main() it makes uses a QCoreApplication.
QTEST_GUILESS_MAIN(TestAutomation)
#include "tst_automation.moc"
