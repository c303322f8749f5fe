// Must not compile: a source of tarvelo-cli including an engine header; the test
// cli_cannot_include_engine builds it and expects the engine's refusal.
#include "automation/builtin/builtin_engine.h"  // what tarvelo-cli may include
#include "engine/xlsx/writer.h"
