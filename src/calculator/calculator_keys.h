// The calculator's arithmetic, key by key, without a window: the entry text, the sign
// on show, the operands and flags, and the two display formats.
#pragma once

#include <QString>

namespace calculator {

inline const QString kCaptionTranslucent = QStringLiteral("半透明");
inline const QString kCaptionOpaque = QStringLiteral("表示ＯＮ");
inline const QString kCaptionTaxRate = QStringLiteral("税率設定");
inline const QString kErrorDisplay = QStringLiteral("E");

// "#,##0.##": grouped, two decimals at most, a zero before the point.
QString formatA(double v);
// "#,###.##": the same without mandatory digits: 0 shows nothing, 0.5 shows .5.
QString formatB(double v);
// The shortest general form with up to 15 significant digits (1/3 -> 0.333333333333333).
QString numberText(double v);

struct CalculatorKeys {
    QString entry = QStringLiteral("0");  // the raw entry text callers read
    QString sign;                         // ÷ ✕ － ＋ ％ or empty
    QString display = QStringLiteral("0");
    QString button20 = kCaptionTranslucent;  // the caption decides what Button20 does
    double a = 0, b = 0, cotae = 0;
    QString sy;       // pending operation: / * - + or empty
    int kakunin = 1;  // 1 first operand or a result, 2 second operand
    int tenosi = 0;   // 1 the entry holds a point
    int ikool = 0;    // 1 a mouse "＝" result is on show

    void digit(int d);  // 1..9
    void zero();
    void point();
    void plusMinus();
    void operation(QChar code);  // '/', '*', '-', '+'
    void percent();
    void equals();
    void clear();

private:
    bool signIsOperator() const;
    // The entry as a number for arithmetic; when it is not one, shows the error instead.
    bool entryOrFail(double& out);
    void fail();
};

}  // namespace calculator
