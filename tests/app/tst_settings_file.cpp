// The settings file: comma text, the line layout, encodings and line ends, partial
// reads, and the atomic write; the options file beside it.
#include <QTemporaryDir>
#include <QtTest>

#include "app/options_file.h"
#include "app/settings_file.h"
#include "support/platform.h"
#include "worklists/comma_text.h"

using namespace app;

namespace {
// Builds the baseline that most write tests start from: three lists of 14 rows, four empty cells
// in each row, options at 0 and three tab names. It comes to 56 lines when written, and the tests
// that index into the lines count on that size.
StoredSettings designTime() {
    StoredSettings s;
    for (int i = 0; i < 3; ++i) {
        StoredList& l = s.lists.emplace_back();
        l.rowCount = 14;
        // rows must hold as many entries as rowCount says, here 14. The reference l stays valid
        // because the next emplace_back comes only in the next pass.
        l.rows.assign(14, QStringList{"", "", "", ""});
    }
    s.drawingMode = 0, s.barMode = 0, s.floorPlacement = 0, s.textPosition = 0;
    s.tabNames = {QStringLiteral("ボタン1"), QStringLiteral("ボタン2"), QStringLiteral("ボタン3")};
    s.lastList = 0, s.barStyle = 0;
    return s;
}

// Rows of a read list as 4 cells, the cells past the items read left empty.
QStringList cellsOf(const QStringList& items) {
    // Reading may give fewer than four items, since "a,b" gives two, so a direct comparison with a
    // row of four cells would fail on size. A list that already has four or more comes back
    // unchanged.
    QStringList cells = items;
    while (cells.size() < 4) cells << QString();
    return cells;
}
}  // namespace

// Qt Test runs each private slot as a test, in the order declared. A slot ending in _data fills a
// table first, and its partner then runs once for each row, fetching the columns by name. The
// names and types in QFETCH must therefore match those in addColumn. Slots that touch the disk
// make their own temporary folder, so no file passes from one to the next.
class TestSettingsFile : public QObject {
    Q_OBJECT

private slots:
    void commaTextWrite_data() {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("line");
        // Four empty cells give only the three separators, with no quotes. Reading that line back
        // does not give empty cells, as commaTextRead shows.
        QTest::newRow("empty row") << QStringList{"", "", "", ""} << ",,,";
        QTest::newRow("a space b") << QStringList{"a b", "", "", ""} << "\"a b\",,,";
        // A cell of one space is quoted, so on paper it differs from an empty cell.
        QTest::newRow("single spaces")
            << QStringList{" ", " ", " ", " "} << "\" \",\" \",\" \",\" \"";
        // A comma or a quote inside a cell puts the whole cell in quotes, and the inner quote is
        // doubled: say "x" becomes "say ""x""". The empty third cell stays bare between its
        // commas.
        QTest::newRow("comma and quote")
            << QStringList{"a,b", "say \"x\"", "", "z"} << "\"a,b\",\"say \"\"x\"\"\",,z";
        // The full-width space does not call for quotes, though the ASCII space in "a b" above
        // does. Quoting on every kind of Unicode space would change the written text.
        QTest::newRow("ideographic space unquoted")
            << QStringList{"電気　工事", "", "", ""} << "電気　工事,,,";
    }
    void commaTextWrite() {
        QFETCH(QStringList, cells);
        QFETCH(QString, line);
        QCOMPARE(worklists::toCommaText(cells), line);
    }

