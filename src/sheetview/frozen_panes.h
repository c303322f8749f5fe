// Frozen panes of the sheet view: the rows above and the columns left of the freeze stay in
// sight while the rest scrolls, shown by views laid over the sheet view's own.
#pragma once

#include <QTableView>
#include <cstdint>

namespace sheetview {

class SheetView;

// The parts of a frozen view: the part that scrolls both ways, the frozen rows (they scroll
// sideways only), the frozen columns (up and down only), and their corner (fixed).
enum class Pane : std::uint8_t { Scrolled, Rows, Columns, Corner };

inline bool freezesRows(Pane p) { return p == Pane::Rows || p == Pane::Corner; }
inline bool freezesColumns(Pane p) { return p == Pane::Columns || p == Pane::Corner; }

// A frozen part over the sheet view: the same model, selection and cell painter, its
// viewport placed on the sheet view's viewport origin, so that both use one coordinate
// system. It takes no mouse or keys: the sheet view below gets them and knows where its
// parts lie.
class FrozenPane : public QTableView {
    Q_OBJECT
public:
    FrozenPane(SheetView* view, Pane pane);
    Pane pane() const { return pane_; }
    // It scrolls only with the view (the current cell it shares would scroll it too).
    void scrollTo(const QModelIndex&, ScrollHint) override {}

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    SheetView* view_;
    Pane pane_;
};

}  // namespace sheetview
