// The factory of the built-in engine, and the models behind its handles.
#include "automation/builtin/builtin_engine.h"

#include <vector>

#include "automation/builtin/builtin_object.h"
#include "engine/xlsx/reader.h"
#include "engine/xlsx/writer.h"

namespace automation {

namespace {
using Listener = std::function<void(const std::shared_ptr<engine::Application>&)>;
// The list is built at the first call, so a listener can be registered even while other static
// objects are still being set up.
std::vector<std::pair<int, Listener>>& creationListeners() {
    static std::vector<std::pair<int, Listener>> list;
    return list;
}

void removeListener(int id) {
    std::erase_if(creationListeners(), [id](const auto& l) { return l.first == id; });
}
}  // namespace

// Id 0 marks a token that holds no registration, such as a default-made or moved-from one, and
// nothing is removed for it.
CreationListener::~CreationListener() {
    if (id_) removeListener(id_);
}

CreationListener& CreationListener::operator=(CreationListener&& other) noexcept {
    if (this != &other) {
        // The old registration ends before the new id is taken over. The source is left with 0, so
        // a listener is removed by one token only; the self-assignment test keeps a token from
        // removing its own.
        if (id_) removeListener(id_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

EngineFactory builtinEngine() {
    return [] {
        auto app = std::make_shared<engine::Application>();
        // A copy: a listener may add or remove listeners.
        const auto listeners = creationListeners();
        // Listeners get the bare model before the caller has its handle, so they are in place
        // before the caller can change a property such as Visible.
        for (const auto& [id, listener] : listeners) listener(app);
        return builtin::makeApplication(app);
    };
}

void registerBuiltinEngine() {
    registerEngine(std::string(kBuiltinEngine), builtinEngine());
    setDefaultEngine(std::string(kBuiltinEngine));
}

CreationListener onBuiltinApplicationCreated(Listener f) {
    static int lastId = 0;
    // The counter is raised before use: the first id is 1, which keeps 0 free for empty tokens.
    creationListeners().emplace_back(++lastId, std::move(f));
    return CreationListener(lastId);
}

std::shared_ptr<engine::Application> builtinModel(const Application& app) {
    return app.empty() ? nullptr : builtin::applicationOf(app.object()->wrapped());
}

std::shared_ptr<engine::Workbook> builtinModel(const Workbook& wb) {
    return wb.empty() ? nullptr : builtin::workbookOf(wb.object()->wrapped());
}

Workbook builtinWorkbook(std::shared_ptr<engine::Workbook> book) {
    return Workbook(builtin::makeWorkbook(std::move(book)));
}

std::shared_ptr<engine::Worksheet> builtinModel(const Worksheet& ws) {
    return ws.empty() ? nullptr : builtin::worksheetOf(ws.object()->wrapped());
}

std::string workbookBytes(const Workbook& wb) {
    const auto model = builtinModel(wb);
    if (!model) throw Error("組み込みエンジンのブックではありません (not a built-in workbook)");
    return engine::xlsx::packageBytes(*model);
}

std::vector<SheetTab> sheetTabs(const Workbook& wb) {
    const auto model = builtinModel(wb);
    if (!model) throw Error("組み込みエンジンのブックではありません (not a built-in workbook)");
    std::vector<SheetTab> tabs;
    for (auto& tab : engine::xlsx::sheetTabs(*model)) tabs.push_back({tab.name, tab.kind});
    return tabs;
}

std::shared_ptr<const engine::SheetEdit> builtinEdit(const EditRecord& record) {
    const engine::SheetEdit* edit = builtin::editOf(record.trace().get());
    // This shares ownership with the trace but points at the record inside it, so the trace stays
    // alive as long as the returned pointer does.
    return edit ? std::shared_ptr<const engine::SheetEdit>(record.trace(), edit) : nullptr;
}

}  // namespace automation
