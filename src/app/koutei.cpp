// Behaviour of the main window: start-up, states and transitions, the calendar fields,
// chart generation and the window sizes. What the bar panel asks of the main window, the
// work item editor and the settings file have files of their own (koutei_bars.cpp,
// koutei_worklists.cpp, koutei_settings.cpp); the controls are built in koutei_layout.cpp.
#include "app/koutei.h"

#include "core/column_name.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <utility>

#include "app/closed_days_dialog.h"
#include "app/settings_file.h"
#include "app/user_folder.h"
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
      userFolder_(userFolder.isEmpty() ? userSettingsFolder() : userFolder) {
    setObjectName("koutei");
    setWindowTitle(QStringLiteral("Tarvelo  Ver1.00"));
    ui::setBackground(this, ui::rgb(0x000040));

    // Stacking order, bottom to top: input, date holder, bar panel, start, editor.
    buildDateHolder();
    buildStartPanel();
    // The input panel lies under the start panel until 新規に工程表を作成: built after the
    // first paint, as the bar panel and the editor are.
    inputPart.setBuild([this] { buildInput(); });
    settingsPart.setBuild([this] { buildSettings(); });
    // The bar panel and the work item editor, with the column picker inside it, are
    // built after the first paint (paintEvent) or when one of their controls is first read;
    // what start-up does to them waits for them (OnDemandPart::whenBuilt).
    barPart.setBuild([this] { buildBar(); });
    editorPart.setBuild([this] { buildEditor(); });
    connectHandlers();
    FormCreate();
}

void Tkoutei::buildInput() {
    buildInputPanel();
    // Where it stands when built with the window: at the bottom, first in the Tab order.
    Panel4->move(5, 4);
    Panel4->lower();
    ui::followInTabOrder(this, Panel4);
    Panel4->show();
    connect(Button21, &QPushButton::clicked, this, &Tkoutei::Button21Click);
    connect(Image1, &ui::ClickableImage::clicked, this, &Tkoutei::Image1Click);
    connect(Edit84, &ui::ClickableEdit::clicked, this, &Tkoutei::Edit84Click);
    connect(Edit85, &ui::ClickableEdit::clicked, this, &Tkoutei::Edit85Click);
    connect(Edit214, &ui::ClickableEdit::clicked, this, &Tkoutei::Edit214Click);
    connect(Button1, &QPushButton::clicked, this, &Tkoutei::Button1Click);
    // The start-up defaults: today as the first day, and as the start unless one was read.
    if (Edit214->text() == QStringLiteral("****/**/**"))
        Edit214->setText(Edit90->text() + u'/' + Edit91->text() + u'/' + Edit92->text());
    if (Edit84->text().isEmpty()) Edit84->setText(Edit214->text());
}

void Tkoutei::buildSettings() {
    // Hidden until 設定, over the start panel's buttons; after 設定 in the Tab order.
    Panel16 = new SettingsPanel(Panel3);
    Panel16->move(4, 4);
    ui::followInTabOrder(Button8, Panel16);
    connect(Panel16, &SettingsPanel::editItemsClicked, this, &Tkoutei::Button24Click);
    connect(Panel16, &SettingsPanel::closedDaysClicked, this, &Tkoutei::editClosedDays);
    // The settings panel's choices that the bar panel follows, once it is built.
    connect(Panel16, &SettingsPanel::drawingModeChosen, this, [this](bool byColumns) {
        barPart.whenBuilt([this, byColumns] {
            byColumns ? Panel15->switchToColumnMode() : Panel15->switchToDateMode();
        });
    });
    connect(Panel16, &SettingsPanel::barStyleChosen, this, [this](bool fill) {
        barPart.whenBuilt(
            [this, fill] { fill ? Panel15->RadioButton16Click() : Panel15->RadioButton15Click(); });
    });
    connect(Panel16, &SettingsPanel::labelHeightChosen, this, [this](int height) {
        barPart.whenBuilt([this, height] { Panel15->showLabelHeight(height); });
    });
}

