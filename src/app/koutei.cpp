// Behaviour of the main window: start-up, states and transitions, the calendar fields,
// chart generation and the window sizes. The bar panel, the work item editor and the
// settings file have files of their own (koutei_bars.cpp, koutei_worklists.cpp,
// koutei_settings.cpp); the controls are built in koutei_layout.cpp.
#include "app/koutei.h"

#include "core/column_name.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <utility>

#include "app/settings_file.h"
#include "calculator/dentakukun.h"
#include "calendar/karender1.h"
#include "chart/chart_generator.h"
#include "chart/division_count.h"
#include "colours/colo.h"
#include "core/clock.h"
#include "core/date_text.h"
#include "ui/dialogs.h"
#include "ui/screen_place.h"

namespace app {

Tkoutei::Tkoutei(const QString& programFolder, const QString& userFolder)
    : programFolder_(programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                             : programFolder),
      userFolder_(userFolder.isEmpty()
                      ? QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                      : userFolder) {
    setObjectName("koutei");
    setWindowTitle(QStringLiteral("Tarvelo  Ver1.00"));
    ui::setBackground(this, ui::rgb(0x000040));

    // Stacking order, bottom to top: input, date holder, bar panel, start, editor.
    buildInputPanel();
    buildDateHolder();
    buildStartPanel();
    // The bar panel and the work item editor, with the column picker inside it, are
    // built after the first paint (paintEvent) or when one of their controls is first read;
    // what start-up does to them waits for them (OnDemandPart::whenBuilt).
    barPart.setBuild([this] { buildBar(); });
    editorPart.setBuild([this] { buildEditor(); });
    connectHandlers();
    FormCreate();
}

void Tkoutei::buildBar() {
    buildBarPanel(this);
    // Where it stands when built with the window: above the date holder and under the start
    // panel, on the screen and in the Tab order.
    Panel15->stackUnder(Panel3);
    ui::followInTabOrder(Button38, Panel15);
    connectBarPanelHandlers();

    Panel15->move(0, 0);
    Button23->resize(Button2->width(), Button23->height());
    for (auto* i : startArrowheads) i->move(93, 48);
    for (auto* i : endArrowheads) i->move(268, 47);
    startArrowheads[static_cast<std::size_t>(sy1 - 1)]->show();
    endArrowheads[static_cast<std::size_t>(sy2 - 1)]->show();
    Edit2->clear();
    Edit3->clear();
    Edit4->clear();
}

void Tkoutei::buildEditor() {
    auto* editor = new worklists::WorkItemEditor(this);
    Panel23 = editor;
    Panel24 = new bars::ColumnPicker(editor);
    // What crosses to the bar panel: the list "呼出" opens next, the picked label and column.
    connect(editor, &worklists::WorkItemEditor::listShown, this, [this](int list) {
        barPart.whenBuilt([this, list] { Button5->setProperty("tag", list); });
    });
    connect(editor, &worklists::WorkItemEditor::itemPicked, this,
            [this](const QString& label) { Edit4->setText(label); });
    connect(editor, &worklists::WorkItemEditor::closeRequested, this, &Tkoutei::closeEditor);
    connect(Panel24.get(), &bars::ColumnPicker::columnPicked, this, &Tkoutei::columnPicked);
}

void Tkoutei::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    if (!barPart.built() || !editorPart.built())
        QTimer::singleShot(0, this, [this] {
            barPart.build();
            editorPart.build();
        });
}

Tkoutei::~Tkoutei() = default;

calendar::Tkarender1* Tkoutei::calendarWindow() {
    if (!karender1) {
        karender1 = new calendar::Tkarender1(this);
        karender1->gengou = gengou;
    }
    return karender1;
}

calculator::Tdentakukun* Tkoutei::calculatorWindow() {
    if (!dentakukun) dentakukun = new calculator::Tdentakukun(this);
    return dentakukun;
}

colours::Tcolo* Tkoutei::colourWindow() {
    if (!colo) {
        colo = new colours::Tcolo(this);
        colo->callerSwatches = {Panel28, Panel29};
    }
    return colo;
}

