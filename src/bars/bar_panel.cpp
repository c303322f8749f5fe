// The bar panel: its controls' places, captions and colours, their connections, the
// handlers that work on the panel alone, and its part of str.ssi.
#include "bars/bar_panel.h"

#include <QShortcut>

#include <QColorDialog>
#include <QFontMetrics>

#include "app/settings_file.h"
#include "bars/arrowhead_pictures.h"
#include "chart/block_layout.h"
#include "core/column_name.h"
#include "core/whole_number.h"
#include "ui/dialogs.h"

namespace bars {

using ui::rgb;

namespace {
// A plain grey panel; with a width or height of 1 it shows as a line.
QFrame* guide(QWidget* parent, const char* name, QRect r) {
    return ui::panel(parent, name, r, rgb(0x808080));
}
}  // namespace

// The order matters: `showArrowheads` needs the pictures `build` creates, and the handlers are
// connected last so that the radio buttons checked during `build` do not set off a change of mode.
// The panel starts hidden.
BarPanel::BarPanel(QWidget* window) : QFrame(window) {
    setObjectName("Panel15");
    setGeometry(0, 0, 609, 117);
    ui::setBackground(this, rgb(0x004000));
    build();
    showArrowheads();
    connectHandlers();
    hide();
}

// Places each control at fixed pixels. In Qt a sibling created later lies above an earlier one, so
// moving a line here can change what covers what. Several controls share a spot on purpose and
// take turns being visible.
void BarPanel::build() {
    Panel2 = ui::panel(this, "Panel2", {7, 7, 409, 102}, rgb(0xAAD2FA));
    Panel11 = ui::panel(this, "Panel11", {421, 7, 182, 102}, rgb(0xFFFBF0));

    // Guide lines and label backing sit under everything else.
    Panel19 = guide(Panel2, "Panel19", {125, 35, 150, 1});
    Panel17 = guide(Panel2, "Panel17", {5, 35, 78, 1});
    Panel20 = guide(Panel2, "Panel20", {314, 35, 50, 1});
    Panel10 = guide(Panel2, "Panel10", {5, 65, 90, 1});
    Panel12 = guide(Panel2, "Panel12", {305, 65, 60, 1});
    Panel9 = guide(Panel2, "Panel9", {105, 39, 1, 15});
    Panel8 = guide(Panel2, "Panel8", {296, 39, 1, 15});
    Panel13 = guide(Panel2, "Panel13", {105, 85, 1, 10});
    Panel14 = guide(Panel2, "Panel14", {296, 85, 1, 10});
    Panel21 = ui::panel(Panel2, "Panel21", {165, 3, 72, 34}, Qt::yellow);
    Panel27 = ui::panel(Panel2, "Panel27", {136, 23, 130, 21}, Qt::yellow);
    // Takes the place of the line sample Panel6 when the fill style is chosen, so it starts
    // hidden.
    Panel28 = ui::panel(Panel2, "Panel28", {106, 42, 190, 22}, rgb(0xAAD2FA));
    Panel28->hide();
    // More than a sample: its background colour is where the panel keeps the chosen line colour,
    // and `barRequest` reads it from here.
    Panel6 = ui::panel(Panel2, "Panel6", {133, 63, 135, 2}, Qt::red);

    // Edit2 and Edit3 hold the dates, Edit5 and Edit6 the column names. The pairs overlap and
    // `showBarMode` shows one of them at a time.
    Edit2 = ui::edit(Panel2, "Edit2", {74, 3, 64, 19});
    Edit3 = ui::edit(Panel2, "Edit3", {264, 3, 64, 19});
    Edit5 = ui::edit(Panel2, "Edit5", {87, 3, 38, 19});
    Edit6 = ui::edit(Panel2, "Edit6", {277, 3, 38, 19});
    for (QLineEdit* e : {Edit2, Edit3, Edit5, Edit6}) e->setAlignment(Qt::AlignCenter);
    // A whole date ("2021/04/26") shows in the narrow date boxes.
    for (QLineEdit* e : {Edit2, Edit3}) {
        // The font shrinks by half a point until ten characters fit in the box less 8 pixels, 56
        // of its 64, or until it is down to 6 points. A font sized in pixels reports a point size
        // of -1, which ends the loop at once.
        QFont f = e->font();
        while (QFontMetrics(f).horizontalAdvance(QStringLiteral("0000/00/00")) > e->width() - 8 &&
               f.pointSizeF() > 6)
            f.setPointSizeF(f.pointSizeF() - 0.5);
        e->setFont(f);
    }
    Edit5->hide();
    Edit6->hide();
    Button14 = ui::button(Panel2, "Button14", {51, 2, 23, 21}, QStringLiteral("－"));
    Button15 = ui::button(Panel2, "Button15", {138, 2, 23, 21}, QStringLiteral("＋"));
    Button16 = ui::button(Panel2, "Button16", {241, 2, 23, 21}, QStringLiteral("－"));
    Button17 = ui::button(Panel2, "Button17", {328, 2, 23, 21}, QStringLiteral("＋"));
    Label5 = ui::label(Panel2, "Label5", {89, 26}, QStringLiteral("開始日"));
    Label8 = ui::label(Panel2, "Label8", {279, 26}, QStringLiteral("終了日"));

    Button3 = ui::button(Panel2, "Button3", {2, 2, 45, 49}, QStringLiteral("▲"));
    Button7 = ui::button(Panel2, "Button7", {2, 51, 45, 49}, QStringLiteral("▼"));
    Button10 = ui::button(Panel2, "Button10", {47, 37, 40, 27}, QStringLiteral("7"));
    Button6 = ui::button(Panel2, "Button6", {361, 2, 45, 49}, QStringLiteral("▲"));
    Button18 = ui::button(Panel2, "Button18", {361, 51, 45, 49}, QStringLiteral("▼"));
    Button11 = ui::button(Panel2, "Button11", {315, 37, 40, 27}, QStringLiteral("7"));
    Label7 = ui::label(Panel2, "Label7", {55, 68}, QStringLiteral("行数"));
    Label6 = ui::label(Panel2, "Label6", {324, 68}, QStringLiteral("行数"));

    Button5 = ui::button(Panel2, "Button5", {167, 5, 68, 21}, QStringLiteral("呼出"));
    Button5->setProperty("tag", 0);  // the last list number
    Button34 = ui::button(Panel2, "Button34", {138, 25, 43, 17}, QStringLiteral("左"));
    Button35 = ui::button(Panel2, "Button35", {180, 25, 43, 17}, QStringLiteral("中"));
    Button36 = ui::button(Panel2, "Button36", {222, 25, 43, 17}, QStringLiteral("右"));
    // Its left edge is the record of the label's side: `labelSide` moves it and `barRequest`
    // compares its x with `kLabelLeft`. It starts at the centre place.
    Edit4 = ui::edit(Panel2, "Edit4", {kLabelLeft[1], 42, 124, 18});
    Edit4->setAlignment(Qt::AlignCenter);

    // The pictures of one end lie on top of each other, all hidden here; `showArrowheads` then
    // reveals the chosen one. Styles count from 1 and the arrays from 0, so style 1 is element 0,
    // named Image4 at the start and Image10 at the end.
    for (int style = 1; style <= kArrowheadStyles; ++style) {
        const auto s = static_cast<std::size_t>(style - 1);
        const QByteArray start = "Image" + QByteArray::number(3 + style);
        const QByteArray end = "Image" + QByteArray::number(9 + style);
        startArrowheads[s] =
            ui::image(Panel2, start.constData(), {93, 48, 40, 16}, arrowheadPicture(style, true));
        endArrowheads[s] =
            ui::image(Panel2, end.constData(), {268, 47, 40, 16}, arrowheadPicture(style, false));
        startArrowheads[s]->hide();
        endArrowheads[s]->hide();
    }
    Label13 = ui::label(Panel2, "Label13", {95, 72}, QStringLiteral("Click"), Qt::white);
    Label14 = ui::label(Panel2, "Label14", {286, 72}, QStringLiteral("Click"), Qt::white);

    // Two write buttons in one place: Button2 is for dates and Button23 for columns, and
    // `showBarMode` decides which can be seen.
    Button2 = ui::button(Panel2, "Button2", {133, 71, 135, 27}, QStringLiteral("書込"));
    Button23 = ui::button(Panel2, "Button23", {133, 71, 135, 27}, QStringLiteral("書込"));
    Button23->hide();
    Button13 = ui::button(Panel2, "Button13", {47, 79, 40, 21}, QStringLiteral("NEXT"));
    Button13->hide();
    // Never meant to be read by the user: Label16 and Label17 store the start and end column
    // numbers, and Label18 the name of the column after the end. The initial 3, 3 and D agree with
    // each other, as column 3 is C.
    Label16 = ui::label(Panel2, "Label16", {112, 42}, QStringLiteral("3"));
    Label17 = ui::label(Panel2, "Label17", {269, 42}, QStringLiteral("3"));
    Label18 = ui::label(Panel2, "Label18", {318, 22}, QStringLiteral("D"));
    for (QLabel* l : {Label16, Label17, Label18}) l->hide();

    // Panel11.
    labelHeightGroup = new QGroupBox(QStringLiteral("シート文字位置"), Panel11);
    labelHeightGroup->setObjectName("labelHeightGroup");
    labelHeightGroup->setGeometry(7, 0, 122, 55);
    RadioButton12 = ui::radio(labelHeightGroup, "RadioButton12", {6, 26}, QStringLiteral("上"));
    RadioButton13 = ui::radio(labelHeightGroup, "RadioButton13", {44, 26}, QStringLiteral("中"));
    RadioButton14 = ui::radio(labelHeightGroup, "RadioButton14", {82, 26}, QStringLiteral("下"));
    // Grouped apart from the date and column pair below, so that choosing a height does not clear
    // the drawing mode.
    ui::exclusive(labelHeightGroup, {RadioButton12, RadioButton13, RadioButton14});
    RadioButton12->setChecked(true);
    // Covers nearly the same area as the label height group; being created later it lies on top
    // once `showSheetList` shows it.
    ListBox1 = new QListWidget(Panel11);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setGeometry(7, 3, 127, 50);
    ListBox1->setStyleSheet(QStringLiteral("background:#004000;color:white;"));
    ListBox1->hide();
    Panel22 = ui::panel(Panel11, "Panel22", {128, 12, 25, 7}, Qt::red);
    Panel22->hide();
    Button22 = ui::button(Panel11, "Button22", {140, 3, 38, 24}, QStringLiteral("更新"));
    Button22->hide();
    Button9 = ui::button(Panel11, "Button9", {140, 29, 38, 24}, QStringLiteral("設定"));
    Panel18 = guide(Panel11, "Panel18", {8, 56, 167, 1});
    Panel29 = ui::panel(Panel11, "Panel29", {8, 68, 74, 5}, Qt::red);
    Button37 = ui::button(Panel11, "Button37", {8, 74, 74, 23}, QStringLiteral("線色"));
    Label9 = ui::label(Panel11, "Label9", {100, 59}, QStringLiteral("太さ"));
    Button12 = ui::button(Panel11, "Button12", {88, 74, 47, 24}, QStringLiteral("1"));
    RadioButton3 = ui::radio(Panel11, "RadioButton3", {139, 64}, QStringLiteral("日付"));
    RadioButton4 = ui::radio(Panel11, "RadioButton4", {139, 82}, QStringLiteral("列名"));
    ui::exclusive(Panel11, {RadioButton3, RadioButton4});
    RadioButton3->setChecked(true);
    // The mode pair sits at the panel's right edge: a smaller font keeps its captions whole.
    for (QRadioButton* b : {RadioButton3, RadioButton4}) {
        QFont f = b->font();
        f.setPointSizeF(f.pointSizeF() * 0.85);
        b->setFont(f);
        // The button was sized for the larger font, so it is fitted again after the change.
        b->adjustSize();
    }
}

// Some clicks are handled by the panel itself; others, such as writing or asking for a list, go
// out as its signals for the owner to carry out.
void BarPanel::connectHandlers() {
    // Esc leaves 変更: the next press draws a new bar, not the old one changed by surprise.
    auto* leave = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Esc counts only while the focus is on the panel or something in it, so the key keeps its
    // meaning elsewhere in the window.
    leave->setContext(Qt::WidgetWithChildrenShortcut);
    connect(leave, &QShortcut::activated, this, [this] {
        // Without a bar being changed there is nothing to leave, and Esc does nothing.
        if (changing_) setChanging(0);
    });
    connect(Edit2, &ui::ClickableEdit::clicked, this, &BarPanel::startDateClicked);
    connect(Edit3, &ui::ClickableEdit::clicked, this, &BarPanel::endDateClicked);
    // The panel has no room for a box of its own: the end date's right click asks for it.
    Edit3->setContextMenuPolicy(Qt::CustomContextMenu);
    Edit3->setToolTip(QStringLiteral("右クリック: 日数 (稼働日) で終了日を決める"));
    connect(Edit3, &QWidget::customContextMenuRequested, this, &BarPanel::daysWanted);
    connect(Button22, &QPushButton::clicked, this, &BarPanel::sheetListClicked);
    connect(ListBox1, &QListWidget::itemClicked, this, &BarPanel::sheetClicked);
    // The flag says which kind of bar to write: false here for dates, true from Button23 for
    // columns.
    connect(Button2, &QPushButton::clicked, this, [this] { emit writeClicked(false); });
    connect(Button3, &QPushButton::clicked, this, &BarPanel::Button3Click);
    connect(Button7, &QPushButton::clicked, this, &BarPanel::Button7Click);
    connect(Button6, &QPushButton::clicked, this, &BarPanel::Button6Click);
    connect(Button18, &QPushButton::clicked, this, &BarPanel::Button18Click);
    connect(Button10, &QPushButton::clicked, this, &BarPanel::startRowClicked);
    connect(Button11, &QPushButton::clicked, this, &BarPanel::endRowClicked);
    connect(Button12, &QPushButton::clicked, this, &BarPanel::Button12Click);
    connect(Button37, &QPushButton::clicked, this, &BarPanel::Button37Click);
    for (auto* image : startArrowheads)
        connect(image, &ui::ClickableImage::clicked, this, &BarPanel::startArrowheadClick);
    for (auto* image : endArrowheads)
        connect(image, &ui::ClickableImage::clicked, this, &BarPanel::endArrowheadClick);
    // A double click empties the label box.
    connect(Edit4, &ui::ClickableEdit::doubleClicked, Edit4, &QLineEdit::clear);
    connect(Button34, &QPushButton::clicked, this, [this] { labelSide(0); });
    connect(Button35, &QPushButton::clicked, this, [this] { labelSide(1); });
    connect(Button36, &QPushButton::clicked, this, [this] { labelSide(2); });
    connect(Button23, &QPushButton::clicked, this, [this] { emit writeClicked(true); });
    connect(Button13, &QPushButton::clicked, this, &BarPanel::Button13Click);
    connect(Edit5, &ui::ClickableEdit::clicked, this, &BarPanel::Edit5Click);
    connect(Edit6, &ui::ClickableEdit::clicked, this, &BarPanel::Edit6Click);
    // A name typed into a name box moves its column number along, so that the label
    // column follows the names the user sees; a text that is no name waits for the write.
    connect(Edit5, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const auto n = typedColumn(text.trimmed().toStdString()))
            Label16->setText(QString::number(*n));
    });
    connect(Edit6, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The end box has one more label to keep in step, the column after the end: typing "AB",
        // column 28, puts "AC" in Label18.
        if (const auto n = typedColumn(text.trimmed().toStdString())) {
            Label17->setText(QString::number(*n));
            Label18->setText(QString::fromStdString(core::columnName(*n + 1)));
        }
    });
    connect(Button14, &QPushButton::clicked, this, &BarPanel::Button14Click);
    connect(Button15, &QPushButton::clicked, this, &BarPanel::Button15Click);
    connect(Button16, &QPushButton::clicked, this, &BarPanel::Button16Click);
    connect(Button17, &QPushButton::clicked, this, &BarPanel::Button17Click);
    // The list number is read at the moment of the click, so a later `setLastList` takes effect
    // without connecting again.
    connect(Button5, &QPushButton::clicked, this,
            [this] { emit itemListWanted(Button5->property("tag").toInt()); });
    connect(Button9, &QPushButton::clicked, this, &BarPanel::settingsClicked);
    ui::onChecked(RadioButton3, [this] { switchToDateMode(); });
    ui::onChecked(RadioButton4, [this] { switchToColumnMode(); });
    ui::onChecked(RadioButton12, [this] { emit labelHeightChosen(0); });
    ui::onChecked(RadioButton13, [this] { emit labelHeightChosen(1); });
    ui::onChecked(RadioButton14, [this] { emit labelHeightChosen(2); });
}

