// Where CreateObject("Excel.Application") finds its engine: a registry of engine
// factories by name, filled by the program at start (the built-in engine is the default:
// automation::registerBuiltinEngine()), overridable for a scope (tests, tools).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "automation/excel.h"

namespace automation {

// Makes a new application instance; throws Error when the engine refuses.
using EngineFactory = std::function<ObjectPtr()>;

inline constexpr std::string_view kBuiltinEngine = "builtin";

void registerEngine(const std::string& name, EngineFactory factory);
// Throws Error when no engine of that name is registered.
void setDefaultEngine(const std::string& name);
EngineFactory engineFactory(const std::string& name);

// A new application instance from the default engine. Only "Excel.Application" (any
// letter case) is known; another name is refused as the platform refuses an unknown one.
Application CreateObject(std::string_view progId);

// While it lives, CreateObject uses `factory` instead of the default engine.
class ScopedEngine {
public:
    explicit ScopedEngine(EngineFactory factory);
    ~ScopedEngine();
    ScopedEngine(const ScopedEngine&) = delete;
    ScopedEngine& operator=(const ScopedEngine&) = delete;

private:
    EngineFactory previous_;
};

}  // namespace automation