void Tkoutei::buildBar() {
    auto* panel = new bars::BarPanel(this);
    Panel15 = panel;
    // Where it stands when built with the window: above the date holder and under the start
    // panel, on the screen and in the Tab order.
    panel->stackUnder(Panel3);
    ui::followInTabOrder(Button38, panel);
    panel->Edit2->clear();
    panel->Edit3->clear();
    panel->Edit4->clear();

    // What the bar panel asks of the windows beside it.
    connect(panel, &bars::BarPanel::startDateClicked, this, &Tkoutei::Edit2Click);
    connect(panel, &bars::BarPanel::endDateClicked, this, &Tkoutei::Edit3Click);
    connect(panel, &bars::BarPanel::daysWanted, this, &Tkoutei::askWorkingDays);
    connect(panel, &bars::BarPanel::startRowClicked, this, &Tkoutei::Button10Click);
    connect(panel, &bars::BarPanel::endRowClicked, this, &Tkoutei::Button11Click);
    connect(panel, &bars::BarPanel::fillColourWanted, this, &Tkoutei::chooseFillColour);
    connect(panel, &bars::BarPanel::columnPickerWanted, this, &Tkoutei::openColumnPicker);
    connect(panel, &bars::BarPanel::itemListWanted, this, &Tkoutei::pickWorkItem);
    connect(panel, &bars::BarPanel::writeClicked, this, &Tkoutei::writeBar);
    connect(panel, &bars::BarPanel::sheetListClicked, this, [this] {
        try {
            Button22Click();
        } catch (const std::exception& e) {
            showError(QString::fromUtf8(e.what()));
        }
    });
    connect(panel, &bars::BarPanel::sheetClicked, this, &Tkoutei::ListBox1Click);
    connect(panel, &bars::BarPanel::settingsClicked, this, [this] {
        Button8Click();
        // The settings lie on the start panel: in front of the bar panel, which a bar loaded
        // for 変更 raised.
        Panel3->show();
        Panel3->raise();
    });
    // The choices both panels show: a click on either sets them.
    sayOnlyOnOwnCharts(this, panel->RadioButton3);
    connect(panel, &bars::BarPanel::drawingModeChosen, this, [this](bool byColumns) {
        ui::check(byColumns ? Panel16->RadioButton2 : Panel16->RadioButton1);
    });
    connect(panel, &bars::BarPanel::labelHeightChosen, Panel16, &SettingsPanel::showLabelHeight);
}

void Tkoutei::buildEditor() {
    auto* editor = new worklists::WorkItemEditor(this);
    Panel23 = editor;
    Panel24 = new bars::ColumnPicker(editor);
    // What crosses to the bar panel: the list "呼出" opens next, the picked label and column.
    connect(editor, &worklists::WorkItemEditor::listShown, this,
            [this](int list) { barPart.whenBuilt([this, list] { Panel15->setLastList(list); }); });
    connect(editor, &worklists::WorkItemEditor::itemPicked, this,
            [this](const QString& label) { Panel15->Edit4->setText(label); });
    connect(editor, &worklists::WorkItemEditor::closeRequested, this, &Tkoutei::closeEditor);
    connect(Panel24.get(), &bars::ColumnPicker::columnPicked, this, [this](int column) {
        Panel15->columnPicked(column);
        Panel23->hide();
        returnToNormalSize();
    });
}

void Tkoutei::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    if (!inputPart.built() || !settingsPart.built() || !barPart.built() || !editorPart.built())
        QTimer::singleShot(0, this, [this] {
            inputPart.build();
            settingsPart.build();
            barPart.build();
            editorPart.build();
        });
}

Tkoutei::~Tkoutei() = default;

calendar::Tkarender1* Tkoutei::calendarWindow() {
    if (!karender1) {
        // Built on first use, it still opens on the day the program started.
        karender1 = new calendar::Tkarender1(this, {nen.toInt(), tuki.toInt(), niti.toInt()});
        karender1->gengou = gengou;
        karender1->setClosedDays(closedDays_);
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
        colo->callerSwatches = {Panel15->Panel28, Panel15->Panel29};
    }
    return colo;
}

SettingsPaths Tkoutei::settingsPath() const { return settingsPaths(programFolder_, userFolder_); }

QSize Tkoutei::screenSize() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize(1024, 768);
}

void Tkoutei::showError(const QString& text) { ui::showError(this, text); }

void Tkoutei::connectHandlers() {
    connect(Button20, &QPushButton::clicked, this, &Tkoutei::Button20Click);
    connect(Button8, &QPushButton::clicked, this, &Tkoutei::Button8Click);
    connect(Image2, &ui::ClickableImage::clicked, this, &Tkoutei::Image1Click);
    connect(Button19, &QPushButton::clicked, this, [this] {
        try {
            Button19Click();
        } catch (const std::exception& e) {
            // The error's own text, which names the file and the reason; what was reached
            // before it stays.
            showError(QString::fromUtf8(e.what()));
        }
    });
}