void BarPanel::showError(const QString& text) { ui::showError(window(), text); }

// --- dates and columns ------------------------------------------------------------------

void BarPanel::stepDates(BarDates (*step)(const BarDates&)) {
    // `step` works out both dates before either box is touched, so a date it cannot use never
    // leaves one end moved and the other not.
    try {
        const BarDates d = step({Edit2->text(), Edit3->text()});
        Edit2->setText(d.start);
        Edit3->setText(d.end);
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));  // the fields stay as they were
    }
}

// The same four buttons serve both modes; the mode at the time of the click decides whether a date
// or a column moves.
void BarPanel::Button14Click() {
    columnMode() ? stepColumns(columnStartBack) : stepDates(startBack);
}
void BarPanel::Button15Click() {
    columnMode() ? stepColumns(columnStartForward) : stepDates(startForward);
}
void BarPanel::Button16Click() { columnMode() ? stepColumns(columnEndBack) : stepDates(endBack); }
void BarPanel::Button17Click() {
    columnMode() ? stepColumns(columnEndForward) : stepDates(endForward);
}

void BarPanel::Button13Click() {
    if (columnMode())
        stepColumns(columnNext);
    else
        stepDates(next);
}

// The radio button is itself the record of the mode; there is no second flag to keep in step with
// it.
bool BarPanel::columnMode() const { return RadioButton4->isChecked(); }

