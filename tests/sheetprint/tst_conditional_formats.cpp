// Conditional formats as the spreadsheet applies them: cell value rules, top and bottom,
// duplicates, colour scales, data bars, by priority with stop-if-true.
#include <QtTest>

#include "engine/workbook.h"
#include "sheetprint/conditional_formats.h"

using engine::ConditionalRule;

namespace {
// A1:A10 hold 1..10, A11 holds 3 again.
std::shared_ptr<engine::Worksheet> numbers(engine::Workbook& wb) {
    // Up to row 10 a cell's value equals its row number, so expected rows can be read as values.
    // The second 3 in A11 gives the duplicate rule a pair to find and makes eleven cells for top
    // and bottom to count.
    auto s = wb.sheet(1);
    for (int r = 1; r <= 10; ++r) s->setNumber(engine::cellRect(r, 1), r);
    s->setNumber(engine::cellRect(11, 1), 3);
    return s;
}

// Operands are passed as formula text, so a string operand carries its own quotes. The
// differential is an index into the looks added to the workbook's styles, counted from 0 in the
// order of adding. Priority, rank, stops and flags keep their defaults for the caller to set.
ConditionalRule rule(ConditionalRule::Kind kind, std::string op = {},
                     std::vector<std::string> values = {}, int differential = 0) {
    ConditionalRule r;
    r.kind = kind;
    r.op = std::move(op);
    r.values = std::move(values);
    r.differential = differential;
    return r;
}
}  // namespace

