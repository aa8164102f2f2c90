#pragma once
// The main of every bench program: runs the registered benchmarks and then prints the ratios the
// program exists for, each computed from timings of this one run (both sides measured in the
// same process, minutes apart at most), and the counter limits (allocations per operation or
// per frame) with whether each goal is met. Goals are printed, never enforced: timing belongs
// in no test, and a busy machine moves single runs.
//
// A side's figure is its real time per iteration (the median of the repetitions when
// --benchmark_repetitions is given, which is the advised way to read ratios), divided by `per`
// so that sizes can be compared per object.
#include <string>
#include <vector>

namespace rwbench {

enum class Goal { None, AtMost, AtLeast };

struct Side {
    std::string benchmark;  // "Name/arg", without repetition or timing suffixes
    double per = 1.0;
    // Without a benchmark: a fixed time in nanoseconds (a frame's budget, say).
    double fixed_ns = 0.0;
};

struct Ratio {
    std::string what;
    Side numerator;
    Side denominator;
    Goal goal = Goal::None;
    double target = 0.0;
};

struct CounterLimit {
    std::string what;
    std::string benchmark;
    std::string counter;
    double at_most = 0.0;
};

int RunBenchmarks(int argc, char** argv, const std::vector<Ratio>& ratios,
                  const std::vector<CounterLimit>& limits = {});

}  // namespace rwbench