// Read back from the hidden labels, not from the name boxes, so a half-typed name does not disturb
// the numbers.
ColumnState BarPanel::columnState() const {
    return {Label16->text().toInt(), Label17->text().toInt()};
}

// The way to change the columns from code: it writes numbers and names together so that they
// cannot drift apart. For start 3 and end 5 the boxes show C and E, and Label18 shows F.
void BarPanel::showColumnState(ColumnState s) {
    Label16->setText(QString::number(s.start));
    Label17->setText(QString::number(s.end));
    Edit5->setText(QString::fromStdString(core::columnName(s.start)));
    Edit6->setText(QString::fromStdString(core::columnName(s.end)));
    Label18->setText(QString::fromStdString(core::columnName(s.end + 1)));
}

void BarPanel::stepColumns(ColumnState (*step)(ColumnState)) {
    showColumnState(step(columnState()));
}

void BarPanel::Edit5Click() {
    // Remembers which box asked, because `columnPicked` receives just a number. It has to be set
    // before the signal, as a directly connected handler may answer before `emit` returns.
    pickingStart_ = true;
    emit columnPickerWanted();
}

void BarPanel::Edit6Click() {
    pickingStart_ = false;
    emit columnPickerWanted();
}

// The answer to `columnPickerWanted`: the number goes to the end whose box was clicked last, and
// the pick functions return the state of both ends.
void BarPanel::columnPicked(int n) {
    showColumnState(pickingStart_ ? pickStartColumn(columnState(), n)
                                  : pickEndColumn(columnState(), n));
}

