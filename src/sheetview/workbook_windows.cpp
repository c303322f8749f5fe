// The link between the built-in engine's instances and the windows.
#include "sheetview/workbook_windows.h"

#include <QApplication>
#include <QPointer>
#include <vector>

#include "automation/builtin/builtin_engine.h"
#include "core/atomic_file.h"
#include "engine/workbook.h"
#include "engine/xlsx/reader.h"
#include "sheetprint/sheet_painter.h"
#include "sheetview/edit_commands.h"
#include "sheetview/workbook_window.h"

namespace sheetview {

namespace {
// The windows made so far; a closed one is deleted and its entry goes null.
std::vector<QPointer<WorkbookWindow>>& windows() {
    // Created on first use, so it does not depend on the order in which static objects are set up.
    static std::vector<QPointer<WorkbookWindow>> made;
    return made;
}

// The open windows, the one in front last.
std::vector<QPointer<WorkbookWindow>>& frontOrder() {
    static std::vector<QPointer<WorkbookWindow>> order;
    return order;
}

// Looks for an existing window first, so calling it twice for one workbook brings that window
// forward instead of making a second.
void show(const std::shared_ptr<engine::Workbook>& book,
          const std::shared_ptr<engine::Application>& app) {
    WorkbookWindow* w = windowFor(book.get());
    if (!w) {
        // Entries of deleted windows are dropped here, when the list is about to grow.
        std::erase_if(windows(), [](const QPointer<WorkbookWindow>& p) { return !p; });
        // The window has no parent and the list does not own it; it lives until its close deletes
        // it.
        w = windows().emplace_back(new WorkbookWindow(book, app));
    }
    w->show();
    w->raise();
    // Noted at once rather than left to the activation event, which may come later or not at all.
    noteInFront(w);
}

// What the program does for the windows, each set once at its start; one left empty is
// not offered (a window on its own, as in the tests, has none).
struct Hooks {
    std::function<void(WorkbookWindow*)> followFront;
    std::function<void(const QString&)> openFile;
    std::function<void(WorkbookWindow*, int, int)> openBar;
    std::function<void(WorkbookWindow*, int)> barPicked, rechart, drawProgress;
    std::function<QString(const QString&)> pickDate;
    std::function<void()> showMainWindow;
};

Hooks& hooks() {
    static Hooks set;
    return set;
}
}  // namespace

void setFrontFollower(std::function<void(WorkbookWindow* window)> follow) {
    hooks().followFront = std::move(follow);
}

// Example: with A, B in the list and B in front, noting A gives B, A and tells the follower.
// Noting A again, as the activation after show() does, leaves the order alone and tells nobody.
void noteInFront(WorkbookWindow* window) {
    auto& order = frontOrder();
    // Worked out before the list is changed. If the front window was deleted, the last entry is
    // null and differs from the new window, so the follower is told.
    const bool changed = order.empty() || order.back() != window;
    std::erase_if(order, [window](const QPointer<WorkbookWindow>& w) { return !w || w == window; });
    order.emplace_back(window);
    // Called last, so a follower that asks frontWindow() gets the new answer.
    if (changed && hooks().followFront) hooks().followFront(window);
}

WorkbookWindow* frontWindow(const WorkbookWindow* except) {
    const auto& order = frontOrder();
    // Goes from the front backwards and skips deleted and hidden windows; a window just closed can
    // still be in the list until Qt deletes it.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (*it && *it != except && (*it)->isVisible()) return it->data();
    return nullptr;
}

void installWorkbookWindows() {
    static bool installed = false;
    // A second registration would have every instance's events handled twice.
    if (installed) return;
    installed = true;
    sheetprint::installFontSubstitutes();
    // The windows follow the instances for the rest of the program's life.
    static const automation::CreationListener listening = automation::onBuiltinApplicationCreated(
        [](const std::shared_ptr<engine::Application>& app) {
            // The instance's own listeners must not own it: they hold it weakly.
            std::weak_ptr<engine::Application> weak = app;
            // Turning visible shows the workbooks the instance already has. Those added while it
            // is hidden are passed over by the listener below and picked up here.
            app->onVisibleChanged([weak](engine::Application& a) {
                if (!a.visible()) return;
                // The lock also gives the shared pointer that each window keeps, so the instance
                // lives as long as one of its windows is open.
                if (auto self = weak.lock())
                    for (const auto& book : a.workbooks()) show(book, self);
            });
            app->onWorkbookAdded([weak](const std::shared_ptr<engine::Workbook>& book) {
                if (auto self = weak.lock(); self && self->visible()) show(book, self);
            });
        });
}

// Compares the object itself, not its name or path. Null entries of closed windows are skipped.
WorkbookWindow* windowFor(const engine::Workbook* book) {
    for (const auto& w : windows())
        if (w && w->workbook().get() == book) return w;
    return nullptr;
}

WorkbookWindow* windowFor(const automation::Workbook& book) {
    const auto model = automation::builtinModel(book);
    return model ? windowFor(model.get()) : nullptr;
}

void addUndoStep(const automation::EditRecord& record, const QString& text,
                 std::function<void(bool)> followUp) {
    const auto edit = automation::builtinEdit(record);
    if (!edit) return;
    for (const auto& w : windows())
        if (w && w->workbook()->indexOf(*edit->sheet) > 0) {
            // The stack takes ownership of the command and calls its redo() at once, during the
            // push. Moving followUp inside the loop is sound because the function returns right
            // after.
            w->undoStack()->push(new RecordedEditCommand(edit, text, std::move(followUp)));
            return;
        }
}

WorkbookWindow* openInNewWindow(const QString& path) {
    auto app = std::make_shared<engine::Application>();
    // A file that cannot be read throws here, before any window exists; the new instance then goes
    // away with its pointer.
    auto book = engine::xlsx::openWorkbook(path.toStdString());
    app->addOpenedWorkbook(book);
    app->setVisible(true);
    // Works whether or not turning the instance visible has already made the window, because
    // show() looks for one first. The window's share of app keeps the instance alive after this
    // function returns.
    show(book, app);
    return windowFor(book.get());
}

void setFileOpener(std::function<void(const QString& path)> open) {
    hooks().openFile = std::move(open);
}

void openFile(const QString& path) {
    // Two windows saving one file would overwrite each other's work.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<WorkbookWindow*>(top);
        // Workbooks never saved have no path and cannot be the same file.
        if (window && window->isVisible() && !window->workbook()->path().empty() &&
            core::sameFile(window->workbook()->path(), path.toStdString())) {
            window->raise();
            // Activation leads to changeEvent, which records the window as the one in front.
            window->activateWindow();
            return;
        }
    }
    if (hooks().openFile)
        hooks().openFile(path);
    else
        openInNewWindow(path);
}

