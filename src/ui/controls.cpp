// Control construction.
#include "ui/controls.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <vector>

namespace ui {

// Makes child widgets with an object name, a geometry and colours, and attaches mouse and key
// reactions to them. The helpers hand back plain pointers, while the Qt parent given to each one
// owns the widget. Two subclasses turn mouse presses into signals after the base class has handled
// them; the other reactions come from event filters, each a child of the widget it watches, so it
// ends with that widget. The mouse filters let their events through, and the key filter consumes
// the Enter presses it acts on.
void ClickableEdit::mousePressEvent(QMouseEvent* e) {
    QLineEdit::mousePressEvent(e);
    if (e->button() == Qt::LeftButton) emit clicked();
}

// The first press of the pair has already emitted clicked(), so a double-click gives both signals,
// clicked() first. Unlike clicked(), this one is not limited to the left button.
void ClickableEdit::mouseDoubleClickEvent(QMouseEvent* e) {
    QLineEdit::mouseDoubleClickEvent(e);
    emit doubleClicked();
}

void ClickableImage::mousePressEvent(QMouseEvent* e) {
    QLabel::mousePressEvent(e);
    if (e->button() == Qt::LeftButton) emit clicked();
}

// Shifts bind tighter than &, so each byte is moved down and then masked: 0xFFFBF0 gives 255, 251,
// 240. Bits above the lowest 24 are dropped.
QColor rgb(unsigned value) {
    return QColor::fromRgb(static_cast<int>(value >> 16 & 0xFF),
                           static_cast<int>(value >> 8 & 0xFF), static_cast<int>(value & 0xFF));
}

void setBackground(QWidget* w, const QColor& colour) {
    w->setAutoFillBackground(true);
    // Starting from the widget's present palette keeps the other roles, so label() can set the
    // text colour first and the background after it.
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
}

void setTextColour(QWidget* w, const QColor& colour) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, colour);
    w->setPalette(pal);
}

QFrame* panel(QWidget* parent, const char* name, QRect r, QColor colour) {
    auto* p = new QFrame(parent);
    p->setObjectName(name);
    p->setGeometry(r);
    setBackground(p, colour);
    return p;
}

QPushButton* button(QWidget* parent, const char* name, QRect r, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(r);
    return b;
}

QLabel* label(QWidget* parent, const char* name, QPoint at, const QString& text, QColor colour,
              QColor background) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    setTextColour(l, colour);
    // The default QColor() is invalid and leaves the label without a fill of its own, so the
    // parent shows through.
    if (background.isValid()) setBackground(l, background);
    l->adjustSize();
    l->move(at);
    return l;
}

void fitOnOneLine(QLabel* l, const QString& text, int width) {
    constexpr int kSmallestPixels = 9;
    // The parent's font is the starting point because an earlier call may have shrunk the label's
    // own; a shorter text thus gets the full size back.
    QFont font = l->parentWidget() ? l->parentWidget()->font() : l->font();
    // QFontInfo gives a size in pixels even for a font set in points, where QFont::pixelSize()
    // would be -1.
    int pixels = QFontInfo(font).pixelSize();
    font.setPixelSize(pixels);
    // From 12 pixels this tries 11, 10 and 9 at most; a font already at 9 or below is not shrunk.
    while (pixels > kSmallestPixels && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPixelSize(--pixels);
    l->setFont(font);
    l->setText(text);
    // Measured again, since the loop also ends at the smallest size with the text still too wide.
    const bool wraps = QFontMetrics(font).horizontalAdvance(text) > width;
    l->setWordWrap(wraps);
    // heightForWidth() measures with the label's current wrap setting, so setWordWrap() has to
    // come before it.
    l->resize(width, wraps ? l->heightForWidth(width) : QFontMetrics(font).height() + 2);
}

ClickableEdit* edit(QWidget* parent, const char* name, QRect r, const QString& text) {
    auto* e = new ClickableEdit(text, parent);
    e->setObjectName(name);
    e->setGeometry(r);
    return e;
}

QRadioButton* radio(QWidget* parent, const char* name, QPoint at, const QString& text,
                    QColor colour) {
    auto* b = new QRadioButton(text, parent);
    b->setObjectName(name);
    setTextColour(b, colour);
    b->adjustSize();
    b->move(at);
    return b;
}

ClickableImage* image(QWidget* parent, const char* name, QRect r, const QPixmap& picture) {
    auto* i = new ClickableImage(parent);
    i->setObjectName(name);
    i->setGeometry(r);
    i->setPixmap(picture);
    i->setCursor(Qt::PointingHandCursor);
    return i;
}

// The group belongs to `parent`, which must live as long as the choice is to stay exclusive; the
// group does not own the buttons.
void exclusive(QWidget* parent, std::initializer_list<QRadioButton*> buttons) {
    auto* g = new QButtonGroup(parent);
    for (auto* b : buttons) g->addButton(b);
}

void followInTabOrder(QWidget* after, QWidget* part) {
    // The widgets are collected before any is moved, because setTabOrder() relinks the very chain
    // this loop walks. The chain is a ring, so the walk ends on coming back to the window.
    std::vector<QWidget*> moving;
    QWidget* window = part->window();
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
        if (part->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus)) moving.push_back(w);
    for (QWidget* w : moving) {
        QWidget::setTabOrder(after, w);
        // Each widget becomes the anchor of the next: X and Y moved after A give A, X, Y. With a
        // fixed anchor they would end up reversed.
        after = w;
    }
}

