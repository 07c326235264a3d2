// main() for benchmarks that need a QApplication: offscreen unless a
// platform is asked for.
#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

#define TASTORO_QT_BENCHMARK_MAIN()                         \
    int main(int argc, char** argv)                         \
    {                                                       \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) \
            qputenv("QT_QPA_PLATFORM", "offscreen");        \
        QApplication application(argc, argv);               \
        benchmark::Initialize(&argc, argv);                 \
        benchmark::RunSpecifiedBenchmarks();                \
        benchmark::Shutdown();                              \
        return 0;                                           \
    }
