#include <QApplication>
#include <QLoggingCategory>
#include <benchmark/benchmark.h>

// Benchmarks that paint need a GUI application; offscreen unless the caller chose a platform.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The worst cases measured here make the program log on purpose; keep the table readable.
    QLoggingCategory::setFilterRules(QStringLiteral("zorvy.*=false"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
