// Small helpers that make the windows' controls the way the windows describe them:
// a name, a place and size in client pixels, a caption, a colour. Shared by every window.
#pragma once

#include <QEvent>
#include <functional>

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>

namespace ui {

// An edit that reports clicks and double-clicks (the date and column fields open a
// picker when clicked).
class ClickableEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
signals:
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

// A date box of a question ("****/**/**" until filled) whose click asks `pick` (the
// calendar) for a date, given the box's text, and puts the answer in it.
ClickableEdit* newDateEdit(const QString& text, std::function<QString(const QString&)> pick,
                           QWidget* parent);

// A picture that reports clicks.
class ClickableImage : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

QColor rgb(unsigned value);  // 0xRRGGBB
// Fills the widget's background with `colour`.
void setBackground(QWidget* w, const QColor& colour);
// Sets the colour of the widget's text.
void setTextColour(QWidget* w, const QColor& colour);

QFrame* panel(QWidget* parent, const char* name, QRect r, QColor colour);
QPushButton* button(QWidget* parent, const char* name, QRect r, const QString& caption);
QLabel* label(QWidget* parent, const char* name, QPoint at, const QString& text,
              QColor colour = Qt::black, QColor background = QColor());
ClickableEdit* edit(QWidget* parent, const char* name, QRect r, const QString& text = {});
// Puts `text` in `l` on one line at most `width` wide, the label's top-left staying where it
// is: in a smaller font when the window's font is too wide for the room, wrapped only when
// even the smallest readable size is.
void fitOnOneLine(QLabel* l, const QString& text, int width);
QRadioButton* radio(QWidget* parent, const char* name, QPoint at, const QString& text,
                    QColor colour = Qt::black);
ClickableImage* image(QWidget* parent, const char* name, QRect r, const QPixmap& picture);

// A grid crossed by a red bar, 33 x 33: the program's own picture.
QPixmap chartPicture();

// Runs `action` whenever `button` becomes checked, by a click or from code, and never
// when it was checked already: the rule every radio button of the program follows.
template <class Fn>
void onChecked(QRadioButton* button, Fn action) {
    QObject::connect(button, &QRadioButton::toggled, button, [action](bool on) {
        if (on) action();
    });
}

// Makes the buttons one exclusive choice. Every set of radio buttons gets one: without it
// Qt groups all radio buttons under a common parent, nested ones included, so a choice in
// one set could uncheck a button of another.
void exclusive(QWidget* parent, std::initializer_list<QRadioButton*> buttons);

// Checks `button` (its action runs only if it was not checked before).
inline void check(QRadioButton* button) { button->setChecked(true); }

// Runs `action` with the pointer's place whenever the left button is released over `w`
// (after the widget's own handling of the release).
void onMouseRelease(QWidget* w, std::function<void(QPoint)> action);

// Runs `action` for every press, release and double-click of any button over `w`, before
// the widget handles it.
void onMouseButton(QWidget* w, std::function<void(QEvent::Type, Qt::MouseButton, QPoint)> action);

// Makes Enter and the keypad's Enter click `button` while it has the focus, as in a dialog.
void pressOnEnter(QPushButton* button);

// Moves the widgets of `part` that take Tab focus, in their present order, to follow
// `after` in the window's Tab order, as if `part` had been made right after `after`.
void followInTabOrder(QWidget* after, QWidget* part);

}  // namespace ui
