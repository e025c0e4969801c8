/*
 * Runs the registered benchmarks inside a temporary working directory, once the device image has
 * been laid out and loaded there; a failure before that point ends with exit code 1.
 */
#include "benchimage.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    QCoreApplication app(argc, argv);
    // The program's release build shows no debug or info lines either.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));

    // Has to outlive the benchmarks, because its destructor deletes the folder.
    QTemporaryDir work;
    if (!work.isValid() || !QDir::setCurrent(work.path())) {
        std::fprintf(stderr, "ups_bench: no scratch folder\n");
        return 1;
    }
    const QString error = BenchImage::prepare();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "ups_bench: %s\n", qPrintable(error));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
