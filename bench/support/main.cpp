// The main of every benchmark: the offscreen platform unless another is asked for, and
// the application its code needs: the forms layer's for the form programs (BENCH_FORMS),
// Qt's own otherwise.
#ifdef BENCH_FORMS
#include "forms.h"
using BenchApplication = forms::Application;
#else
#include <QApplication>
using BenchApplication = QApplication;
#endif

#include <QByteArray>
#include <QtGlobal>

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