// Every test builds its own workbook, loads its rules into the sheet and then asks conditionalLook
// for single cells by row and column, so no rule or value carries over from one test to the next.
class TestConditionalFormats : public QObject {
    Q_OBJECT

private slots:
    // The kind is a key that rules() turns into a rule. The lists hold row numbers, not values:
    // "between" includes both limits and also finds row 11, which holds 3.
    void rules_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QList<int>>("filled");  // the rows of A1:A11 the red fill shows on
        QTest::newRow("greater than 5") << "gt" << QList<int>{6, 7, 8, 9, 10};
        QTest::newRow("between 3 and 4") << "between" << QList<int>{3, 4, 11};
        QTest::newRow("equal to a text: none") << "text" << QList<int>{};
        QTest::newRow("a formula operand is not worked out") << "formula" << QList<int>{};
        QTest::newRow("top 2") << "top" << QList<int>{9, 10};
        QTest::newRow("bottom 20 %") << "bottom" << QList<int>{1, 2};
        QTest::newRow("duplicates") << "duplicate" << QList<int>{3, 11};
    }
    void rules() {
        QFETCH(QString, kind);
        QFETCH(QList<int>, filled);
        engine::Workbook wb("Book1", 1);
        auto s = numbers(wb);
        engine::DifferentialLook red;
        red.fillRgb = 0xFFC7CE;
        // This look becomes index 0, the one rule() refers to by default.
        wb.styles()->addDifferential(red);
        using K = ConditionalRule::Kind;
        // Both "top" and "bottom" fall through to the last branch and are told apart below. A new
        // key without a branch of its own would silently test a Top rule.
        ConditionalRule r = kind == "gt"          ? rule(K::CellIs, "greaterThan", {"5"})
                            : kind == "between"   ? rule(K::CellIs, "between", {"3", "4"})
                            : kind == "text"      ? rule(K::CellIs, "equal", {"\"済\""})
                            : kind == "formula"   ? rule(K::CellIs, "greaterThan", {"$B$1"})
                            : kind == "duplicate" ? rule(K::Duplicate)
                                                  : rule(K::Top);
        if (kind == "top") r.rank = 2;
        // 20 % of the eleven cells is 2.2, and two cells are expected: rows 1 and 2.
        if (kind == "bottom") r.rank = 20, r.percent = true, r.bottom = true;
        s->loadConditionalFormats({{{engine::parseRangeRef("A1:A11")}, {r}}});
        QList<int> got;
        // Rows are collected in rising order, so the expected lists must be in rising order too.
        for (int row = 1; row <= 11; ++row)
            if (sheetprint::conditionalLook(*s, row, 1).fill == QColor(0xFFC7CE)) got << row;
        QCOMPARE(got, filled);
        QVERIFY(!sheetprint::conditionalLook(*s, 1, 2).fill);  // outside the range
    }

    void scalesAndBars() {
        engine::Workbook wb("Book1", 1);
        auto s = numbers(wb);
        ConditionalRule scale = rule(ConditionalRule::Kind::ColourScale);
        // The min and max stops take their positions from the range's values, here 1 and 10, so
        // the 0 beside them plays no part in the expected colours.
        scale.stops = {{"min", 0, 0xFFFFFF}, {"max", 0, 0xFF0000}};
        ConditionalRule bar = rule(ConditionalRule::Kind::DataBar);
        bar.stops = {{"min", 0, 0x638EC6}, {"max", 0, 0x638EC6}};
        // Both rules cover the same cells and both show: the scale supplies the fill, the data bar
        // the bar.
        s->loadConditionalFormats({{{engine::parseRangeRef("A1:A10")}, {scale, bar}}});
        QCOMPARE(sheetprint::conditionalLook(*s, 1, 1).fill, std::optional(QColor(0xFFFFFF)));
        QCOMPARE(sheetprint::conditionalLook(*s, 10, 1).fill, std::optional(QColor(0xFF0000)));
        // A5 holds 5, and (5 - 1) / (10 - 1) = 4/9. From white to red, green falls from 255 to 255
        // * 5/9, about 142; the tolerance of 2 allows for rounding.
        const QColor middle = *sheetprint::conditionalLook(*s, 5, 1).fill;  // 4/9 of the way
        QVERIFY(middle.red() == 255 && std::abs(middle.green() - 142) <= 2);
        // The smallest value still gets a bar of 0.1 and the largest stops at 0.9.
        QCOMPARE(sheetprint::conditionalLook(*s, 1, 1).bar->first, 0.1);
        QCOMPARE(sheetprint::conditionalLook(*s, 10, 1).bar->first, 0.9);
        // A changed value moves the scale along.
        s->setNumber(engine::cellRect(10, 1), 100);
        // With 100 as the maximum, 9 sits at 8/99 of the scale and its green is about 234. Against
        // the old maximum of 10 it was at 8/9, about 28, so a stale scale fails here.
        QVERIFY(sheetprint::conditionalLook(*s, 9, 1).fill->green() > 150);
    }

    // The rule of higher priority sets what it sets; stop-if-true ends the others.
    void priorities() {
        engine::Workbook wb("Book1", 1);
        auto s = numbers(wb);
        engine::DifferentialLook green, redBold;
        green.fillRgb = 0xC6EFCE;
        redBold.fillRgb = 0xFFC7CE;
        redBold.fontRgb = 0x9C0006;
        redBold.bold = true;
        wb.styles()->addDifferential(green);
        wb.styles()->addDifferential(redBold);
        // The last argument picks the look: 0 is green and 1 is redBold, in the order they were
        // added.
        ConditionalRule high = rule(ConditionalRule::Kind::CellIs, "greaterThan", {"8"}, 0);
        high.priority = 1;
        high.stopIfTrue = true;
        ConditionalRule low = rule(ConditionalRule::Kind::CellIs, "greaterThan", {"5"}, 1);
        low.priority = 2;
        // Listed low first: the order of the file is not the order of priority.
        s->loadConditionalFormats({{{engine::parseRangeRef("A1:A10")}, {low, high}}});
        // 9 meets both rules. Green sets neither font nor bold, so only stop-if-true keeps the
        // lower rule from adding its own.
        const auto nine = sheetprint::conditionalLook(*s, 9, 1);
        QCOMPARE(nine.fill, std::optional(QColor(0xC6EFCE)));
        QVERIFY(!nine.bold && !nine.font);
        // 7 is not greater than 8, so the first rule neither applies nor stops anything, and the
        // second gives its whole look.
        const auto seven = sheetprint::conditionalLook(*s, 7, 1);
        QCOMPARE(seven.fill, std::optional(QColor(0xFFC7CE)));
        QCOMPARE(seven.font, std::optional(QColor(0x9C0006)));
        QCOMPARE(seven.bold, std::optional(true));
    }
};

QTEST_MAIN(TestConditionalFormats)
#include "tst_conditional_formats.moc"
