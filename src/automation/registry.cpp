// The engine registry.
#include "automation/registry.h"

#include "core/ascii.h"

#include <map>

namespace automation {

namespace {
// Keeps engine factories by name and makes applications from them. CreateObject takes the scoped
// override first and looks up the default name only without one, so that name must be registered
// by then.
struct Registry {
    std::map<std::string, EngineFactory> engines;  // the program registers them at start
    std::string defaultName{kBuiltinEngine};
    EngineFactory override;
};

Registry& registry() {
    // Built on first use, so it is ready even for a call made during static initialisation.
    static Registry r;
    return r;
}

}  // namespace

void registerEngine(const std::string& name, EngineFactory factory) {
    // A second registration under the same name replaces the first.
    registry().engines[name] = std::move(factory);
}

void setDefaultEngine(const std::string& name) {
    // Called only for its throw, which leaves the old default in place.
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
    if (!core::equalsIgnoringAsciiCase(progId, "Excel.Application"))
        throw Error("オブジェクト「" + std::string(progId) +
                    "」を作成できません (no automation object of that name)");
    Registry& r = registry();
    EngineFactory make = r.override;
    if (!make) {
        auto it = r.engines.find(r.defaultName);
        if (it == r.engines.end())
            throw Error("表計算エンジンが登録されていません (no engine registered)");
        make = it->second;
    }
    ObjectPtr app = make();
    if (!app)
        throw Error("表計算アプリケーションを起動できません (the engine gave no application)");
    return Application(std::move(app));
}

// Scopes nest: each keeps the override it found and puts it back, so they must end in reverse
// order.
ScopedEngine::ScopedEngine(EngineFactory factory) : previous_(std::move(registry().override)) {
    registry().override = std::move(factory);
}

ScopedEngine::~ScopedEngine() { registry().override = std::move(previous_); }

}  // namespace automation
