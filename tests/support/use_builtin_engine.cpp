// Linked into every test program: the built-in engine is the default, as in the program.
#include "automation/builtin/builtin_engine.h"

namespace {
const bool registered = [] {
    automation::registerBuiltinEngine();
    return true;
}();
}  // namespace