void Tkoutei::FormCreate() {
    youto = 0;
    Panel3->move(5, 4);
    kh1 = 115, kw1 = 608, kh2 = 394, kw2 = 704;
    resize(kw1, kh1);

    const core::CivilDate today = core::today();
    gengou = QStringLiteral("令和");
    nen = QString::number(today.year).rightJustified(4, u'0');
    tuki = QString::number(today.month);
    niti = QString::number(today.day);
    if (Edit90->text().isEmpty()) Edit90->setText(nen);
    if (Edit91->text().isEmpty()) Edit91->setText(tuki);
    if (Edit92->text().isEmpty()) Edit92->setText(niti);

    ui::keepOnTop(this);

    // A missing file is a first run; a bad one is reported inside, and start-up goes on
    // either way so that the window is placed.
    Button26Click();

    placeAtStartPosition();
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
    // On the input panel, which may not be built yet at the first activation.
    inputPart.whenBuilt([this] { CheckBox59->setFocus(); });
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
    Panel15->showSheetList(false);
    ui::check(Panel15->RadioButton3);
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
    const QString date = dateThroughCalendar(Panel15->Edit2->text());
    Panel15->Edit2->setText(date);  // one date for both ends: a one-day bar
    Panel15->Edit3->setText(date);
}

void Tkoutei::Edit3Click() { Panel15->Edit3->setText(dateThroughCalendar(Panel15->Edit3->text())); }

void Tkoutei::askWorkingDays() {
    const auto layout = targetChart();
    if (!layout) {
        showError(
            QStringLiteral("日数で終了日を決めるには、工程表のシートを描く先にしてください。"));
        return;
    }
    const auto start = core::tryParseDateText(Panel15->Edit2->text().toStdString());
    if (!start) {
        showError(
            QString::fromStdString(core::notADate("開始日", Panel15->Edit2->text().toStdString())));
        return;
    }
    QInputDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("日数"));
    dialog.setLabelText(QStringLiteral("開始日を 1 日目とする稼働日の日数:"));
    dialog.setInputMode(QInputDialog::IntInput);
    dialog.setIntRange(1, 1000);
    dialog.setIntValue(1);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("キャンセル"));
    ui::UserAttention attention;
    if (dialog.exec() != QDialog::Accepted) return;
    const auto end = chart::workingDaysEnd(WorkSheet, *layout, *start, dialog.intValue());
    if (!end) {
        showError(QStringLiteral("稼働日 %1 日は工程表に収まりません。").arg(dialog.intValue()));
        return;
    }
    Panel15->Edit3->setText(QString::fromStdString(core::formatDateLong(*end)));
}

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
    in.saturdayColouring = CheckBoxSaturdays->isChecked();
    in.closedDays = closedDays_;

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
        // message says so, with the reason behind its 詳細 button; the half-built workbook
        // stays in its invisible instance.
        WorkSheet.clear();
        WorkBook.clear();
        Excel.clear();
        ui::UserAttention attention;
        QMessageBox box(QMessageBox::Information, QStringLiteral("Tarvelo"),
                        QString::fromUtf8(chart::kFailureMessage), QMessageBox::Ok, this);
        box.setDetailedText(ui::japaneseOnly(QString::fromUtf8(e.what())));
        box.exec();
        return;
    }
    // One step past the maximum: the bar shows full.
    ProgressBar1->setValue(std::min(ProgressBar1->value() + 1, ProgressBar1->maximum()));
    if (!showNewChart(refs)) return;
    ProgressBar1->hide();
    ProgressBar1->setValue(0);
    Panel15->show();
    Panel15->Edit2->setText(Edit214->text());
    Panel15->Edit3->setText(Edit214->text());
    Panel15->Button15Click();
    Panel15->Button14Click();
    Panel15->Button16Click();
}

bool Tkoutei::showNewChart(const chart::ChartRefs& refs) {
    Excel = refs.Excel;
    WorkBook = refs.WorkBook;
    WorkSheet = refs.WorkSheet;
    bn = refs.bn;
    try {
        Excel.Visible = true;
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
        return false;
    }
    followTargetWindow();
    return true;
}

void Tkoutei::editClosedDays() {
    ClosedDaysDialog dialog(closedDays_, this);
    ui::UserAttention attention;
    if (dialog.exec() != QDialog::Accepted) return;
    closedDays_ = dialog.days();
    if (karender1) karender1->setClosedDays(closedDays_);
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
