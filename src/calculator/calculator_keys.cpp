// Key rules of a pocket calculator (what users of one expect), with two choices of ours: an
// impossible result shows "E" and starts afresh, and "." after "0" and an operator starts
// the second operand as it does after any other first number.
#include "calculator/calculator_keys.h"

#include <QLocale>
#include <cmath>
#include <cstdio>

namespace calculator {

namespace {
const QString kSignDivide = QStringLiteral("÷"), kSignTimes = QStringLiteral("✕"),
              kSignMinus = QStringLiteral("－"), kSignPlus = QStringLiteral("＋"),
              kSignPercent = QStringLiteral("％");

QString grouped(double v, bool leadingZero) {
    const double rounded = std::round(v * 100) / 100;
    if (rounded == 0 && !leadingZero) return {};
    // A fixed locale, so that the display groups thousands with commas on any system.
    QString text =
        QLocale(QLocale::English, QLocale::UnitedStates).toString(std::fabs(rounded), 'f', 2);
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    if (!leadingZero && text.startsWith(QStringLiteral("0."))) text.remove(0, 1);
    return (rounded < 0 ? QStringLiteral("-") : QString()) + text;
}

double displayValue(const QString& entry) {
    bool ok = false;
    const double v = entry.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;  // a text that is not a number shows as 0
}
}  // namespace

QString formatA(double v) { return grouped(v, true); }
QString formatB(double v) { return grouped(v, false); }

QString numberText(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return QString::fromLatin1(buf);
}

bool CalculatorKeys::signIsOperator() const {
    return sign == kSignDivide || sign == kSignTimes || sign == kSignMinus || sign == kSignPlus;
}

bool CalculatorKeys::entryOrFail(double& out) {
    bool ok = false;
    const double v = entry.toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        fail();
        return false;
    }
    out = v;
    return true;
}

void CalculatorKeys::fail() {
    // Division by zero or an entry that is not a number: say so and start afresh.
    entry = QStringLiteral("0");
    a = b = cotae = 0;
    kakunin = 1;
    tenosi = 0;
    sign.clear();
    display = kErrorDisplay;
}

void CalculatorKeys::digit(int d) {
    if (entry == QStringLiteral("0")) entry.clear();
    if (entry == QStringLiteral("-0")) return;
    if (entry == QStringLiteral("-")) sign.clear();
    if (signIsOperator()) {
        entry.clear();
        kakunin = 2;
    }
    if (ikool == 1) {
        entry.clear();
        ikool = 0;
    }
    entry += QString::number(d);
    sign.clear();
    display = formatA(displayValue(entry));
}

void CalculatorKeys::zero() {
    if (ikool == 1) clear();
    if (entry == QStringLiteral("-0")) return;
    if (signIsOperator()) {
        entry.clear();
        kakunin = 2;
    }
    entry += u'0';
    sign.clear();
    display = formatA(displayValue(entry));
}

void CalculatorKeys::point() {
    if (ikool == 1) clear();
    if (tenosi == 1) return;
    if (kakunin == 1) button20 = kCaptionTaxRate;
    // After an operator the point starts the second operand, after "0" as after any number.
    if (signIsOperator()) {
        entry = QStringLiteral("0.");
        sign.clear();
        kakunin = 2;
        tenosi = 1;
    } else if (entry == QStringLiteral("0")) {
        entry = QStringLiteral("0.");
        sign.clear();
        tenosi = 1;
    } else {
        entry += u'.';
        tenosi = 1;
    }
    display = formatB(displayValue(entry));
}

void CalculatorKeys::plusMinus() {
    if (ikool == 1) clear();
    if (entry == QStringLiteral("0") || !sign.isEmpty()) {
        if (!sign.isEmpty()) kakunin = 2;
        entry = QStringLiteral("-");
        display = formatB(0);
        return;
    }
    if (entry.startsWith(u'-'))
        entry.remove(0, 1);
    else
        entry.prepend(u'-');
    display = formatB(displayValue(entry));
}

void CalculatorKeys::operation(QChar code) {
    sign = code == u'/'   ? kSignDivide
           : code == u'*' ? kSignTimes
           : code == u'-' ? kSignMinus
                          : kSignPlus;
    double v = 0;
    if (!entryOrFail(v)) return;
    if (kakunin == 1) {
        sy = code;
        a = v;
        tenosi = 0;
        return;
    }
    b = v;
    equals();  // chained operators work left to right
    if (display != kErrorDisplay) sy = code;
}

void CalculatorKeys::percent() {
    if (kakunin != 2) return;
    double v = 0;
    if (!entryOrFail(v)) return;
    tenosi = 0;
    entry = numberText(a * v / 100);
    display = formatB(a * v / 100);
    sign = kSignPercent;
}

void CalculatorKeys::equals() {
    if (sign == kSignPercent) sign.clear();
    if (kakunin == 2 && !entryOrFail(b)) return;
    if (sy == u'/')
        cotae = a / b;
    else if (sy == u'*')
        cotae = a * b;
    else if (sy == u'-')
        cotae = a - b;
    else if (sy == u'+')
        cotae = a + b;
    if (!std::isfinite(cotae)) {
        fail();
        return;
    }
    if (!sy.isEmpty()) a = cotae;
    entry = numberText(cotae);
    display = formatB(cotae);
    if (display.isEmpty()) display = QStringLiteral("0");
    kakunin = 1;
    tenosi = 0;
}

void CalculatorKeys::clear() {
    entry = QStringLiteral("0");
    tenosi = 0;
    a = b = cotae = 0;
    kakunin = 1;
    ikool = 0;
    sign.clear();
    display = QStringLiteral("0");
    button20 = kCaptionTranslucent;
}

}  // namespace calculator
