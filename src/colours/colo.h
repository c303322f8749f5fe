// The colour picker window Tcolo ("カラー選択フォーム"): the 56 colours of the palette as
// a picture with a numbered button over each number. Callers show it modally and read
// the chosen number from Label2; a pick also paints the swatches it is given.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <array>

namespace colours {

// The palette picture: four columns of fourteen rows, each a number and a bar in its colour.
QPixmap palettePicture(QSize size);

class Tcolo : public QDialog {
    Q_OBJECT
public:
    explicit Tcolo(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;                      // the chosen number, "3" at start
    QFrame* Panel10 = nullptr;                     // swatch of the chosen colour
    QLabel* Image1 = nullptr;                      // the palette picture
    std::array<QPushButton*, 56> numberButtons{};  // "1".."56"

    // The main window's swatches (Panel28, Panel29) that a pick paints too.
    QList<QFrame*> callerSwatches;

    void ButtonNumberClick(int n);

protected:
    void showEvent(QShowEvent* e) override;
};

}  // namespace colours