// Takes the dates and columns together so that `showSteps` can put them back later; the rows are
// not part of it.
BarPanel::Steps BarPanel::steps() const { return {Edit2->text(), Edit3->text(), columnState()}; }

void BarPanel::showSteps(const Steps& s) {
    Edit2->setText(s.start);
    Edit3->setText(s.end);
    showColumnState(s.columns);
}

// --- rows -------------------------------------------------------------------------------

BarRows BarPanel::rows() const {
    // The row buttons' captions are the stored rows. A caption that is no number, or is below 1,
    // throws a BarError naming the row at fault.
    const auto row = [](const QPushButton* caption, const char* what) {
        const std::string text = caption->text().toStdString();
        if (!core::isWholeNumberText(text) || caption->text().toLongLong() < 1)
            throw BarError(std::string(what) + "「" + text +
                           "」は行番号ではありません (not a row number)");
        return caption->text().toInt();
    };
    // A braced list is evaluated from left to right, so when both captions are bad the start row
    // is the one reported.
    return {row(Button10, "開始行"), row(Button11, "終了行")};
}

void BarPanel::showRows(BarRows r) {
    Button10->setText(QString::number(r.start));
    Button11->setText(QString::number(r.end));
}

void BarPanel::stepRows(BarRows (*step)(BarRows)) {
    // Reading the captions can throw as well as the step, so both are inside the try, and the
    // captions change only when both succeed.
    try {
        showRows(step(rows()));
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    }
}

