// What every benchmark program's main() does before printing its budgets.
#pragma once

#include <benchmark/benchmark.h>

// Runs the benchmarks the command line picks, through `reporter` when one is given; false (after
// saying so) when the command line holds an argument Google Benchmark does not know.
inline bool runBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    if (reporter)
        benchmark::RunSpecifiedBenchmarks(reporter);
    else
        benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return true;
}

inline const char* verdict(bool holds) {
    return holds ? "holds" : "does not hold";
}
