#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "support/test_world.h"

/// Declared at namespace scope, this adds a line to the closing table: the time of the benchmark
/// `measured` may be at most `limit` times that of `floor`. With no floor, `limit` is in nanoseconds.
struct Goal {
    Goal(std::string what, std::string measured, std::string floor, double limit);
};

/// How often the heap has been asked for memory through `new`.
size_t AllocationCount();

/// The timing loop, with the allocations of each pass as the counter "allocations".
template <class Work>
void Measure(benchmark::State& state, Work work) {
    const size_t before = AllocationCount();
    for (auto _ : state) work();
    const auto allocations = static_cast<double>(AllocationCount() - before);
    state.counters["allocations"] = {allocations, benchmark::Counter::kAvgIterations};
}
