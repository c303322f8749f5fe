// Window, menus, saving and printing of one workbook.
#include "sheetview/workbook_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

#include "automation/builtin/builtin_engine.h"
#include "core/atomic_file.h"
#include "core/version.h"
#include "engine/workbook.h"
#include "sheetprint/print_pdf.h"
#include "sheetview/sheet_tabs.h"
#include "sheetview/sheet_view.h"
#include "sheetview/workbook_windows.h"
#include "ui/dialogs.h"

namespace sheetview {

namespace {
// Shared by all workbook windows: closeEvent writes it and the first showEvent of a later window
// reads it, so the window closed last decides where the next one opens.
const QString kGeometryKey = QStringLiteral("workbookWindow/geometry");
constexpr int kRoomNeeded = 300;  // below this a room beside the main window is too low
}  // namespace

namespace {
// A tab's page: its sheet's view is built when the tab is first shown or the view is asked
// for, so that a workbook of thousands of sheets opens as fast as one of a few.
class SheetPage : public QWidget {
public:
    // The page holds a share of its sheet, so the pointer comparison in syncSheets cannot match a
    // new sheet that happens to reuse a freed address. The build callback comes from the window,
    // which owns the undo stack and the zoom the view needs.
    SheetPage(std::shared_ptr<engine::Worksheet> sheet, std::function<SheetView*(SheetPage*)> build,
              QWidget* parent)
        : QWidget(parent), sheet_(std::move(sheet)), build_(std::move(build)) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    const std::shared_ptr<engine::Worksheet>& sheet() const { return sheet_; }
    // Never builds, so a loop over the tabs can ask each page without undoing the saving of lazy
    // building.
    SheetView* builtView() const { return view_; }
    // Builds on the first call and returns the same view afterwards. The new view goes into the
    // page's layout, and the page, as its parent, deletes it.
    SheetView* view() {
        if (!view_) {
            view_ = build_(this);
            layout()->addWidget(view_);
            view_->show();         // a child added to a page already shown stays hidden otherwise
            layout()->activate();  // and sized at once, not after the next event round
        }
        return view_;
    }

protected:
    void showEvent(QShowEvent* e) override {
        // Built before the base class handles the event, so the page already has its content when
        // it appears.
        view();
        QWidget::showEvent(e);
    }

private:
    std::shared_ptr<engine::Worksheet> sheet_;
    std::function<SheetView*(SheetPage*)> build_;
    SheetView* view_ = nullptr;
};
}  // namespace

// Example: available 1920 x 1040 at (0, 0) and avoid with top 400 and bottom 699. Above are 400
// rows, below 1039 - 699 = 340, so the window becomes 400 high and ends at row 399. With avoid
// over rows 0 to 199, the 840 rows below win: the height stays 800 and the top is 200.
QRect firstWindowPlace(const QRect& available, const QRect& avoid) {
    QRect r(0, 0, std::min(1200, available.width()), std::min(800, available.height()));
    // The horizontal centring is kept in every case; the steps below change only the height and
    // the vertical position.
    r.moveCenter(available.center());
    if (avoid.isNull() || !avoid.intersects(available)) return r;
    const int above = avoid.top() - available.top();
    // QRect::bottom() is the last row inside the rectangle, so this difference is exactly the
    // number of free rows below. Either room goes negative when avoid reaches past that edge of
    // the screen, and the maximum then picks the other.
    const int below = available.bottom() - avoid.bottom();
    // With too little room on both sides the window keeps its full size and overlaps avoid.
    if (std::max(above, below) < kRoomNeeded) return r;
    r.setHeight(std::min(r.height(), std::max(above, below)));
    if (above >= below)
        r.moveBottom(avoid.top() - 1);
    else
        r.moveTop(avoid.bottom() + 1);
    return r;
}

// The order in the body matters: the zoom box has its value before any view is built, the tabs
// exist before the active one is chosen, and the signals and the workbook listener are connected
// after that first filling.
WorkbookWindow::WorkbookWindow(std::shared_ptr<engine::Workbook> book,
                               std::shared_ptr<engine::Application> instance)
    : book_(std::move(book)),
      instance_(std::move(instance)),
      tabs_(new SheetTabs(this)),
      zoom_(new QSpinBox(this)) {
    zoom_->setObjectName("zoomBox");
    zoom_->setRange(kMinZoom, kMaxZoom);
    zoom_->setSingleStep(kZoomStep);
    zoom_->setValue(100);
    zoom_->setSuffix(QStringLiteral(" %"));
    zoom_->setToolTip(QStringLiteral("拡大/縮小 (Ctrl+ホイール)"));
    statusBar()->addPermanentWidget(zoom_);
    // Reaches the views built so far; buildView gives later ones the value the box has then.
    connect(zoom_, &QSpinBox::valueChanged, this, [this](int percent) {
        for (int i = 0; i < tabs_->count(); ++i)
            if (SheetView* view = builtSheetView(i)) view->setZoom(percent);
    });
    // An accepted close deletes the window, which turns the QPointer entries in
    // workbook_windows.cpp null. Whoever keeps a plain pointer must drop it by then.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("WorkbookWindow");
    setCentralWidget(tabs_);
    buildMenus();
    syncSheets();
    // The workbook counts sheets from 1, the tabs from 0.
    tabs_->setCurrentIndex(book_->activeSheet() - 1);
    // Connected after the first tab was chosen, so opening a window does not report a sheet
    // change. An index of -1 means that no tab is current and is not passed on.
    connect(tabs_, &SheetTabs::currentChanged, this, [this](int index) {
        if (index >= 0) emit currentSheetChanged(index + 1);
    });
    // Every change of the workbook: the tabs, the sheet in front, the views, the title.
    listener_ = book_->addChangeListener([this](const engine::Workbook::Change& c) {
        // The tabs are brought up to date first, so the steps below work on the current set of
        // pages.
        if (c.kind == engine::ChangeKind::Sheets) syncSheets();
        if (c.kind == engine::ChangeKind::ActiveSheet)
            tabs_->setCurrentIndex(book_->activeSheet() - 1);
        // A view not built yet reads its sheet as it is when it is built.
        if (c.sheet)
            for (int i = 0; i < tabs_->count(); ++i)
                if (SheetView* view = builtSheetView(i); view && view->sheet().get() == c.sheet)
                    view->sheetChanged(c.kind);
        updateTitle();
    });
    // The title also follows each step made, undone or redone on the stack.
    connect(&undo_, &QUndoStack::indexChanged, this, &WorkbookWindow::updateTitle);
    updateTitle();
}

WorkbookWindow::~WorkbookWindow() {
    // The listener captures this window, while the workbook is shared and may live on after it; a
    // change reported later would call into a deleted object.
    book_->removeChangeListener(listener_);
    // The views go first, while the undo stack they edit through still exists.
    disconnect(&undo_, nullptr, this, nullptr);
    // Left to itself, the central widget would be deleted by the QWidget base destructor, which
    // runs after the member undo_ is gone. takeCentralWidget hands over ownership, so the delete
    // here is the only one.
    delete takeCentralWidget();
}

automation::Workbook WorkbookWindow::handle() const { return automation::builtinWorkbook(book_); }

SheetView* WorkbookWindow::sheetView(int index) const {
    // Covers the -1 that currentIndex() gives when there is no tab, so callers can pass it on
    // unchecked.
    if (index < 0 || index >= tabs_->count()) return nullptr;
    // The cast relies on syncSheets filling the tabs with SheetPage widgets; another kind of page
    // added to them would break it here and in builtSheetView.
    return static_cast<SheetPage*>(tabs_->widget(index))->view();
}

// Does not check the index: callers keep it within tabs_->count().
SheetView* WorkbookWindow::builtSheetView(int index) const {
    return static_cast<SheetPage*>(tabs_->widget(index))->builtView();
}

void WorkbookWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    // The lambdas here choose the overload without a path and drop the bool result; a failure has
    // been shown to the user by then.
    file->addAction(QStringLiteral("開く(&O)..."), QKeySequence::Open, this, [this] { open(); });
    file->addAction(QStringLiteral("上書き保存(&S)"), QKeySequence::Save, this, [this] { save(); });
    file->addAction(QStringLiteral("名前を付けて保存(&A)..."), QKeySequence::SaveAs, this,
                    [this] { saveAs(); });
    file->addAction(QStringLiteral("PDF に出力(&D)..."), this, [this] { exportPdf(); });
    file->addAction(QStringLiteral("印刷(&P)..."), QKeySequence::Print, this, [this] { print(); });
    file->addAction(QStringLiteral("印刷プレビュー(&V)..."), this, [this] { printPreview(); });
    file->addSeparator();
    file->addAction(QStringLiteral("閉じる(&C)"), QKeySequence::Close, this, &QWidget::close);
    QMenu* edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    // Actions made by the stack enable and disable themselves and add the name of the next step to
    // their text, so no code here updates them.
    QAction* undo = undo_.createUndoAction(this, QStringLiteral("元に戻す"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = undo_.createRedoAction(this, QStringLiteral("やり直し"));
    // Ctrl+Y works on every platform this way, beside the platform's own redo key.
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence::Redo});
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    // The keys stand beside the texts only: the sheet answers them itself, and an editor
    // open in a cell keeps them for its own text.
    const auto onSheet = [this](void (SheetView::*action)()) {
        // The sheet is looked up when the item is chosen, not when the menu is built, so the
        // action goes to the tab in front at that moment. The member pointer is copied, because
        // onSheet itself is gone by then.
        return [this, action] {
            if (SheetView* view = sheetView(tabs_->currentIndex())) (view->*action)();
        };
    };
    // Text after the tab character is drawn in the shortcut column but registers no shortcut.
    edit->addAction(QStringLiteral("切り取り(&T)\tCtrl+X"), this,
                    onSheet(&SheetView::cutSelection));
    edit->addAction(QStringLiteral("コピー(&C)\tCtrl+C"), this, onSheet(&SheetView::copySelection));
    edit->addAction(QStringLiteral("貼り付け(&P)\tCtrl+V"), this, onSheet(&SheetView::pasteHere));
    edit->addAction(QStringLiteral("削除(&D)\tDelete"), this, onSheet(&SheetView::deleteSelection));
    edit->addSeparator();
    // The bar picked in the sheet in front: into the bar panel (as a double-click), or away.
    edit->addAction(QStringLiteral("工程バーを変更(&B)"), this, [this] {
        if (SheetView* view = sheetView(tabs_->currentIndex())) view->openPickedBar();
    });
    QMenu* view = menuBar()->addMenu(QStringLiteral("表示(&V)"));
    QAction* freeze = view->addAction(QStringLiteral("ウィンドウ枠の固定(&F)"), this,
                                      onSheet(&SheetView::toggleFrozenPanes));
    freeze->setObjectName("freezePanes");
    freeze->setCheckable(true);
    // Frozen panes belong to the sheet, so the check mark is read afresh each time the menu opens;
    // the mark Qt toggles on a click is overwritten at the next opening. Without a sheet it is
    // cleared.
    connect(view, &QMenu::aboutToShow, this, [this, freeze] {
        const SheetView* shown = sheetView(tabs_->currentIndex());
        freeze->setChecked(shown && shown->sheet()->frozenPanes().any());
    });
    // Asked once, while the window is being built: a hook set later does not add the menu to
    // windows that already exist.
    if (canRechart() || canDrawProgress()) {
        QMenu* chart = menuBar()->addMenu(QStringLiteral("工程表(&K)"));
        if (canRechart())
            chart->addAction(QStringLiteral("工程表を作り直す(&R)..."), this,
                             [this] { rechartSheet(this, tabs_->currentIndex() + 1); });
        if (canDrawProgress())
            chart->addAction(QStringLiteral("進捗線を引く(&P)..."), this,
                             [this] { drawProgressLine(this, tabs_->currentIndex() + 1); });
    }
    if (canShowMainWindow()) {
        QMenu* windows = menuBar()->addMenu(QStringLiteral("ウィンドウ(&W)"));
        windows->addAction(QStringLiteral("メイン画面(&M)"), this, [] { showMainWindow(); });
    }
    QMenu* help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    help->addAction(QStringLiteral("Tarvelo について(&A)..."), this, [this] {
        QMessageBox::about(this, QStringLiteral("Tarvelo について"), aboutText());
    });
}

