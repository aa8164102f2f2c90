/*
 * Runs the registered benchmarks through a reporter that records times and counters while still
 * printing them, then works out the ratio and limit tables from those records. Lookups go by
 * benchmark name and yield nothing for a benchmark without a record, which the tables show as n/a.
 * The tables can only be printed after the run has filled the reporter.
 */
#include "bench/support/ratio_report.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include <unistd.h>

#include <benchmark/benchmark.h>

namespace rwbench {
namespace {

double NanosecondsPer(benchmark::TimeUnit unit) {
    switch (unit) {
        case benchmark::kNanosecond: return 1.0;
        case benchmark::kMicrosecond: return 1e3;
        case benchmark::kMillisecond: return 1e6;
        case benchmark::kSecond: return 1e9;
    }
    return 1.0;
}

// Takes a copy, so sorting leaves the caller's samples in order. The list must not be empty, which
// the callers check first. An even count averages the middle two: 4, 1, 3, 2 gives 2.5.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Keeps every run's time and counters by benchmark name while the console prints them.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    explicit RecordingReporter(OutputOptions options) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // A failed run leaves no record, so its time cannot distort a median.
            if (run.error_occurred) continue;
            const std::string key = KeyOf(run);
            // The adjusted time is per iteration in the run's own unit; converting it here lets
            // benchmarks with different units be compared, 2.5 us being stored as 2500.
            const double ns = run.GetAdjustedRealTime() * NanosecondsPer(run.time_unit);
            if (run.run_type == Run::RT_Aggregate) {
                // Repetitions also produce mean and deviation aggregates under the same key, which
                // would overwrite the median if let through.
                if (run.aggregate_name != "median") continue;
                medians_[key].time_ns = ns;
                for (const auto& [name, counter] : run.counters)
                    medians_[key].counters[name] = counter.value;
            } else {
                samples_[key].push_back(ns);
                for (const auto& [name, counter] : run.counters)
                    counter_samples_[key][name].push_back(counter.value);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prefers the library's median over repetitions and otherwise takes the median of the recorded
    // runs, which for a single run is its own time.
    std::optional<double> Time(const std::string& key) const {
        if (auto it = medians_.find(key); it != medians_.end()) return it->second.time_ns;
        if (auto it = samples_.find(key); it != samples_.end() && !it->second.empty())
            return Median(it->second);
        return std::nullopt;
    }

    std::optional<double> Counter(const std::string& key, const std::string& counter) const {
        if (auto it = medians_.find(key); it != medians_.end())
            if (auto c = it->second.counters.find(counter); c != it->second.counters.end())
                return c->second;
        // Also reached when a median was recorded but lacks this counter.
        if (auto it = counter_samples_.find(key); it != counter_samples_.end())
            if (auto c = it->second.find(counter); c != it->second.end() && !c->second.empty())
                return Median(c->second);
        return std::nullopt;
    }

private:
    struct Aggregate {
        double time_ns = 0.0;
        std::map<std::string, double> counters;
    };
    // Builds the name from function and arguments only, so repetitions and their aggregates share
    // a key: BM_Foo with argument 64 becomes BM_Foo/64.
    static std::string KeyOf(const Run& run) {
        const auto& name = run.run_name;
        return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
    }

    // Filled only when the library reports aggregates; the two sample maps hold individual runs.
    std::map<std::string, Aggregate> medians_;
    std::map<std::string, std::vector<double>> samples_;
    std::map<std::string, std::map<std::string, std::vector<double>>> counter_samples_;
};

const char* Verdict(bool met) {
    return met ? "met" : "NOT MET";
}

void PrintRatios(const RecordingReporter& reporter, const std::vector<Ratio>& ratios) {
    if (ratios.empty()) return;
    std::printf("\nRatios (from this run):\n");
    auto time_of = [&](const Side& side) -> std::optional<double> {
        // A side with no benchmark name is a fixed budget and needs no recorded run.
        if (side.benchmark.empty()) return side.fixed_ns;
        return reporter.Time(side.benchmark);
    };
    for (const Ratio& r : ratios) {
        const auto top = time_of(r.numerator);
        const auto bottom = time_of(r.denominator);
        // Besides missing sides, this keeps a zero time out of the division.
        if (!top || !bottom || *bottom <= 0.0) {
            std::printf("  %-64s     n/a (not run)\n", r.what.c_str());
            continue;
        }
        // Each side is scaled to one item first: 6400 ns per 64 items against 50 ns per 1 gives
        // 100 / 50 = 2.
        const double value = (*top / r.numerator.per) / (*bottom / r.denominator.per);
        std::printf("  %-64s %9.3g", r.what.c_str(), value);
        // With Goal::None neither branch applies and the value is printed without a verdict.
        if (r.goal == Goal::AtMost)
            std::printf("   goal <= %.2f: %s", r.target, Verdict(value <= r.target));
        if (r.goal == Goal::AtLeast)
            std::printf("   goal >= %.2f: %s", r.target, Verdict(value >= r.target));
        std::printf("\n");
    }
}

void PrintLimits(const RecordingReporter& reporter, const std::vector<CounterLimit>& limits) {
    if (limits.empty()) return;
    std::printf("\nCounters:\n");
    for (const CounterLimit& l : limits) {
        const auto value = reporter.Counter(l.benchmark, l.counter);
        if (!value) {
            std::printf("  %-64s     n/a (not run)\n", l.what.c_str());
            continue;
        }
        std::printf("  %-64s %9.3g   goal <= %.2f: %s\n", l.what.c_str(), *value, l.at_most,
                    Verdict(*value <= l.at_most));
    }
}

}  // namespace

int RunBenchmarks(int argc, char** argv, const std::vector<Ratio>& ratios,
                  const std::vector<CounterLimit>& limits) {
    // Initialize strips the flags it knows from argv, so whatever remains is unrecognized and ends
    // the program before anything is measured.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Colour codes are used only when stdout is a terminal, which keeps them out of redirected
    // output.
    RecordingReporter reporter(isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                      : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter, ratios);
    PrintLimits(reporter, limits);
    std::fflush(stdout);
    benchmark::Shutdown();
    return 0;
}

}  // namespace rwbench