SettingsPaths Tkoutei::settingsPath() const { return settingsPaths(programFolder_, userFolder_); }

QSize Tkoutei::screenSize() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize(1024, 768);
}

void Tkoutei::showError(const QString& text) {
    ui::UserAttention attention;
    QMessageBox::critical(this, QStringLiteral("Tarvelo"), ui::japaneseOnly(text));
}

void Tkoutei::connectHandlers() {
    connect(Button20, &QPushButton::clicked, this, &Tkoutei::Button20Click);
    connect(Button21, &QPushButton::clicked, this, &Tkoutei::Button21Click);
    connect(Button8, &QPushButton::clicked, this, &Tkoutei::Button8Click);
    connect(Image1, &ui::ClickableImage::clicked, this, &Tkoutei::Image1Click);
    connect(Image2, &ui::ClickableImage::clicked, this, &Tkoutei::Image1Click);
    connect(Edit84, &ui::ClickableEdit::clicked, this, &Tkoutei::Edit84Click);
    connect(Edit85, &ui::ClickableEdit::clicked, this, &Tkoutei::Edit85Click);
    connect(Edit214, &ui::ClickableEdit::clicked, this, &Tkoutei::Edit214Click);
    connect(Button1, &QPushButton::clicked, this, &Tkoutei::Button1Click);
    connect(Button19, &QPushButton::clicked, this, [this] {
        try {
            Button19Click();
        } catch (const std::exception& e) {
            // The error's own text, which names the file and the reason; what was reached
            // before it stays.
            showError(QString::fromUtf8(e.what()));
        }
    });
    connect(Panel16, &SettingsPanel::editItemsClicked, this, &Tkoutei::Button24Click);
    // The settings panel's choices that the bar panel follows.
    // A choice of two: the bar panel's handler for each, run once the panel is built.
    const auto onBars = [this](void (Tkoutei::*ifFalse)(), void (Tkoutei::*ifTrue)()) {
        return [this, ifFalse, ifTrue](bool chosen) {
            barPart.whenBuilt([this, f = chosen ? ifTrue : ifFalse] { (this->*f)(); });
        };
    };
    connect(Panel16, &SettingsPanel::drawingModeChosen, this,
            onBars(&Tkoutei::switchToDateMode, &Tkoutei::switchToColumnMode));
    connect(Panel16, &SettingsPanel::barStyleChosen, this,
            onBars(&Tkoutei::RadioButton15Click, &Tkoutei::RadioButton16Click));
    // The label height in force shows on both panels: the bar panel's 上/中/下 follow these
    // (and these follow them), so a click on either sets it.
    connect(Panel16, &SettingsPanel::labelHeightChosen, this, [this](int height) {
        barPart.whenBuilt([this, height] {
            QRadioButton* const heights[] = {RadioButton12, RadioButton13, RadioButton14};
            ui::check(heights[height]);
        });
    });
}

