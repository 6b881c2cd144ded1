// The main of every benchmark that opens a window: a QApplication, on the offscreen platform
// unless one is chosen, then Google Benchmark's own steps.
#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    // The offscreen platform, unless the caller chose one.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
