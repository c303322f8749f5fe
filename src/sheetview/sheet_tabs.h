// The sheet tabs of a workbook window and the pages they bring forward: a strip along the
// bottom that lays out and paints only the tabs in view, so that a workbook of thousands of
// sheets opens as fast as one of three (a tab bar lays out every tab at each insertion).
#pragma once

#include <QStackedWidget>
#include <QToolButton>
#include <QWidget>
#include <vector>

namespace sheetview {

class SheetTabStrip;

// What the workbook window needs of a tab widget: tabs with texts, each over a page.
class SheetTabs : public QWidget {
    Q_OBJECT
public:
    explicit SheetTabs(QWidget* parent = nullptr);

    int count() const { return pages_->count(); }
    int currentIndex() const { return pages_->currentIndex(); }
    void setCurrentIndex(int index);
    void insertTab(int index, QWidget* page, const QString& text);
    QString tabText(int index) const;
    void setTabText(int index, const QString& text);
    QWidget* widget(int index) const { return pages_->widget(index); }
    int indexOf(QWidget* page) const { return pages_->indexOf(page); }
    // The tabs' strip (for tests and screenshots).
    QWidget* strip() const;

signals:
    void currentChanged(int index);

private:
    QStackedWidget* pages_;
    SheetTabStrip* strip_;
    QToolButton* back_;     // "◀": the strip one tab back
    QToolButton* forward_;  // "▶": one tab on
};

}  // namespace sheetview