void Tkoutei::connectBarPanelHandlers() {
    connect(Edit2, &ui::ClickableEdit::clicked, this, &Tkoutei::Edit2Click);
    connect(Edit3, &ui::ClickableEdit::clicked, this, &Tkoutei::Edit3Click);
    connect(Button22, &QPushButton::clicked, this, [this] {
        try {
            Button22Click();
        } catch (const std::exception& e) {
            showError(QString::fromUtf8(e.what()));
        }
    });
    connect(ListBox1, &QListWidget::itemClicked, this, &Tkoutei::ListBox1Click);
    connect(Button2, &QPushButton::clicked, this, &Tkoutei::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &Tkoutei::Button3Click);
    connect(Button7, &QPushButton::clicked, this, &Tkoutei::Button7Click);
    connect(Button6, &QPushButton::clicked, this, &Tkoutei::Button6Click);
    connect(Button18, &QPushButton::clicked, this, &Tkoutei::Button18Click);
    connect(Button10, &QPushButton::clicked, this, &Tkoutei::Button10Click);
    connect(Button11, &QPushButton::clicked, this, &Tkoutei::Button11Click);
    connect(Button12, &QPushButton::clicked, this, &Tkoutei::Button12Click);
    connect(Button37, &QPushButton::clicked, this, &Tkoutei::Button37Click);
    for (auto* image : startArrowheads)
        connect(image, &ui::ClickableImage::clicked, this, &Tkoutei::startArrowheadClick);
    for (auto* image : endArrowheads)
        connect(image, &ui::ClickableImage::clicked, this, &Tkoutei::endArrowheadClick);
    connect(Edit4, &ui::ClickableEdit::doubleClicked, Edit4, &QLineEdit::clear);
    connect(Button34, &QPushButton::clicked, this, [this] { labelSide(0); });
    connect(Button35, &QPushButton::clicked, this, [this] { labelSide(1); });
    connect(Button36, &QPushButton::clicked, this, [this] { labelSide(2); });
    connect(Button23, &QPushButton::clicked, this, &Tkoutei::Button23Click);
    connect(Button13, &QPushButton::clicked, this, &Tkoutei::Button13Click);
    connect(Edit5, &ui::ClickableEdit::clicked, this, &Tkoutei::Edit5Click);
    connect(Edit6, &ui::ClickableEdit::clicked, this, &Tkoutei::Edit6Click);
    // A name typed into a name box moves its column number along, so that the label
    // column follows the names the user sees; a text that is no name waits for the write.
    connect(Edit5, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const auto n = bars::typedColumn(text.trimmed().toStdString()))
            Label16->setText(QString::number(*n));
    });
    connect(Edit6, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const auto n = bars::typedColumn(text.trimmed().toStdString())) {
            Label17->setText(QString::number(*n));
            Label18->setText(QString::fromStdString(core::columnName(*n + 1)));
        }
    });
    sayOnlyOnOwnCharts(this, RadioButton3);
    connect(Button14, &QPushButton::clicked, this, &Tkoutei::Button14Click);
    connect(Button15, &QPushButton::clicked, this, &Tkoutei::Button15Click);
    connect(Button16, &QPushButton::clicked, this, &Tkoutei::Button16Click);
    connect(Button17, &QPushButton::clicked, this, &Tkoutei::Button17Click);
    connect(Button5, &QPushButton::clicked, this, &Tkoutei::Button5Click);
    connect(Button9, &QPushButton::clicked, this, [this] {
        Button8Click();
        Panel3->show();
    });
    ui::onChecked(RadioButton3, [this] { switchToDateMode(); });
    ui::onChecked(RadioButton4, [this] { switchToColumnMode(); });
    ui::onChecked(RadioButton12, [this] { Panel16->showLabelHeight(0); });
    ui::onChecked(RadioButton13, [this] { Panel16->showLabelHeight(1); });
    ui::onChecked(RadioButton14, [this] { Panel16->showLabelHeight(2); });
}

void Tkoutei::FormCreate() {
    youto = 0;
    Panel3->move(5, 4);
    Panel4->move(5, 4);
    Panel16->move(4, 4);
    kh1 = 115, kw1 = 608, kh2 = 394, kw2 = 704;
    resize(kw1, kh1);
    sy1 = 6, sy2 = 6;

    const core::CivilDate today = core::today();
    gengou = QStringLiteral("令和");
    nen = QString::number(today.year).rightJustified(4, u'0');
    tuki = QString::number(today.month);
    niti = QString::number(today.day);
    if (Edit90->text().isEmpty()) Edit90->setText(nen);
    if (Edit91->text().isEmpty()) Edit91->setText(tuki);
    if (Edit92->text().isEmpty()) Edit92->setText(niti);
    if (Edit214->text() == QStringLiteral("****/**/**"))
        Edit214->setText(Edit90->text() + u'/' + Edit91->text() + u'/' + Edit92->text());

    ui::keepOnTop(this);

    // A missing file is a first run; a bad one is reported inside, and start-up goes on
    // either way so that the window is placed.
    Button26Click();

    placeAtStartPosition();
    if (Edit84->text().isEmpty()) Edit84->setText(Edit214->text());
}