void BarPanel::Button3Click() { stepRows(startRowUp); }
void BarPanel::Button7Click() { stepRows(startRowDown); }
void BarPanel::Button6Click() { stepRows(endRowUp); }
void BarPanel::Button18Click() { stepRows(endRowDown); }

// Sets both rows from the calculator's result. The `bars::` in the call is needed: inside the
// class the plain name means this method.
void BarPanel::startRowFromCalculator(const QString& result, int firstRow) {
    try {
        // The end row follows; a caption that is no row does not stop a good result.
        showRows(bars::startRowFromCalculator({0, 0}, result, firstRow));
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));  // the caption keeps its row
    }
}

void BarPanel::endRowFromCalculator(const QString& result, int firstRow) {
    try {
        // Only the end of the result is used, so the zero start passed in never reaches the panel
        // and Button10 keeps its row.
        Button11->setText(
            QString::number(bars::endRowFromCalculator({0, 0}, result, firstRow).end));
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    }
}

// --- the bar's look ---------------------------------------------------------------------

void BarPanel::Button12Click() {
    // Goes round 1, 2, 3, 4, 5 and back to 1: from 5 the remainder is 0, plus 1. The caption is
    // the stored thickness that `barRequest` reads.
    const int next = Button12->text().toInt() % 5 + 1;
    Button12->setText(QString::number(next));
    // The sample line takes its top and height from the preview table, while its left edge and
    // width stay.
    const auto& line = kThicknessPreview[static_cast<std::size_t>(next - 1)];
    Panel6->setGeometry(Panel6->x(), line.top, Panel6->width(), line.height);
}