void setBarOpener(std::function<void(WorkbookWindow* window, int sheet, int id)> open) {
    hooks().openBar = std::move(open);
}

void openBar(WorkbookWindow* window, int sheet, int id) {
    if (hooks().openBar) hooks().openBar(window, sheet, id);
}

void setBarPickFollower(std::function<void(WorkbookWindow* window, int id)> follow) {
    hooks().barPicked = std::move(follow);
}

void barPicked(WorkbookWindow* window, int id) {
    if (hooks().barPicked) hooks().barPicked(window, id);
}

void setRecharter(std::function<void(WorkbookWindow* window, int sheet)> rechart) {
    hooks().rechart = std::move(rechart);
}

// The menus are built from this answer, so the hook has to be set before the first window is made.
bool canRechart() { return static_cast<bool>(hooks().rechart); }

void rechartSheet(WorkbookWindow* window, int sheet) {
    if (hooks().rechart) hooks().rechart(window, sheet);
}

void setProgressDrawer(std::function<void(WorkbookWindow* window, int sheet)> draw) {
    hooks().drawProgress = std::move(draw);
}

bool canDrawProgress() { return static_cast<bool>(hooks().drawProgress); }

void drawProgressLine(WorkbookWindow* window, int sheet) {
    if (hooks().drawProgress) hooks().drawProgress(window, sheet);
}

void setDatePicker(std::function<QString(const QString& field)> pick) {
    hooks().pickDate = std::move(pick);
}

// Returns a copy that may be empty; calling an empty std::function throws, so callers test it
// first.
std::function<QString(const QString& field)> datePicker() { return hooks().pickDate; }

void setMainWindowShower(std::function<void()> show) { hooks().showMainWindow = std::move(show); }

bool canShowMainWindow() { return static_cast<bool>(hooks().showMainWindow); }

void showMainWindow() {
    if (hooks().showMainWindow) hooks().showMainWindow();
}

}  // namespace sheetview