QString aboutText() {
    return QStringLiteral(
               "Tarvelo %1\nビルド: %2\n\n工程表を .xlsx ブックとして作り、工程バーを描きます。")
        .arg(QStringLiteral(TARVELO_VERSION), QStringLiteral(TARVELO_BUILD_DATE));
}

// Walks the sheets in order and keeps each page whose sheet still matches, with its view. Example:
// tabs A, B and sheets A, N, B. At i = 2 the page of B does not match N, so a page for N goes in
// before it; at i = 3 the page of B has moved to index 2 and matches.
void WorkbookWindow::syncSheets() {
    for (int i = 1; i <= book_->sheetCount(); ++i) {
        const auto sheet = book_->sheet(i);
        const QString name = QString::fromStdString(sheet->name());
        auto* page =
            i - 1 < tabs_->count() ? static_cast<SheetPage*>(tabs_->widget(i - 1)) : nullptr;
        if (!page || page->sheet() != sheet) {
            page = new SheetPage(
                sheet, [this](SheetPage* at) { return buildView(at); }, tabs_);
            tabs_->insertTab(i - 1, page, name);
        }
        // Set for kept pages too, which is how a renamed sheet reaches its tab.
        tabs_->setTabText(i - 1, name);
    }
}

// Runs at most once per page, from SheetPage::view(). All views of the window edit through the one
// undo stack, so undo steps back through the sheets in the order of the edits.
SheetView* WorkbookWindow::buildView(QWidget* page) {
    auto* view = new SheetView(static_cast<SheetPage*>(page)->sheet(), &undo_, page);
    view->setZoom(zoom_->value());
    view->showBarsOf(book_);
    // A zoom asked for in one sheet goes through the box, which limits it to its range and then
    // passes it to all built views.
    connect(view, &SheetView::zoomAsked, zoom_, &QSpinBox::setValue);
    connect(view, &SheetView::statusMessage, this,
            [this](const QString& text) { statusBar()->showMessage(text, 8000); });
    // The tab index is looked up when the bar is opened, since inserting a sheet shifts the pages
    // after it.
    connect(view, &SheetView::barOpened, this,
            [this, page](int id) { openBar(this, tabs_->indexOf(page) + 1, id); });
    connect(view, &SheetView::barPicked, this, [this](int id) { barPicked(this, id); });
    return view;
}

