// The main of a benchmark that paints: Qt offscreen in an application of the given class,
// the program's font substitutes and the built-in engine, then the benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <QtGlobal>

#include "automation/builtin/builtin_engine.h"
#include "sheetprint/sheet_painter.h"

namespace bench {

template <class Application>
int paintingMain(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    sheetprint::installFontSubstitutes();
    automation::registerBuiltinEngine();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
