// The strip measures a tab when it first shows it and keeps the width; painting and
// clicks walk from the first tab in view only.
#include "sheetview/sheet_tabs.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace sheetview {

// Shows one page at a time above a strip of tabs that scrolls by whole tabs. The stacked widget
// decides which page is current: a click on the strip goes to setCurrentIndex(), and the widget's
// currentChanged then marks the tab, scrolls it into view and is passed on to the window. The
// strip's texts and widths_ run parallel to the pages, so an insertion has to update all three at
// the same index.
class SheetTabStrip : public QWidget {
public:
    explicit SheetTabStrip(QWidget* parent) : QWidget(parent) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    std::vector<QString> texts;
    int current = -1;
    int first = 0;  // the first tab in view
    std::function<void(int)> clicked;

    // The width starts as 0, to be measured on demand. An insertion left of the view moves first
    // along, so the tabs in view stay put: with first at 4, an insertion at 2 makes it 5.
    void inserted(int index) {
        widths_.insert(widths_.begin() + index, 0);
        if (index < first) ++first;
        update();
    }
    void retitled(int index) {
        widths_[static_cast<std::size_t>(index)] = 0;
        update();
    }
    // Scrolls so that the current tab is in view.
    void showCurrent() {
        if (current < 0) return;
        if (current < first) first = current;
        // Back from the current tab while the tabs from `first` to it do not fit.
        int room = width(), start = current;
        for (int i = current; i >= 0; --i) {
            room -= tabWidth(i);
            if (room < 0) break;
            start = i;
        }
        first = std::max(first, start);
        update();
    }
    void scrollBy(int tabs) {
        // The last tab can be scrolled to the left edge but not past it; without tabs first stays
        // 0.
        first = std::clamp(first + tabs, 0, std::max(0, static_cast<int>(texts.size()) - 1));
        update();
    }
    QSize sizeHint() const override { return tabSize(QStringLiteral("Sheet1")); }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        int x = 0;
        for (int i = first; i < static_cast<int>(texts.size()) && x < width(); ++i) {
            QStyleOptionTab option;
            option.initFrom(this);
            option.shape = QTabBar::RoundedSouth;
            option.documentMode = true;
            option.text = texts[static_cast<std::size_t>(i)];
            option.rect = QRect(x, 0, tabWidth(i), height());
            option.position = i == first ? QStyleOptionTab::Beginning : QStyleOptionTab::Middle;
            if (i == current) option.state |= QStyle::State_Selected;
            p.drawControl(QStyle::CE_TabBarTab, option);
            x += tabWidth(i);
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        int x = 0;
        for (int i = first; i < static_cast<int>(texts.size()) && x < width(); ++i) {
            // x is now this tab's right edge, so the first tab whose edge lies beyond the click
            // was hit; a click right of the last tab does nothing.
            x += tabWidth(i);
            if (e->position().x() < x) {
                if (clicked) clicked(i);
                return;
            }
        }
    }
    void wheelEvent(QWheelEvent* e) override {
        scrollBy(e->angleDelta().y() > 0 ? -1 : 1);
        e->accept();
    }
    void resizeEvent(QResizeEvent*) override { showCurrent(); }
    void changeEvent(QEvent* e) override {
        // Widths depend on font and style, so they are forgotten here and measured again when next
        // needed.
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
            std::fill(widths_.begin(), widths_.end(), 0);
        QWidget::changeEvent(e);
    }

private:
    // A tab's size as a tab bar measures it: the text with the style's spacing around it.
    QSize tabSize(const QString& text) const {
        QStyleOptionTab option;
        option.initFrom(this);
        option.shape = QTabBar::RoundedSouth;
        option.documentMode = true;
        option.text = text;
        const QSize shown = fontMetrics().size(Qt::TextShowMnemonic, text);
        const QSize contents(
            shown.width() + style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this),
            shown.height() + style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this));
        return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, contents, this);
    }
    int tabWidth(int i) const {
        int& w = widths_[static_cast<std::size_t>(i)];
        // At least 1, since 0 would read as unmeasured and be worked out again at each call.
        if (!w) w = std::max(1, tabSize(texts[static_cast<std::size_t>(i)]).width());
        return w;
    }
    mutable std::vector<int> widths_;  // 0: not measured yet
};

SheetTabs::SheetTabs(QWidget* parent)
    : QWidget(parent),
      pages_(new QStackedWidget(this)),
      strip_(new SheetTabStrip(this)),
      back_(new QToolButton(this)),
      forward_(new QToolButton(this)) {
    back_->setText(QStringLiteral("◀"));
    back_->setToolTip(QStringLiteral("前のシート見出しへ"));
    forward_->setText(QStringLiteral("▶"));
    forward_->setToolTip(QStringLiteral("次のシート見出しへ"));
    for (QToolButton* b : {back_, forward_}) b->setAutoRaise(true);
    connect(back_, &QToolButton::clicked, this, [this] { strip_->scrollBy(-1); });
    connect(forward_, &QToolButton::clicked, this, [this] { strip_->scrollBy(1); });
    // A click does not mark the tab itself; the mark follows from the connection below once the
    // page has switched.
    strip_->clicked = [this](int index) { setCurrentIndex(index); };
    connect(pages_, &QStackedWidget::currentChanged, this, [this](int index) {
        strip_->current = index;
        strip_->showCurrent();
        emit currentChanged(index);
    });
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    bottom->addWidget(back_);
    bottom->addWidget(forward_);
    bottom->addWidget(strip_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pages_, 1);
    layout->addLayout(bottom);
}

void SheetTabs::setCurrentIndex(int index) { pages_->setCurrentIndex(index); }

// The order matters: for the first page insertWidget() emits currentChanged at once, and
// showCurrent() then reads the text and width of that tab, so both entries must already be there.
void SheetTabs::insertTab(int index, QWidget* page, const QString& text) {
    strip_->texts.insert(strip_->texts.begin() + index, text);
    strip_->inserted(index);
    // Qt shifts its own current index without a signal when a page goes in at or before it, so the
    // strip keeps step here: current 2 with an insertion at 1 becomes 3.
    if (strip_->current >= index) ++strip_->current;
    pages_->insertWidget(index, page);  // the first page becomes current: currentChanged
}

QString SheetTabs::tabText(int index) const {
    return strip_->texts.at(static_cast<std::size_t>(index));
}

void SheetTabs::setTabText(int index, const QString& text) {
    QString& held = strip_->texts.at(static_cast<std::size_t>(index));
    if (held == text) return;
    held = text;
    strip_->retitled(index);
}

QWidget* SheetTabs::strip() const { return strip_; }

}  // namespace sheetview