void WorkbookWindow::updateTitle() {
    // Qt replaces [*] by its modified marker or by nothing, depending on setWindowModified;
    // without the placeholder the marker could not appear.
    setWindowTitle(QString::fromStdString(book_->name()) + QStringLiteral("[*] - Tarvelo"));
    setWindowModified(book_->isModified());
}

void WorkbookWindow::showFailure(const QString& what, const std::exception& e) {
    // Declared before the box so that it lasts as long as the modal box is open; the same holds
    // for the dialogs below.
    ui::UserAttention attention;
    QMessageBox::critical(
        this, QStringLiteral("Tarvelo"),
        what + QStringLiteral("\n") + ui::japaneseOnly(QString::fromUtf8(e.what())));
}

bool WorkbookWindow::open() {
    const QString path =
        ui::askOpenFileName(this, QStringLiteral("開く"),
                            QStringLiteral("Excel ブック (*.xlsx);;すべてのファイル (*)"));
    if (path.isEmpty()) return false;
    try {
        // The file may end up in another window, or an open one may be raised; this window keeps
        // its own workbook either way.
        openFile(path);
    } catch (const std::exception& e) {
        showFailure(QStringLiteral("ブックを開けませんでした。"), e);
        return false;
    }
    return true;
}

bool WorkbookWindow::save() {
    // A workbook without a path has no file to write back to, so the user is asked for a name.
    if (book_->path().empty()) return saveAs();
    return saveAs(QString::fromStdString(book_->path()));
}

