/*
 * Runs the registered benchmarks and prints a closing table that holds their times against the
 * goals. Goal objects in the other sources enter themselves into a shared list before main starts;
 * the reporter then gathers the best time of each benchmark as its runs come in, and compares them
 * once all have finished. The replaced global operator new feeds the allocation counter that the
 * benchmarks read.
 */
#include <atomic>
#include <cstdlib>
#include <map>

#include "bench.h"

namespace {

struct GoalEntry {
    std::string what;
    std::string measured;
    std::string floor;
    double limit;
};

// Goals are constructed during static initialization, whose order between sources is not fixed. A
// static inside the function exists from the first call on, whichever source comes first.
std::vector<GoalEntry>& Goals() {
    static std::vector<GoalEntry> goals;
    return goals;
}

std::atomic<size_t> allocationCount = 0;

/// Keeps each benchmark's best time, which is the one that other work on the machine disturbed least.
class GoalReporter final : public benchmark::ConsoleReporter {
public:
    GoalReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        // The repetitions of a benchmark arrive together, while their mean, median and the like
        // come in a call of their own, which is skipped.
        if (runs.empty() || runs[0].run_type != Run::RT_Iteration) return;
        const Run& best = *std::ranges::min_element(runs, {}, &Run::GetAdjustedRealTime);
        const std::string& arguments = best.run_name.args;
        // Keys look like "StillColliders/10000", without suffixes such as a fixed iteration count.
        // Times come in the benchmark's own unit: 2.5 microseconds become 2.5 * 1e9 / 1e6 = 2,500
        // ns.
        nanoseconds_[best.run_name.function_name + (arguments.empty() ? "" : "/" + arguments)] =
            best.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(best.time_unit);
        ConsoleReporter::ReportRuns({best});
    }

    void Finalize() override {
        fmt::print("\n{:<60}{:>14}{:>14}{:>8}{:>8}\n", "Goal", "ns", "floor ns", "ratio", "limit");
        for (const GoalEntry& goal : Goals()) {
            // A benchmark that was filtered out has no entry, reads as 0, and its goals are left
            // out of the table.
            const double time = nanoseconds_[goal.measured];
            // Without a floor the limit itself takes that place and the ratio may reach 1: 3e6 ns
            // against a limit of 4e6 shows as 0.75.
            const double floor = goal.floor.empty() ? goal.limit : nanoseconds_[goal.floor];
            const double limit = goal.floor.empty() ? 1 : goal.limit;
            if (time == 0 || floor == 0) continue;
            fmt::print("{:<60}{:>14.0f}{:>14.0f}{:>8.2f}{:>8.2f}{}\n", goal.what, time, floor, time / floor, limit,
                       time / floor > limit ? "  missed" : "");
        }
    }

private:
    std::map<std::string, double> nanoseconds_;
};

}  // namespace

Goal::Goal(std::string what, std::string measured, std::string floor, double limit) {
    Goals().push_back({std::move(what), std::move(measured), std::move(floor), limit});
}

size_t AllocationCount() { return allocationCount.load(std::memory_order_relaxed); }

// A sanitizer brings its own allocator, and the count then stays 0.
#if !__has_feature(address_sanitizer) && !__has_feature(thread_sanitizer)
void* operator new(size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
#endif

int main(int argc, char** argv) {
    std::string defaults[] = {"--benchmark_repetitions=5", "--benchmark_min_time=0.1"};
    std::vector<char*> arguments = {argv[0], defaults[0].data(), defaults[1].data()};
    // The caller's arguments come after the defaults, and since the last value of a flag counts,
    // they override them.
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
}
