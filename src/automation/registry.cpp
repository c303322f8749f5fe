// The engine registry.
#include "automation/registry.h"

#include <map>

#include "automation/builtin_engine.h"

namespace automation {

namespace {
struct Registry {
    std::map<std::string, EngineFactory> engines{{std::string(kBuiltinEngine), builtinEngine()}};
    std::string defaultName{kBuiltinEngine};
    EngineFactory override;
};

Registry& registry() {
    static Registry r;
    return r;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}
}  // namespace

void registerEngine(const std::string& name, EngineFactory factory) {
    registry().engines[name] = std::move(factory);
}

void setDefaultEngine(const std::string& name) {
    engineFactory(name);  // refuses an unknown name
    registry().defaultName = name;
}

EngineFactory engineFactory(const std::string& name) {
    auto it = registry().engines.find(name);
    if (it == registry().engines.end())
        throw Error("表計算エンジン「" + name + "」は登録されていません (no such engine)");
    return it->second;
}

Application CreateObject(std::string_view progId) {
    if (!equalsNoCase(progId, "Excel.Application"))
        throw Error("オブジェクト「" + std::string(progId) +
                    "」を作成できません (no automation object of that name)");
    Registry& r = registry();
    const EngineFactory& make = r.override ? r.override : r.engines.at(r.defaultName);
    ObjectPtr app = make();
    if (!app)
        throw Error("表計算アプリケーションを起動できません (the engine gave no application)");
    return Application(std::move(app));
}

ScopedEngine::ScopedEngine(EngineFactory factory) : previous_(std::move(registry().override)) {
    registry().override = std::move(factory);
}

ScopedEngine::~ScopedEngine() { registry().override = std::move(previous_); }

}  // namespace automation