void BarPanel::showArrowheads() {
    // Exactly the picture whose index is one below the style is shown, so `sy1` = 3 shows element
    // 2; a style outside the array would leave that end without a picture.
    for (std::size_t i = 0; i < startArrowheads.size(); ++i) {
        startArrowheads[i]->setVisible(static_cast<int>(i) == sy1 - 1);
        endArrowheads[i]->setVisible(static_cast<int>(i) == sy2 - 1);
    }
}

void BarPanel::startArrowheadClick() {
    // The style goes from 1 to 6 and then starts again at 1, so it stays a valid place in the
    // arrays once 1 is subtracted.
    sy1 = sy1 % 6 + 1;
    showArrowheads();
}

void BarPanel::endArrowheadClick() {
    sy2 = sy2 % 6 + 1;
    showArrowheads();
}

void BarPanel::Button37Click() {
    // A fill is chosen as an index and not as a free colour, so the choice is passed on and the
    // colour dialog below is for lines alone.
    if (style_ == BarStyle::Fill) {
        emit fillColourWanted();
        return;
    }
    // Dialogs come above the main window, which leaves its place on top meanwhile.
    ui::UserAttention attention;
    const QColor chosen = QColorDialog::getColor(Panel6->palette().color(QPalette::Window),
                                                 window(), QStringLiteral("線色"));
    // A cancelled dialog returns an invalid colour, and the present one is kept.
    if (chosen.isValid()) showLineColour(chosen);
}

// Sets the line colour as `barRequest` will read it, through Panel6. The pictures of all styles
// are redrawn, hidden ones too, so that clicking on to another arrowhead shows it in the same
// colour.
void BarPanel::showLineColour(const QColor& c) {
    for (QFrame* p : {Panel6, Panel29}) ui::setBackground(p, c);
    for (std::size_t i = 0; i < startArrowheads.size(); ++i) {
        startArrowheads[i]->setPixmap(arrowheadPicture(static_cast<int>(i) + 1, true, c));
        endArrowheads[i]->setPixmap(arrowheadPicture(static_cast<int>(i) + 1, false, c));
    }
}

// `side` is 0 for left, 1 for centre and 2 for right, and indexes `kLabelLeft` unchecked. Moving
// the box is what stores the choice.
void BarPanel::labelSide(int side) { Edit4->move(kLabelLeft[side], Edit4->y()); }

void BarPanel::showLabelHeight(int height) {
    // `height` must be 0, 1 or 2, in the order top, centre, bottom.
    QRadioButton* const heights[] = {RadioButton12, RadioButton13, RadioButton14};
    ui::check(heights[height]);
}

void BarPanel::showSheetList(bool shown) {
    for (QWidget* w : std::initializer_list<QWidget*>{ListBox1, Panel22, Button22})
        w->setVisible(shown);
}

// --- the request ------------------------------------------------------------------------