void Tkoutei::placeAtStartPosition() {
    const QPoint at = startPosition(screenSize(), frameGeometry().size());
    kl1 = at.x();
    kt1 = at.y();
    move(kl1, kt1);
}

// The outer size counts the frame, which the window manager adds some time after the
// window is shown: place the window again when it arrives, unless it was moved meanwhile.
void Tkoutei::placeAgainOnceFramed() {
    if (startPlaced_ || !isVisible()) return;
    const StartPlacing next =
        startPlacing(pos(), size(), QPoint(kl1, kt1), QSize(kw1, kh1), frameGeometry().size());
    if (next == StartPlacing::Wait) return;
    startPlaced_ = true;
    if (next == StartPlacing::Again) placeAtStartPosition();
}

void Tkoutei::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    placeAgainOnceFramed();
    if (!startUpError_.isEmpty())
        QTimer::singleShot(0, this, [this] { showError(std::exchange(startUpError_, {})); });
}

void Tkoutei::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    placeAgainOnceFramed();
}

void Tkoutei::FormActivate() {
    if (editorPart.built())
        for (QTableWidget* g : {Panel23->StringGrid3, Panel23->StringGrid4})
            g->move(Panel23->StringGrid1->pos());
    CheckBox59->setFocus();
}

void Tkoutei::FormResize() {
    if (const QSize kept = keptSize(size()); kept != size()) resize(kept);
}

bool Tkoutei::FormClose() {
    try {
        Button25Click();
    } catch (const std::exception& e) {
        ui::UserAttention attention;
        const auto answer =
            QMessageBox::question(this, QStringLiteral("Tarvelo"),
                                  ui::japaneseOnly(QString::fromUtf8(e.what())) +
                                      QStringLiteral("\n\nこのまま終了しますか？"),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) return false;
    }
    WorkSheet.clear();
    WorkBook.clear();
    Excel.clear();
    return true;
}

void Tkoutei::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void Tkoutei::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    FormResize();
    placeAgainOnceFramed();
}

void Tkoutei::closeEvent(QCloseEvent* e) {
    if (FormClose())
        e->accept();
    else
        e->ignore();
}

// --- states ------------------------------------------------------------------------------

void Tkoutei::Button20Click() {
    youto = 0;
    Panel3->hide();
    Panel15->hide();  // shown by an earlier chart, it would cover the input panel
    ListBox1->hide();
    Panel22->hide();
    Button22->hide();
    ui::check(RadioButton3);
    ui::check(Panel16->RadioButton1);
    CheckBox59->setFocus();  // where the window puts it whenever it becomes active
}

void Tkoutei::Button21Click() { Panel3->show(); }

void Tkoutei::Button8Click() {
    if (Button8->text() == QStringLiteral("設定")) {
        Panel16->show();
        Button8->setText(QStringLiteral("閉じる"));
        return;
    }
    // Back to the start panel's buttons (a new chart, a file, the bars' picture), also when
    // the settings were opened from the bar panel.
    Panel16->hide();
    Button8->setText(QStringLiteral("設定"));
    try {
        Button25Click();
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
        return;
    }
    // Reading back puts the new tab names on the tabs and re-applies every choice.
    Button26Click();
}

void Tkoutei::Image1Click() {
    Panel15->show();
    // With bars to draw (a chart made or a workbook open), the bar panel comes in front of
    // the start panel; before that it stays under it.
    if (!WorkBook.empty()) Panel3->hide();
}

// Hide, calendar, show: the calendar's text whichever way it was closed.
QString Tkoutei::dateThroughCalendar(const QString& field) {
    calendar::Tkarender1* window = calendarWindow();
    if (const auto day = core::tryParseDateText(field.trimmed().toStdString())) {
        window->startAt(*day);
    } else if (const auto layout = targetChart()) {
        window->startAt(core::fromDaySerial(static_cast<core::DaySerial>(layout->firstDay)));
    }
    hide();
    window->exec();
    QString text = window->Label1->text();
    show();
    return text;
}

