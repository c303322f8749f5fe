// Reading str.ssi as start-up does, for a real list file and for hostile ones: the time
// must grow with the file's size, never faster.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/settings_file.h"

namespace {

QByteArray designTime() {
    QByteArray rows;
    for (int i = 0; i < 14; ++i) rows += ",,,\r\n";
    QByteArray list = "14\r\n" + rows;
    return list + list + list + "0\r\n0\r\n0\r\n0\r\nA\r\nB\r\nC\r\n0\r\n\r\n0\r\n0\r\n";
}

QByteArray contentFor(int kind, int kilobytes) {
    switch (kind) {
        case 0: return designTime();
        case 1: return QByteArray(kilobytes * 1024, 'x');
        default: return QByteArray(kilobytes * 1024, '\0');
    }
}

// kind 0: the design-time file; 1: one line of "x"; 2: NUL bytes. Second argument: KB.
void BM_ReadSettingsFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("str.ssi");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(contentFor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    f.close();
    for (auto _ : state) benchmark::DoNotOptimize(app::readSettingsFile(path));
    state.SetBytesProcessed(state.iterations() * f.size());
}
BENCHMARK(BM_ReadSettingsFile)
    ->Args({0, 0})
    ->Args({1, 100})
    ->Args({1, 1000})
    ->Args({2, 100})
    ->Args({2, 1000})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
