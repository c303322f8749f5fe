// The numeric input calculator window Tdentakukun ("数値入力用の電卓"): keys, display,
// translucency and the tax-rate setting written to zeiritu.ini. Callers show it modally
// and read the entry text from Label1.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <array>

#include "calculator/calculator_keys.h"

namespace calculator {

inline constexpr const char* kTaxRateFileName = "zeiritu.ini";

// The rate stored in zeiritu.ini (its second line), or "" when there is none.
QString readTaxRate(const QString& path);
// Writes the empty line and the rate, CR LF each, atomically; throws std::runtime_error.
void writeTaxRate(const QString& path, const QString& rate);

class Tdentakukun : public QDialog {
    Q_OBJECT
public:
    // `programFolder` holds zeiritu.ini; by default the folder of the program file.
    explicit Tdentakukun(QWidget* parent = nullptr, const QString& programFolder = QString());

    QFrame *Panel1 = nullptr, *Panel2 = nullptr;
    QLabel* Label2 = nullptr;                  // operator sign
    QLabel* Label10 = nullptr;                 // the display
    QLabel* Label1 = nullptr;                  // the entry text callers read (not shown)
    std::array<QPushButton*, 10> digitKeys{};  // Button10 ("0"), Button1..Button9
    QPushButton* Button11 = nullptr;           // "."
    QPushButton* Button12 = nullptr;           // "÷"
    QPushButton* Button13 = nullptr;           // "✕"
    QPushButton* Button14 = nullptr;           // "－"
    QPushButton* Button15 = nullptr;           // "＋"
    QPushButton* Button16 = nullptr;           // "％"
    QPushButton* Button17 = nullptr;           // "＝": the result as the entry
    QPushButton* Button18 = nullptr;           // "閉じる"
    QPushButton* Button19 = nullptr;           // "C"
    QPushButton* Button20 = nullptr;           // "半透明": translucency (its caption changes)
    QPushButton* Button21 = nullptr;           // "キャンセル"
    QPushButton* Button22 = nullptr;           // "+/-"

    CalculatorKeys keys;
    int toumei = 0;  // 1 the window is translucent
    QString zei;     // the tax rate as typed

    void ButtonDigitClick(int d);
    void Button17Click();  // ＝
    void Button19Click();  // C
    void Button20Click();  // translucency, or the tax-rate setting

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void show_();  // copies the state to the labels
    void taxRateSetting();
    QString programFolder_;
};

}  // namespace calculator