BarRequest BarPanel::barRequest() const {
    // Gathers the request from the controls, which hold most of the panel's state. Dates and
    // columns are both filled in whatever the mode, so the reader must know which to use. Progress
    // and the actual bar have no controls here and keep the request's defaults. Throws BarError
    // through `rows` when a row caption is no row.
    BarRequest r;
    const BarRows barRows = rows();
    r.startRow = barRows.start;
    r.endRow = barRows.end;
    r.startDate = Edit2->text().toStdString();
    r.endDate = Edit3->text().toStdString();
    // Names are brought to one form, so " ab" typed in the box becomes "AB".
    r.startColumnName = Edit5->text().trimmed().toUpper().toStdString();
    r.endColumnName = Edit6->text().trimmed().toUpper().toStdString();
    r.startColumn = columnState().start;
    r.endColumn = columnState().end;
    r.style = style_;
    const QColor c = Panel6->palette().color(QPalette::Window);
    // Packed with red in the low byte, as `panelColour` does: a colour of red 255, green 128 and
    // blue 0 becomes 0x0080FF.
    r.lineRgb = static_cast<std::uint32_t>(c.red() | c.green() << 8 | c.blue() << 16);
    r.fillIndex = co;
    r.thickness = Button12->text().toInt();
    r.startHead = sy1;
    r.endHead = sy2;
    r.label = Edit4->text().toStdString();
    // Told from the place of the label box; any x that is neither the left nor the right place
    // counts as centre.
    r.side = Edit4->x() == kLabelLeft[0]   ? LabelSide::Left
             : Edit4->x() == kLabelLeft[2] ? LabelSide::Right
                                           : LabelSide::Centre;
    r.height = RadioButton12->isChecked()   ? LabelHeight::Top
               : RadioButton13->isChecked() ? LabelHeight::Centre
                                            : LabelHeight::Bottom;
    return r;
}

// Fills the controls from a request, the reverse of `barRequest`. It changes neither the mode nor
// `style_`, so those must be set beforehand. Done afterwards they would undo part of it: choosing
// a style resets the colour, and switching to columns puts both ends back at C.
void BarPanel::showRequest(const BarRequest& r) {
    Edit2->setText(QString::fromStdString(r.startDate));
    Edit3->setText(QString::fromStdString(r.endDate));
    showColumnState({r.startColumn, r.endColumn});
    showRows({r.startRow, r.endRow});
    if (r.style == BarStyle::Fill)
        co = r.fillIndex;
    else
        showLineColour(QColor(static_cast<int>(r.lineRgb & 0xFF),
                              static_cast<int>(r.lineRgb >> 8 & 0xFF),
                              static_cast<int>(r.lineRgb >> 16 & 0xFF)));
    // Clicks the thickness round until it matches, which also updates the sample line: from 4 to 2
    // takes three clicks, by way of 5 and 1. The range test matters, since the clicks never reach
    // a value outside 1 to 5 and the loop would not end.
    while (Button12->text().toInt() != r.thickness && r.thickness >= 1 && r.thickness <= 5)
        Button12Click();
    sy1 = r.startHead;
    sy2 = r.endHead;
    // With a fill the arrowheads stay hidden, but their styles are kept for when the line style is
    // chosen.
    if (r.style == BarStyle::Line) showArrowheads();
    Edit4->setText(QString::fromStdString(r.label));
    labelSide(r.side == LabelSide::Left ? 0 : r.side == LabelSide::Right ? 2 : 1);
    // Relies on the values of LabelHeight being the places of the three radio buttons.
    showLabelHeight(static_cast<int>(r.height));
}

// Puts the panel into changing bar `id`, or with 0 back to writing new ones. The label is filled
// into the text after the number, so a percent sign in it is not taken for a place to fill.
void BarPanel::setChanging(int id, const QString& label) {
    changing_ = id;
    const QString caption = id ? QStringLiteral("変更") : QStringLiteral("書込");
    // Which bar 変更 draws again, beside the caption (Esc goes back to 書込).
    const QString which =
        id ? QStringLiteral("工程バー %1「%2」を描き直します (Esc で書込に戻ります)")
                 .arg(id)
                 .arg(label)
           : QString();
    // Both write buttons are changed, since a switch of mode can bring up the other one.
    for (QPushButton* b : {Button2, Button23}) {
        b->setText(caption);
        b->setToolTip(which);
    }
}

// --- the drawing mode and the style ------------------------------------------------------