// A file name from the save dialog, with `suffix` added when the user left it out.
QString WorkbookWindow::askPath(const QString& title, const QString& suffix,
                                const QString& filter) {
    // Example: the name "plan.xlsx" with suffix ".pdf" proposes "plan.pdf". If the user types
    // "plan2" the result is "plan2.pdf", while "PLAN2.PDF" stays as typed. An empty result means
    // cancelled.
    QString base = QString::fromStdString(book_->name());
    if (base.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) base.chop(5);
    QString path = ui::askSaveFileName(this, title, base + suffix, filter);
    if (!path.isEmpty() && !path.endsWith(suffix, Qt::CaseInsensitive)) path += suffix;
    return path;
}

bool WorkbookWindow::saveAs() {
    const QString path = askPath(QStringLiteral("名前を付けて保存"), QStringLiteral(".xlsx"),
                                 QStringLiteral("Excel ブック (*.xlsx)"));
    return !path.isEmpty() && saveAs(path);
}

bool WorkbookWindow::saveAs(const QString& path) {
    try {
        book_->saveAs(path.toStdString());
    } catch (const std::exception& e) {
        showFailure(QStringLiteral("保存できませんでした。"), e);
        return false;
    }
    ui::rememberFolder(path);  // a written file's folder is where the next dialog starts
    // Reached only after a successful write, so a failed save leaves the workbook marked as
    // changed. setClean does not emit indexChanged, hence the explicit title update.
    undo_.setClean();
    updateTitle();
    return true;
}

bool WorkbookWindow::exportPdf() {
    const QString path = askPath(QStringLiteral("PDF に出力"), QStringLiteral(".pdf"),
                                 QStringLiteral("PDF (*.pdf)"));
    return !path.isEmpty() && exportPdf(path);
}

