// The body of main for a benchmark program that draws or measures through
// Qt: an offscreen application, the beep off, then the benchmarks asked for
// on the command line.
#pragma once

#include "platform/win/WinApi.h"

#include <QApplication>
#include <benchmark/benchmark.h>

inline int RunQuietQtBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetBeepSound(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