void BarPanel::showBarMode(bool byColumns) {
    // Swaps the controls of one mode for the other's in the same places. It touches neither the
    // radio buttons nor the stored values, which the two switch methods below see to.
    Button2->setVisible(!byColumns);
    Button23->setVisible(byColumns);
    Edit2->setVisible(!byColumns);
    Edit3->setVisible(!byColumns);
    Edit5->setVisible(byColumns);
    Edit6->setVisible(byColumns);
    const auto& places = byColumns ? kColumnModeStepButtons : kDateModeStepButtons;
    QPushButton* const stepButtons[] = {Button14, Button15, Button16, Button17};
    // The name boxes are narrower than the date boxes, so the step buttons beside them get a new
    // left edge and width; their height and vertical place stay.
    for (std::size_t i = 0; i < places.size(); ++i)
        stepButtons[i]->setGeometry(places[i].left, stepButtons[i]->y(), places[i].width,
                                    stepButtons[i]->height());
}

void BarPanel::switchToDateMode() {
    setChanging(0);  // a bar loaded to be changed keeps its own mode
    // The boxes are swapped before the signal goes out, so that its handlers find the date
    // controls already showing.
    showBarMode(false);
    emit drawingModeChosen(false);
    ui::check(RadioButton3);
}

void BarPanel::switchToColumnMode() {
    setChanging(0);
    showBarMode(true);
    // The names and the numbers the write uses start over together at C.
    showColumnState({chart::kFirstDayColumn, chart::kFirstDayColumn});
    emit drawingModeChosen(true);
    ui::check(RadioButton4);
}

// Chooses the line style: arrowheads and line sample appear and the fill sample goes. The colour
// always returns to red, so a colour to be kept has to be set after this call.
void BarPanel::RadioButton15Click() {
    style_ = BarStyle::Line;
    for (auto* i : startArrowheads) i->hide();
    for (auto* i : endArrowheads) i->hide();
    // All pictures were hidden first, so just the chosen one of each end is left showing. `sy1`
    // and `sy2` must be at least 1 here, as they are used as places in the arrays.
    startArrowheads[static_cast<std::size_t>(sy1 - 1)]->show();
    endArrowheads[static_cast<std::size_t>(sy2 - 1)]->show();
    Label13->show();
    Label14->show();
    Panel6->show();
    Panel28->hide();
    // The upright guides are short for a line and 50 high for a fill; each style method sets its
    // own size, so the two can be called in any order.
    Panel8->resize(Panel8->width(), 15);
    Panel9->resize(Panel9->width(), 15);
    Panel10->resize(90, Panel10->height());
    ui::setBackground(Panel10, Qt::red);
    ui::setBackground(Panel28, Qt::red);
    showLineColour(Qt::red);
}

// Chooses the fill style. Panel6 is hidden but not recoloured, so `barRequest` goes on giving the
// last line colour in `lineRgb` beside the fill index.
void BarPanel::RadioButton16Click() {
    style_ = BarStyle::Fill;
    for (auto* i : startArrowheads) i->hide();
    for (auto* i : endArrowheads) i->hide();
    Label13->hide();
    Label14->hide();
    Panel6->hide();
    Panel28->show();
    Panel8->resize(Panel8->width(), 50);
    Panel9->resize(Panel9->width(), 50);
    Panel10->resize(400, Panel10->height());
    // The sample colour and the index in `co` are reset as a pair; a fill chosen earlier is lost,
    // so a stored index has to be put back after this call.
    for (QFrame* p : {Panel10, Panel28, Panel29}) ui::setBackground(p, QColor(204, 255, 255));
    co = 20;
}

// --- str.ssi ----------------------------------------------------------------------------

void BarPanel::applySettings(const app::StoredSettings& s) {
    // A setting that is absent leaves the panel as it is. 0 selects dates and any other number
    // columns, matching the 0 and 1 that `storeSettings` writes.
    if (s.barMode) ui::check(*s.barMode == 0 ? RadioButton3 : RadioButton4);
    if (s.lastList) setLastList(*s.lastList);
}

void BarPanel::storeSettings(app::StoredSettings& s) const {
    // Taken from the controls at the time of the call, so what is stored is what the panel shows.
    s.barMode = RadioButton3->isChecked() ? 0 : 1;
    s.lastList = Button5->property("tag").toInt();
}

// Kept as a property of the button, where its click handler and `storeSettings` both read it.
void BarPanel::setLastList(int list) { Button5->setProperty("tag", list); }
}  // namespace bars
