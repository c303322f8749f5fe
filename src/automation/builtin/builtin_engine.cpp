// The factory of the built-in engine, and the models behind its handles.
#include "automation/builtin/builtin_engine.h"

#include <vector>

#include "automation/builtin/builtin_object.h"
#include "engine/xlsx/writer.h"

namespace automation {

namespace {
std::vector<std::function<void(const std::shared_ptr<engine::Application>&)>>& creationListeners() {
    static std::vector<std::function<void(const std::shared_ptr<engine::Application>&)>> list;
    return list;
}
}  // namespace

EngineFactory builtinEngine() {
    return [] {
        auto app = std::make_shared<engine::Application>();
        for (auto& listener : creationListeners()) listener(app);
        return builtin::makeApplication(app);
    };
}

void registerBuiltinEngine() {
    registerEngine(std::string(kBuiltinEngine), builtinEngine());
    setDefaultEngine(std::string(kBuiltinEngine));
}

void onBuiltinApplicationCreated(
    std::function<void(const std::shared_ptr<engine::Application>&)> f) {
    creationListeners().push_back(std::move(f));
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

std::shared_ptr<const engine::SheetEdit> builtinEdit(const EditRecord& record) {
    const engine::SheetEdit* edit = builtin::editOf(record.trace().get());
    return edit ? std::shared_ptr<const engine::SheetEdit>(record.trace(), edit) : nullptr;
}

}  // namespace automation
