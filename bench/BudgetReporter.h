// A console reporter that keeps each benchmark's CPU time (the median of the repetitions when
// there are some; CPU time, as the machine is shared and a preempted run would otherwise count the
// wait) and prints the program's budget lines at the end.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class BudgetReporter : public benchmark::ConsoleReporter {
public:
    // Colour only on a terminal: scripts/bench reads the budget lines from the start of the line.
    BudgetReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string name = run.run_name.function_name;
            if (run.error_occurred) {
                failed_ = true;
                continue;
            }
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") medians_[name] = run.GetAdjustedCPUTime();
            } else {
                singles_[name] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        printBudgets();
    }
    bool failed() const { return failed_; }

    // The command line with, unless it says otherwise, nine repetitions of each benchmark run in
    // random order (the machine is shared; the medians are compared). Ends with a null entry.
    static std::vector<char*> interleavedRepetitions(int argc, char** argv) {
        std::vector<char*> args(argv, argv + argc);
        bool repetitionsGiven = false, interleavingGiven = false;
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            repetitionsGiven |= a.rfind("--benchmark_repetitions", 0) == 0;
            interleavingGiven |= a.rfind("--benchmark_enable_random_interleaving", 0) == 0;
        }
        static char repetitions[] = "--benchmark_repetitions=9";
        static char interleaving[] = "--benchmark_enable_random_interleaving=true";
        if (!repetitionsGiven) args.push_back(repetitions);
        if (!interleavingGiven) args.push_back(interleaving);
        args.push_back(nullptr);
        return args;
    }

protected:
    virtual void printBudgets() = 0;
    // The kept time of a benchmark; 0 when it did not run.
    double timeOf(const std::string& name) const {
        auto m = medians_.find(name);
        if (m != medians_.end()) return m->second;
        auto s = singles_.find(name);
        return s != singles_.end() ? s->second : 0;
    }

private:
    std::map<std::string, double> medians_, singles_;
    bool failed_ = false;
};
