// The settings panel Panel16 (over the start panel): how bars are drawn (by dates or by
// column names, lines or fills), where their labels sit, the list tabs' captions, and the
// way into the work item editor; its part of str.ssi.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace app {

struct StoredSettings;

class SettingsPanel : public QFrame {
    Q_OBJECT
public:
    // Hidden at first, inside the start panel `startPanel`.
    explicit SettingsPanel(QWidget* startPanel);

    QRadioButton* RadioButton1 = nullptr;  // "日付と行数で線を引く" (its caption is Label21)
    QRadioButton* RadioButton2 = nullptr;   // "列名と行数で線を引く" (Label22)
    QRadioButton* RadioButton15 = nullptr;  // "罫線スタイル" (Label39)
    QRadioButton* RadioButton16 = nullptr;  // "ｾﾙ塗り潰し" (Label40)
    QRadioButton* RadioButton9 = nullptr;   // "上": labels at the top of their cell
    QRadioButton* RadioButton10 = nullptr;  // "中": in the middle
    QRadioButton* RadioButton11 = nullptr;  // "下": at the bottom
    QLabel* Label21 = nullptr;              // "日付と行数で線を引く"
    QLabel* Label22 = nullptr;              // "列名と行数で線を引く"
    QLabel* Label39 = nullptr;              // "罫線スタイル"
    QLabel* Label40 = nullptr;              // "ｾﾙ塗り潰し"
    QLineEdit* Edit8 = nullptr;             // "ボタン1": list tab 1's caption
    QLineEdit* Edit9 = nullptr;             // "ボタン2": list tab 2's caption
    QLineEdit* Edit10 = nullptr;            // "ボタン3": list tab 3's caption
    QPushButton* Button24 = nullptr;        // "作業項目の編集"
    QPushButton* ButtonClosed = nullptr;    // "休業日...": the site's closed days

    // The label height in force: 0 top, 1 centre, 2 bottom; shown when the bar panel
    // changes it.
    int labelHeight() const;
    void showLabelHeight(int height);

    // The panel's part of str.ssi: drawing mode, label height, tab captions, bar style.
    void applySettings(const StoredSettings& s);
    void storeSettings(StoredSettings& s) const;

signals:
    void drawingModeChosen(bool byColumns);  // RadioButton1 or RadioButton2 checked
    void barStyleChosen(bool fill);          // RadioButton15 or RadioButton16 checked
    void labelHeightChosen(int height);      // RadioButton9..RadioButton11 checked
    void editItemsClicked();                 // Button24
    void closedDaysClicked();                // ButtonClosed
};

// The date choices (the settings panel's and the bar panel's) work on this program's own
// charts: a click on `dates` says so, over `window`.
void sayOnlyOnOwnCharts(QWidget* window, QRadioButton* dates);

}  // namespace app
