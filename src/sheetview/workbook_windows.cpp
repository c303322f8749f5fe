// The link between the built-in engine's instances and the windows.
#include "sheetview/workbook_windows.h"

#include <QApplication>
#include <QPointer>
#include <map>
#include <vector>

#include "automation/builtin/builtin_engine.h"
#include "core/atomic_file.h"
#include "engine/workbook.h"
#include "engine/xlsx/reader.h"
#include "sheetprint/sheet_painter.h"
#include "sheetview/workbook_window.h"

namespace sheetview {

namespace {
std::map<const engine::Workbook*, QPointer<WorkbookWindow>>& windows() {
    static std::map<const engine::Workbook*, QPointer<WorkbookWindow>> open;
    return open;
}

// The open windows, the one in front last.
std::vector<QPointer<WorkbookWindow>>& frontOrder() {
    static std::vector<QPointer<WorkbookWindow>> order;
    return order;
}

void show(const std::shared_ptr<engine::Workbook>& book,
          const std::shared_ptr<engine::Application>& app) {
    QPointer<WorkbookWindow>& w = windows()[book.get()];
    if (!w) w = new WorkbookWindow(book, app);
    w->show();
    w->raise();
    noteInFront(w);
}
}  // namespace

void noteInFront(WorkbookWindow* window) {
    auto& order = frontOrder();
    std::erase_if(order, [window](const QPointer<WorkbookWindow>& w) { return !w || w == window; });
    order.emplace_back(window);
}

WorkbookWindow* frontWindow(const WorkbookWindow* except) {
    const auto& order = frontOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (*it && *it != except && (*it)->isVisible()) return it->data();
    return nullptr;
}

void installWorkbookWindows() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    sheetprint::installFontSubstitutes();
    automation::onBuiltinApplicationCreated([](const std::shared_ptr<engine::Application>& app) {
        // The instance's own listeners must not own it: they hold it weakly.
        std::weak_ptr<engine::Application> weak = app;
        app->onVisibleChanged([weak](engine::Application& a) {
            if (!a.visible()) return;
            if (auto self = weak.lock())
                for (const auto& book : a.workbooks()) show(book, self);
        });
        app->onWorkbookAdded([weak](const std::shared_ptr<engine::Workbook>& book) {
            if (auto self = weak.lock(); self && self->visible()) show(book, self);
        });
    });
}

WorkbookWindow* windowFor(const engine::Workbook* book) {
    auto it = windows().find(book);
    return it == windows().end() ? nullptr : it->second.data();
}

WorkbookWindow* openInNewWindow(const QString& path) {
    auto app = std::make_shared<engine::Application>();
    auto book = engine::xlsx::openWorkbook(path.toStdString());
    app->addOpenedWorkbook(book);
    app->setVisible(true);
    show(book, app);
    return windowFor(book.get());
}

namespace {
std::function<void(const QString&)>& opener() {
    static std::function<void(const QString&)> open;
    return open;
}
}  // namespace

void setFileOpener(std::function<void(const QString& path)> open) { opener() = std::move(open); }

void openFile(const QString& path) {
    // Two windows saving one file would overwrite each other's work.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<WorkbookWindow*>(top);
        if (window && window->isVisible() && !window->workbook()->path().empty() &&
            core::sameFile(window->workbook()->path(), path.toStdString())) {
            window->raise();
            window->activateWindow();
            return;
        }
    }
    if (opener())
        opener()(path);
    else
        openInNewWindow(path);
}

}  // namespace sheetview