    void commaTextRead_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("items");
        // An item with nothing between its commas reads as one space, not as empty text. Three
        // commas thus give four items of one space each, the same result as the quoted spaces in
        // the next row.
        QTest::newRow("three commas") << ",,," << QStringList{" ", " ", " ", " "};
        QTest::newRow("quoted spaces")
            << "\" \",\" \",\" \",\" \"" << QStringList{" ", " ", " ", " "};
        // Reading stops at four items, so the fifth is dropped without an error.
        QTest::newRow("five items") << "a,b,c,d,e" << QStringList{"a", "b", "c", "d"};
        QTest::newRow("one item") << "a" << QStringList{"a"};
        // An empty line gives no items at all, unlike ",,,", which gives four.
        QTest::newRow("empty line") << "" << QStringList{};
        QTest::newRow("doubled quote") << "\"say \"\"x\"\"\",b" << QStringList{"say \"x\"", "b"};
        // Without a closing quote the item runs to the end of the line, so the comma counts as
        // text and there is one item, not two.
        QTest::newRow("missing closing quote") << "\"abc,def" << QStringList{"abc,def"};
        QTest::newRow("blanks around") << "  a , b" << QStringList{"a", "b"};
        // Outside quotes a space parts items just as a comma does. That is why the writer has to
        // quote "a b".
        QTest::newRow("unquoted space splits") << "a b" << QStringList{"a", "b"};
        // A comma at the end opens one more item, which reads as a space like any other item left
        // blank.
        QTest::newRow("trailing comma") << "a," << QStringList{"a", " "};
    }
    void commaTextRead() {
        QFETCH(QString, line);
        QFETCH(QStringList, items);
        QCOMPARE(worklists::fromCommaText(line), items);
    }

    void commaTextRoundTrip() {
        // None of these cells is empty, because an empty cell would come back as one space and the
        // round trip would not be exact. There are four of them, the most a line gives back.
        const QStringList cells{"a,b", "\"q\"", "x y", "電気　工事"};
        QCOMPARE(worklists::fromCommaText(worklists::toCommaText(cells)), cells);
    }

    void designTimeFile() {
        const QStringList lines = settingsLines(designTime());
        // Each list takes one count line and 14 row lines, so three lists take 3 × 15 = 45. Eleven
        // option lines follow, which makes 56.
        QCOMPARE(lines.size(), 56);
        QCOMPARE(lines[0], QString("14"));
        QCOMPARE(lines[1], QString(",,,"));
        QCOMPARE(lines[45 + 8], QString());  // the reserved line
        QCOMPARE(lines[45 + 9], lines[45 + 10]);
        const SettingsRead r = parseSettingsLines(lines);
        QVERIFY(r.error.isEmpty());
        QCOMPARE(r.settings.lists.size(), std::size_t(3));
        // The cells were written empty and come back as single spaces, so the first read differs
        // from what designTime() built.
        QCOMPARE(r.settings.lists[2].rows[13], (QStringList{" ", " ", " ", " "}));
        // From the second write on, the file stays the same.
        StoredSettings second = r.settings;
        const QStringList again = settingsLines(second);
        // The spaces are now quoted, where the first write had bare commas. Quoted spaces read
        // back as the same spaces, so the third write equals the second.
        QCOMPARE(again[1], QString("\" \",\" \",\" \",\" \""));
        QCOMPARE(settingsLines(parseSettingsLines(again).settings), again);
    }

    void optionsAndTabNames() {
        StoredSettings s = designTime();
        // Each value differs from the 0 in designTime(), so a value lost on the way would show up
        // in the comparisons below.
        s.drawingMode = 1, s.barMode = 1, s.floorPlacement = 1, s.textPosition = 2;
        // Tab names keep outer spaces, quotes and commas. Under the comma-text rules 電灯,動力 would
        // split into two items, so a name must not be read with fromCommaText.
        s.tabNames = {QStringLiteral(" a, \"b\" "), QString(), QStringLiteral("電灯,動力")};
        s.lastList = 1, s.barStyle = 1;
        const SettingsRead r = parseSettingsLines(settingsLines(s));
        QVERIFY(r.error.isEmpty());
        // The expected side is an optional that holds a value, so a setting left unset by the
        // reader fails here even where its plain value would look right.
        QCOMPARE(r.settings.drawingMode, std::optional<int>(1));
        QCOMPARE(r.settings.textPosition, std::optional<int>(2));
        QCOMPARE(r.settings.tabNames[0], std::optional<QString>(QStringLiteral(" a, \"b\" ")));
        // An empty name is a value that was read, not a missing one: the optional is set and holds
        // empty text.
        QCOMPARE(r.settings.tabNames[1], std::optional<QString>(QString()));
        QCOMPARE(r.settings.lastList, std::optional<int>(1));
        QCOMPARE(r.settings.barStyle, std::optional<int>(1));
    }

    void unlistedValuesChangeNothing() {
        QStringList lines = settingsLines(designTime());
        // The first option line, after three lists of 1 + 14 lines. The offsets below hold only
        // while designTime() keeps 14 rows in each list.
        const int b = 45;
        // A value outside the accepted ones leaves its option unset and raises no error. Here 2 is
        // refused for the drawing mode, though optionsAndTabNames shows 2 being taken for the text
        // position.
        lines[b] = "2";
        lines[b + 3] = "x";
        lines[b + 7] = "3";
        lines[b + 8] = "anything";  // the reserved line is never looked at
        lines[b + 10] = "junk";     // nor is the last line
        const SettingsRead r = parseSettingsLines(lines);
        QVERIFY(r.error.isEmpty());
        QVERIFY(!r.settings.drawingMode && !r.settings.textPosition && !r.settings.lastList);
        // The neighbours of the refused lines are still read from their own places, so a bad value
        // does not shift the lines after it.
        QCOMPARE(r.settings.barMode, std::optional<int>(0));
        QCOMPARE(r.settings.barStyle, std::optional<int>(0));
    }

    void countZeroMakesOneRow() {
        // A count of 0 still uses up one row line, "a,b". If it did not, "a,b" would be taken for
        // the second list's count and the read would end in an error. The three lists take six
        // lines here, so the options start at index 6 and the third tab name, "z", is at index 12.
        const QStringList lines{"0", "a,b", "1", "c", "1", "d", "0", "0", "0",
                                "0", "x",   "y", "z", "0", "",  "0", "0"};
        const SettingsRead r = parseSettingsLines(lines);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.settings.lists[0].rowCount, 1);
        // Only two items were on the line, so cellsOf pads them to four before the comparison.
        QCOMPARE(cellsOf(r.settings.lists[0].rows[0]), (QStringList{"a", "b", "", ""}));
        QCOMPARE(r.settings.tabNames[2], std::optional<QString>("z"));
    }

    void partialReads_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("listsRead");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("lastList");  // the first cells of the last list read
        // A bad count line stops the read before its list is added, so only the first list is
        // there. In the rows below the count is good and the lines run out, so the list begun is
        // kept too and listsRead is 2.
        QTest::newRow("count not a number")
            << QStringList{"1", "a", "abc", "x"} << 1 << "整数" << QStringList{"a"};
        // Everything read before the missing line stays: the rows that are there.
        QTest::newRow("huge count") << QStringList{"1", "a", "2000000000", "x"} << 2
                                    << "途中で終わって" << QStringList{"x"};
        // The count promises five rows and three are there. Those three are kept and the error
        // says that the text ended early.
        QTest::newRow("count beyond the lines left")
            << QStringList{"1", "a", "5", "x", "y", "z"} << 2 << "途中で終わって"
            << QStringList{"x", "y", "z"};
        // The second list is added although no row line follows its count. It has no rows, yet its
        // rowCount is 1, as the last check of partialReads works out.
        QTest::newRow("count with no line after it")
            << QStringList{"1", "a", "3"} << 2 << "途中で終わって" << QStringList{};
        // All three lists are complete and one option line is there; the read fails for want of
        // the second option line. The lists already read stay in the result.
        QTest::newRow("ends in the options") << QStringList{"1", "a", "1", "b", "1", "c", "1"} << 3
                                             << "途中で終わって" << QStringList{"c"};
        QTest::newRow("empty file") << QStringList{} << 0 << "途中で終わって" << QStringList{};
    }
    void partialReads() {
        QFETCH(QStringList, lines);
        QFETCH(int, listsRead);
        QFETCH(QString, error);
        QFETCH(QStringList, lastList);
        const SettingsRead r = parseSettingsLines(lines);
        // The table holds only a part of each message, so the wording around it may change without
        // breaking the test.
        QVERIFY(r.error.contains(error));
        QCOMPARE(int(r.settings.lists.size()), listsRead);
        // back() on an empty vector is undefined, so the empty-file row has to end here.
        if (r.settings.lists.empty()) return;
        const StoredList& last = r.settings.lists.back();
        QStringList firsts;
        // value(0) gives empty text for a row without items, where indexing would be out of
        // bounds.
        for (const QStringList& row : last.rows) firsts << row.value(0);
        QCOMPARE(firsts, lastList);
        // rowCount follows the rows found, not the number in the file: after a count of 2000000000
        // with one row line left it is 1. It never drops below 1, so a list without rows reports
        // one row.
        QCOMPARE(last.rowCount, std::max(1, int(lastList.size())));
    }

    void decoding_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        // 電気 in code page 932, with a character the Windows table adds (①).
        QTest::newRow("cp932 by hand")
            << QByteArray("\x93\x64\x8B\x43\r\n\x87\x40\r\n") << QStringList{"電気", "①"};
        QTest::newRow("utf-8 mark")
            << QByteArray("\xEF\xBB\xBF\xE9\x9B\xBB\r\n") << QStringList{"電"};
        // The length has to be given: the bytes contain zeros, and without it QByteArray would
        // stop at the first one. Each character takes two bytes, low byte first, so FB 96 is
        // U+96FB.
        QTest::newRow("utf-16le mark")
            << QByteArray("\xFF\xFE\xFB\x96\x0D\x00\x0A\x00", 8) << QStringList{"電"};
        // A lone CR, a lone LF and the pair CR LF each end one line, and the last line counts
        // without any end. Treating CR LF as two ends would put an empty line between c and d.
        QTest::newRow("lone CR and LF")
            << QByteArray("a\rb\nc\r\nd") << QStringList{"a", "b", "c", "d"};
        // An empty line in the middle has to stay, since the settings are found by line position.
        // The line end after b closes b and does not start a further line.
        QTest::newRow("empty lines kept")
            << QByteArray("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"};
    }
    void decoding() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(decodeSettingsText(bytes), lines);
    }

    void encoding() {
        // Every line gets a CR LF, the last and empty one too, so two lines give two line ends.
        QCOMPARE(encodeSettingsText({"電気", ""}), QByteArray("\x93\x64\x8B\x43\r\n\r\n"));
        // Text the code page cannot hold goes out as UTF-8 with a mark, and comes back whole.
        const QStringList emoji{QStringLiteral("配線😀"), QStringLiteral("〜")};
        // One character outside the code page switches the whole text to UTF-8, not just its own
        // line. The mark at the front is what tells the reader which encoding to use.
        const QByteArray bytes = encodeSettingsText(emoji);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(decodeSettingsText(bytes), emoji);
    }

    void fileWriteAndRead() {
        QTemporaryDir dir;
        const QString path = dir.filePath("str.ssi");
        // A file that is not there has a status of its own, so a caller can tell a first run from
        // a file that exists but cannot be read.
        QCOMPARE(readSettingsFile(path).status, ReadStatus::Missing);
        writeSettingsFile(path, designTime());
        const SettingsFileRead r = readSettingsFile(path);
        QCOMPARE(r.status, ReadStatus::Read);
        QCOMPARE(r.read.settings.lists.size(), std::size_t(3));

        // A folder already holds the target name, so the write cannot put its file there and has
        // to throw instead of returning quietly.
        QVERIFY(QDir().mkdir(dir.filePath("taken")));
        try {
            writeSettingsFile(dir.filePath("taken"), designTime());
            QFAIL("wrote over a folder");
        } catch (const std::runtime_error& e) {
            // The message must name the file. It is read as UTF-8, because a path may hold
            // characters outside ASCII.
            QVERIFY(QString::fromUtf8(e.what()).contains(dir.filePath("taken")));
        }
    }

    // The options file: its one option, other lines kept in their order, a value it cannot
    // take named in the error with the option left at its default.
    void optionsLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("holidays");
        QTest::addColumn<QStringList>("otherLines");
        QTest::addColumn<QString>("error");  // a part of it; empty for none
        QTest::newRow("on") << "holidays=1\n" << true << QStringList{} << "";
        QTest::newRow("off, CR LF") << "holidays=0\r\n" << false << QStringList{} << "";
        QTest::newRow("spaces, byte-order mark") << "\xEF\xBB\xBFholidays = 1 \n"
                                                 << true << QStringList{} << "";
        // Lines with unknown keys and comments go to otherLines in file order, without the
        // holidays line that stood between them. The last line counts although it has no line end.
        QTest::newRow("a later version's lines kept")
            << "# mine\nzoom=2\nholidays=1\nweekends=1" << true
            << QStringList{"# mine", "zoom=2", "weekends=1"} << "";
        // The refused line is not kept in otherLines, so the next write drops it for good, while
        // zoom=2 survives.
        QTest::newRow("a value it cannot take")
            << "holidays=yes\nzoom=2\n"
            << false << QStringList{"zoom=2"} << "「holidays」の値「yes」は 0 か 1 です";
        QTest::newRow("empty file") << "" << false << QStringList{} << "";
    }
    void optionsLines() {
        QFETCH(QString, text);
        QFETCH(bool, holidays);
        QFETCH(QStringList, otherLines);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath("tarvelo.ini");
        {
            // The inner block closes the file before readOptionsFile opens it, so what was written
            // is flushed by then.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text.toUtf8());
        }
        const OptionsFileRead r = readOptionsFile(path);
        QCOMPARE(r.read.options.holidayColouring, holidays);
        QCOMPARE(r.read.options.otherLines, otherLines);
        // Failed does not mean that nothing was read: for the refused value the options and other
        // lines compared above are still filled in.
        QCOMPARE(r.status, error.isEmpty() ? ReadStatus::Read : ReadStatus::Failed);
        // contains() with empty text is true, so for a good file the second half does the work:
        // the path is in the message exactly when an error is expected.
        QVERIFY2(r.read.error.contains(error) && r.read.error.contains(path) == !error.isEmpty(),
                 qPrintable(r.read.error));

        // Written back: the option as it is now, every other line as it was.
        StoredOptions changed;
        // The option is turned round, so a write that did nothing would leave the old value and
        // fail below.
        changed.holidayColouring = !holidays;
        changed.otherLines = otherLines;
        writeOptionsFile(path, changed);
        const OptionsFileRead again = readOptionsFile(path);
        // The refused value was not written back, so the same path now reads without an error.
        QCOMPARE(again.status, ReadStatus::Read);
        QCOMPARE(again.read.options.holidayColouring, !holidays);
        QCOMPARE(again.read.options.otherLines, otherLines);
    }

    // The day-off options: Saturdays and the site's closed days, one line each, read back
    // as written; a closed line that is no day is named and left out, the others kept.
    void dayOffOptions() {
        QTemporaryDir dir;
        const QString path = dir.filePath("tarvelo.ini");
        StoredOptions o;
        o.saturdayColouring = true;
        // One closed period runs over the new year and names no year; the other is a single day in
        // a given year. Both forms must survive the write and the read.
        o.closedDays = core::parseClosedDays("12/29-1/3 年末年始\n2027/5/10 近隣行事\n");
        writeOptionsFile(path, o);
        const OptionsFileRead r = readOptionsFile(path);
        QCOMPARE(r.status, ReadStatus::Read);
        // The two colourings are separate options: turning on Saturdays leaves the holidays at
        // their default, off.
        QVERIFY(r.read.options.saturdayColouring && !r.read.options.holidayColouring);
        QCOMPARE(r.read.options.closedDays, o.closedDays);
        // The lines for Saturdays and closed days are recognised as options. If they were also
        // kept as other lines, each write would add them again.
        QVERIFY(r.read.options.otherLines.isEmpty());

        QFile f(path);
        QVERIFY(f.open(QIODevice::Append));
        // Appending gives a line of its own only because the written file ends with a line end.
        // The text is no day, as there is no month 13.
        f.write("closed=13/40 だめ\n");
        f.close();
        const OptionsFileRead bad = readOptionsFile(path);
        QCOMPARE(bad.status, ReadStatus::Failed);
        QVERIFY2(bad.read.error.contains("13/40"), qPrintable(bad.read.error));
        QCOMPARE(bad.read.options.closedDays, o.closedDays);
    }

    // The progress line's colours and weights: RRGGBB,points, written only when changed;
    // a value it cannot take is named and the line keeps its default.
    void progressLineOptions_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<uint>("rgb");  // as the style keeps it, red in the low byte
        QTest::addColumn<double>("weight");
        QTest::addColumn<QString>("error");
        // 00B050 has red 00, green B0 and blue 50. With red in the low byte the number is
        // 0x50B000, so the hex digits of the file cannot be taken over as they stand.
        QTest::newRow("green, 2 points") << "progress-line=00B050,2" << 0x50B000u << 2.0 << "";
        QTest::newRow("lower case, spaces")
            << "progress-line = ff0000 , 0.5" << 0x0000FFu << 0.5 << "";
        // The weight 9 is refused, and the line stays at its default of red and 1.5 points.
        QTest::newRow("too thick") << "progress-line=FF0000,9" << 0x0000FFu << 1.5 << "RRGGBB,太さ";
        // The weight 1 would be fine alone, but with a bad colour the whole value is refused and
        // the weight stays 1.5.
        QTest::newRow("not a colour") << "progress-line=red,1" << 0x0000FFu << 1.5 << "red,1";
    }
    void progressLineOptions() {
        QFETCH(QString, line);
        QFETCH(uint, rgb);
        QFETCH(double, weight);
        QFETCH(QString, error);
        // The second line gives the as-of line the very values it has by default. It is there to
        // show that a default is left out on writing even when the file had stated it.
        const OptionsRead r = parseOptionsLines({line, QStringLiteral("as-of-line=0070C0,0.75")});
        QVERIFY2(error.isEmpty() ? r.error.isEmpty() : r.error.contains(error),
                 qPrintable(r.error));
        // QCOMPARE wants the same type on both sides, hence the conversion from uint.
        QCOMPARE(r.options.progressLines.rgb, std::uint32_t{rgb});
        QCOMPARE(r.options.progressLines.weight, weight);
        // The as-of line at its defaults is not written; a changed line is, and reads back.
        const QStringList lines = app::optionsLines(r.options);
        QCOMPARE(lines.filter("as-of-line").size(), 0);
        // A refused value left the default in place, so no progress line is written for it; an
        // accepted one gives exactly one line.
        QCOMPARE(lines.filter("progress-line").size(), error.isEmpty() ? 1 : 0);
        QVERIFY(parseOptionsLines(lines).options.progressLines == r.options.progressLines);
        // With the as-of line at its defaults, only the progress line can make the options differ
        // from the defaults, and it does so only when it was accepted.
        QCOMPARE(allDefault(r.options), !error.isEmpty());
    }

    void optionsFileErrors() {
        QTemporaryDir dir;
        QCOMPARE(readOptionsFile(dir.filePath("tarvelo.ini")).status, ReadStatus::Missing);
        QVERIFY(QDir().mkdir(dir.filePath("taken")));
        const OptionsFileRead r = readOptionsFile(dir.filePath("taken"));
        QCOMPARE(r.status, ReadStatus::Failed);
        QVERIFY(r.read.error.contains(dir.filePath("taken")));
        try {
            // Default options must fail too: having nothing to store is no reason to skip the
            // write without a word.
            writeOptionsFile(dir.filePath("taken"), {});
            QFAIL("wrote over a folder");
        } catch (const std::runtime_error& e) {
            QVERIFY(QString::fromUtf8(e.what()).contains(dir.filePath("taken")));
        }
    }

    // Beside the program when it may be written there; else the user's own copy, read
    // from beside the program until that copy exists.
    void whereTheFileLives_data() {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("read");  // "program" or "user"
        QTest::addColumn<QString>("write");
        QTest::newRow("beside, writable") << "file"
                                          << "program"
                                          << "program";
        // With no file anywhere the read path still points beside the program, and reading it then
        // gives the status Missing.
        QTest::newRow("first run, writable folder") << ""
                                                    << "program"
                                                    << "program";
        QTest::newRow("read-only file") << "file read-only-file"
                                        << "program"
                                        << "user";
        QTest::newRow("read-only folder, no file") << "read-only-folder"
                                                   << "program"
                                                   << "user";
        QTest::newRow("installed, user's copy made") << "file read-only-file own"
                                                     << "user"
                                                     << "user";
    }
    void whereTheFileLives() {
        QFETCH(QString, setUp);
        QFETCH(QString, read);
        QFETCH(QString, write);
        // Only the row with read-only-folder contains the word "folder", so the read-only-file
        // rows still run on Windows.
        if (support::onWindows() && setUp.contains("folder"))
            QSKIP("a folder made read-only by its permission bits: none on Windows");
        QTemporaryDir dir;
        const QString program = dir.filePath("bin");
        const QString user = dir.filePath("config/Tarvelo");
        QVERIFY(QDir().mkpath(program));
        // An empty setUp must give no steps, hence the skipping of empty parts.
        const QStringList steps = setUp.split(' ', Qt::SkipEmptyParts);
        // The files are written before any permission is taken away; in the other order this write
        // would fail.
        if (steps.contains("file")) writeSettingsFile(program + "/str.ssi", designTime());
        // The test makes only the program folder, so this write has to create config/Tarvelo
        // itself.
        if (steps.contains("own")) writeSettingsFile(user + "/str.ssi", designTime());
        if (steps.contains("read-only-file"))
            QFile::setPermissions(program + "/str.ssi", QFile::ReadOwner | QFile::ReadGroup);
        // The read-only-file rows lock the folder as well, because write permission on a folder
        // lets a file in it be replaced even when the file itself is read-only. The execute bit
        // stays, so the files inside can still be reached.
        if (steps.contains("read-only-file") || steps.contains("read-only-folder"))
            QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
        const SettingsPaths paths = settingsPaths(program, user);
        QCOMPARE(paths.read, (read == "program" ? program : user) + "/str.ssi");
        QCOMPARE(paths.write, (write == "program" ? program : user) + "/str.ssi");
        // Write permission comes back so that QTemporaryDir can delete what the folder holds.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // What cannot be a settings file is reported as unreadable, without waiting or
    // reading it whole.
    void specialFilesAreUnreadable_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to /dev/zero") << "zero";
        QTest::newRow("folder") << "folder";
        QTest::newRow("larger than 1 MB") << "large";
    }
    void specialFilesAreUnreadable() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("str.ssi");
        if (support::onWindows() && (kind == "fifo" || kind == "zero"))
            QSKIP("Windows has no named pipes or devices in its folders");
        // Opening a FIFO for reading normally waits until someone writes. Nobody does here, so a
        // reader that opened it that way would hang the test.
        if (kind == "fifo") QVERIFY(support::makeFifo(path));
        // /dev/zero never comes to an end, so reading until the end of the file would not finish.
        if (kind == "zero") QVERIFY(QFile::link("/dev/zero", path));
        if (kind == "folder") QVERIFY(QDir().mkdir(path));
        if (kind == "large") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // One byte over the limit is the smallest file that must be refused for its size.
            f.write(QByteArray(int(kMaxSettingsFileBytes) + 1, 'x'));
        }
        const SettingsFileRead r = readSettingsFile(path);
        QCOMPARE(r.status, ReadStatus::Failed);
        QVERIFY2(r.read.error.contains(path), qPrintable(r.read.error));
        QVERIFY(r.read.settings.lists.empty());
    }

    // A hostile count line: the message quotes at most 80 characters of it.
    void hugeBadLinesAreQuotedShort_data() {
        QTest::addColumn<QByteArray>("bytes");
        // No line end occurs in these 1,048,576 bytes, so the decoder yields a single line, which
        // is then taken for the first count.
        QTest::newRow("1 MB of x") << QByteArray(1 << 20, 'x');
        QTest::newRow("100 KB of NUL") << QByteArray(100 * 1024, '\0');
        // The digit at the front does not help: the whole line must be an integer, so 2x is
        // refused and not read as 2.
        QTest::newRow("bad count") << QByteArray("2x\r\n");
    }
    void hugeBadLinesAreQuotedShort() {
        QFETCH(QByteArray, bytes);
        const SettingsRead r = parseSettingsLines(decodeSettingsText(bytes));
        QVERIFY(r.error.contains(QStringLiteral("整数ではありません")));
        // The limit of 150 leaves room for the message's own words around the quoted 80
        // characters.
        QVERIFY2(r.error.size() < 150, qPrintable(r.error.left(200)));
        // The line of NULs is quoted without the NULs themselves, which could cut the message
        // short wherever it is handled as a C string.
        QVERIFY(!r.error.contains(QChar(0)));
    }
};

// Makes a main() with a QCoreApplication, so the tests run without a display. The .moc include
// after it is needed because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settings_file.moc"