void Tkoutei::Edit84Click() {
    Edit84->setText(dateThroughCalendar(Edit84->text()));
    Button38Click();
}

void Tkoutei::Edit85Click() {
    Edit85->setText(dateThroughCalendar(Edit85->text()));
    Button38Click();
}

void Tkoutei::Edit214Click() { Edit214->setText(dateThroughCalendar(Edit214->text())); }

void Tkoutei::Edit2Click() {
    const QString date = dateThroughCalendar(Edit2->text());
    Edit2->setText(date);  // one date for both ends: a one-day bar
    Edit3->setText(date);
}

void Tkoutei::Edit3Click() { Edit3->setText(dateThroughCalendar(Edit3->text())); }

void Tkoutei::Button38Click() {
    if (Edit84->text().isEmpty() || Edit85->text().isEmpty()) return;
    try {
        const auto start = core::parseDateText(Edit84->text().toStdString());
        const auto end = core::parseDateText(Edit85->text().toStdString());
        ComboBox96->setCurrentText(QString::number(chart::proposeDivisionCount(start, end)));
    } catch (const core::DateTextError& e) {
        showError(QString::fromUtf8(e.what()));
    }
}

// --- chart generation ---------------------------------------------------------------

void Tkoutei::Button1Click() {
    chart::ChartInputs in;
    in.workName = Edit55->text().toStdString();
    in.company = Edit1->text().toStdString();
    in.start = Edit84->text().toStdString();
    in.completion = Edit85->text().toStdString();
    in.firstDay = Edit214->text().toStdString();
    in.divisions = ComboBox96->currentText().toStdString();
    in.sundayColouring = CheckBox59->isChecked();
    in.holidayColouring = CheckBoxHolidays->isChecked();

    chart::ChartProgress progress;
    progress.begin = [this](int maximum) {
        ProgressBar1->setMinimum(0);
        ProgressBar1->setValue(0);
        ProgressBar1->setMaximum(maximum);
        ProgressBar1->show();
    };
    progress.position = [this](int p) { ProgressBar1->setValue(p); };

    chart::ChartRefs refs;
    try {
        chart::generateChart(in, refs, progress);
    } catch (const std::exception& e) {
        // One guard over the whole run: whatever failed, the references go and one
        // message says so, with the reason under it; the half-built workbook stays in its
        // invisible instance.
        WorkSheet.clear();
        WorkBook.clear();
        Excel.clear();
        ui::UserAttention attention;
        QMessageBox box(QMessageBox::Information, QStringLiteral("Tarvelo"),
                        QString::fromUtf8(chart::kFailureMessage), QMessageBox::Ok, this);
        box.setInformativeText(ui::japaneseOnly(QString::fromUtf8(e.what())));
        box.exec();
        return;
    }
    Excel = refs.Excel;
    WorkBook = refs.WorkBook;
    WorkSheet = refs.WorkSheet;
    bn = refs.bn;

    // One step past the maximum: the bar shows full.
    ProgressBar1->setValue(std::min(ProgressBar1->value() + 1, ProgressBar1->maximum()));
    try {
        Excel.Visible = true;
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
        return;
    }
    followTargetWindow();
    ProgressBar1->hide();
    ProgressBar1->setValue(0);
    Panel15->show();
    Edit2->setText(Edit214->text());
    Edit3->setText(Edit214->text());
    Button15Click();
    Button14Click();
    Button16Click();
}

// --- window sizes --------------------------------------------------------------------

void Tkoutei::enlargeWithSavedPosition() {
    kt1 = y();
    kl1 = x();
    enlargeWithoutSavedPosition();
}

void Tkoutei::enlargeWithoutSavedPosition() {
    resize(kw2, kh2);
    move(enlargedPosition(pos(), frameGeometry().height(), screenSize().height()));
    // The editor's buttons stay in sight wherever the small window was (its right and bottom
    // edges, and the panels of the desktop, included).
    ui::keepOnScreen(this, this);
}

void Tkoutei::returnToNormalSize() {
    resize(kw1, kh1);
    move(kl1, kt1);
}

}  // namespace app