QPixmap chartPicture() {
    QPixmap pm(33, 33);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(QColor(0x80, 0x80, 0x80));
    // Lines at 0, 8, 16, 24 and 32 in both directions; the last ones need the 33rd pixel.
    for (int i = 0; i <= 32; i += 8) {
        p.drawLine(i, 0, i, 32);
        p.drawLine(0, i, 32, i);
    }
    p.setPen(QPen(Qt::red, 3));
    p.drawLine(4, 20, 28, 20);
    return pm;
}

namespace {
// The filter sees the release before the widget does, so the action is queued to run later. The
// watcher is the context of the queued call, which is dropped if the widget is destroyed first.
class ReleaseWatcher : public QObject {
public:
    ReleaseWatcher(QWidget* w, std::function<void(QPoint)> action)
        : QObject(w), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() == Qt::LeftButton) {
                // Copied now, because the event no longer exists when the queued call runs.
                const QPoint at = m->position().toPoint();
                // After the widget has handled the release (a radio button checks itself).
                QMetaObject::invokeMethod(
                    this, [this, at] { action_(at); }, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    std::function<void(QPoint)> action_;
};
}  // namespace

namespace {
// Runs the action directly inside the filter, before the widget reacts. A double-click arrives as
// press, release, double-click, release, so the action must expect two releases.
class ButtonWatcher : public QObject {
public:
    ButtonWatcher(QWidget* w, std::function<void(QEvent::Type, Qt::MouseButton, QPoint)> action)
        : QObject(w), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        const auto t = e->type();
        if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
            t == QEvent::MouseButtonDblClick) {
            auto* m = static_cast<QMouseEvent*>(e);
            action_(t, m->button(), m->position().toPoint());
        }
        return false;
    }

private:
    std::function<void(QEvent::Type, Qt::MouseButton, QPoint)> action_;
};

}  // namespace

namespace {
class EnterPresser : public QObject {
public:
    explicit EnterPresser(QPushButton* b) : QObject(b), button_(b) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        button_->click();
        // Consumed, so the key does not also travel on to the parent widgets.
        return true;
    }

private:
    QPushButton* button_;
};
}  // namespace

void pressOnEnter(QPushButton* button) { button->installEventFilter(new EnterPresser(button)); }

void onMouseButton(QWidget* w, std::function<void(QEvent::Type, Qt::MouseButton, QPoint)> action) {
    w->installEventFilter(new ButtonWatcher(w, std::move(action)));
}

void onMouseRelease(QWidget* w, std::function<void(QPoint)> action) {
    w->installEventFilter(new ReleaseWatcher(w, std::move(action)));
}

ClickableEdit* newDateEdit(const QString& text, std::function<QString(const QString&)> pick,
                           QWidget* parent) {
    auto* edit = new ClickableEdit(text, parent);
    edit->setPlaceholderText(QStringLiteral("****/**/**"));
    edit->setToolTip(QStringLiteral("クリックするとカレンダーが開きます"));
    // With an empty `pick` the box is an ordinary typed field. Otherwise `pick` runs inside the
    // mouse press, and an empty answer clears the box, which brings the placeholder back.
    if (pick)
        QObject::connect(edit, &ClickableEdit::clicked, edit,
                         [edit, pick = std::move(pick)] { edit->setText(pick(edit->text())); });
    return edit;
}

}  // namespace ui