bool WorkbookWindow::exportPdf(const QString& path) {
    try {
        // Writing the PDF there would replace the workbook's own file. Thrown inside the try, the
        // refusal is shown like any other export failure; a workbook never saved has no file to
        // compare with.
        if (!book_->path().empty() && core::sameFile(book_->path(), path.toStdString()))
            throw sheetprint::PrintError(
                "「" + path.toStdString() +
                "」はこのブックのファイルです。PDF は別の名前で出力してください");
        sheetprint::exportPdf(*book_->sheet(tabs_->currentIndex() + 1), path, book_->path());
    } catch (const std::exception& e) {
        showFailure(QStringLiteral("PDF に出力できませんでした。"), e);
        return false;
    }
    ui::rememberFolder(path);
    // Without a time limit the message stays until another one replaces it.
    statusBar()->showMessage(QStringLiteral("PDF を「%1」に書き出しました").arg(path));
    return true;
}

void printOn(QPrinter& printer, const engine::Worksheet& sheet, const std::string& filePath) {
    // Replaces the resolution that the HighResolution mode chose, and must come before the sheet
    // is drawn.
    printer.setResolution(96);
    sheetprint::printSheet(printer, sheet, filePath);
}

// Called by print() and, as a slot, by the preview. Exceptions stop here because they must not
// travel through Qt's signal delivery.
void WorkbookWindow::printOn(QPrinter* printer) {
    try {
        // The qualification is needed: inside the class the member of the same name hides the free
        // function.
        sheetview::printOn(*printer, *book_->sheet(tabs_->currentIndex() + 1), book_->path());
    } catch (const std::exception& e) {
        showFailure(QStringLiteral("印刷できませんでした。"), e);
    }
}

void WorkbookWindow::print() {
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog opens, so that it starts from the sheet's own paper and orientation.
    printer.setPageLayout(sheetprint::pageLayoutOf(*book_->sheet(tabs_->currentIndex() + 1)));
    printer.setDocName(QString::fromStdString(book_->name()));
    ui::UserAttention attention;
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("印刷"));
    if (dialog.exec() == QDialog::Accepted) printOn(&printer);
}

void WorkbookWindow::printPreview() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(sheetprint::pageLayoutOf(*book_->sheet(tabs_->currentIndex() + 1)));
    ui::UserAttention attention;
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("印刷プレビュー"));
    // The preview asks for a new drawing whenever it needs one, for instance after the page setup
    // was changed in it, so the slot can run several times in one exec().
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, &WorkbookWindow::printOn);
    dialog.exec();
}

// Where the user left the last workbook window, else beside the main window; always on
// the screen.
void WorkbookWindow::showEvent(QShowEvent* e) {
    // A show event can come again, for instance after the window was hidden; placing it just once
    // keeps it where the user moved it.
    if (!placed_) {
        placed_ = true;
        const QByteArray saved = ui::userSetting(kGeometryKey).toByteArray();
        // restoreGeometry returns false for data it cannot use, and the window is then placed as
        // if nothing had been stored.
        if (saved.isEmpty() || !restoreGeometry(saved)) {
            const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
            const QRect outer = firstWindowPlace(s->availableGeometry(), ui::floatingArea());
            // The frame is not known before the first showing: allow a usual one.
            constexpr int kTitleBar = 30;
            constexpr int kBorder = 4;
            // setGeometry takes the area without the frame. An outer size of 1200 x 800 thus
            // becomes 1192 x 766.
            setGeometry(outer.adjusted(kBorder, kTitleBar, -kBorder, -kBorder));
        }
    }
    QMainWindow::showEvent(e);
}

void WorkbookWindow::closeEvent(QCloseEvent* e) {
    // An ignored event keeps the window open, with nothing stored and no signal sent.
    if (!mayClose()) {
        e->ignore();
        return;
    }
    ui::setUserSetting(kGeometryKey, saveGeometry());  // where the next window opens
    e->accept();
    // Sent while the window is still whole; Qt deletes it later because of WA_DeleteOnClose.
    emit closed();
}

void WorkbookWindow::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // The event comes both on gaining and on losing activation, and only gaining it counts as
    // coming to the front.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) noteInFront(this);
}

bool WorkbookWindow::mayClose() {
    if (!book_->isModified()) return true;
    ui::UserAttention attention;
    QMessageBox box(
        QMessageBox::Question, QStringLiteral("Tarvelo"),
        QStringLiteral("「%1」への変更を保存しますか？").arg(QString::fromStdString(book_->name())),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.button(QMessageBox::Save)->setText(QStringLiteral("保存"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("保存しない"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("キャンセル"));
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
        // The result of saving decides: a cancelled file dialog or a failed write keeps the window
        // open, so the changes are not lost.
        case QMessageBox::Save: return save();
        case QMessageBox::Discard: return true;
        // Escape and closing the box count as Cancel.
        default: return false;
    }
}

}  // namespace sheetview
