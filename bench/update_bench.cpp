/*
 * Times what a player waits for before the game starts: downloading a bundle, comparing the lists
 * of bundles, and launching the program up to its scripts. The first two have a counterpart that
 * does the bare minimum, curl with sha256sum or merely reading and splitting the lists, and the
 * launch has a fixed limit. Each benchmark also checks its outcome and reports an error if the
 * work was not really done, since a failure could otherwise pass for a fast run.
 */
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "bench.h"
#include "core/util/file_util.h"
#include "engine/base/text.h"
#include "engine/io/files.h"
#include "resources/update/md5_list.h"
#include "resources/web/batches.h"
#include "support/static_server.h"

namespace {

using namespace std::chrono;

/// A bundle of 256 MB on a loopback server.
struct ServedBundle {
    static constexpr int kSize = 256 << 20;

    ServedBundle() {
        std::string block;
        std::generate_n(std::back_inserter(block), 1 << 20, std::mt19937());
        // The same random megabyte is appended 256 times, so the bundle does not have to be held
        // in memory as a whole.
        for (size_t size = 0; size < kSize; size += block.size()) Files::Append(root / "bundle", block);
        checkValue = Util::sha256File(root / "bundle");
    }

    // Members are initialized in this order: the server needs the folder's path, and the
    // constructor's body then fills the folder and computes the check value.
    TempFolder root;
    StaticServer server{root.path()};
    std::string checkValue;
};

// The second number in statm is the resident size in pages. With pages of 4,096 bytes, 25,600 of
// them are 100 MB.
double ResidentMegabytes() {
    const std::string pages = Files::Read("/proc/self/statm");
    return ParseNumber(Split(pages, ' ')[1]).value() * getpagesize() / (1 << 20);
}

// Taking the item by value keeps a reference in the coroutine's frame for as long as the download
// is suspended.
Routine Fetch(Ref<Web::DownItem> item) { co_await Web::Manager::Down(item, nullptr, 2, 6000); }

/// At 60 frames a second, as the update view runs.
void DownloadBundle(benchmark::State& state) {
    TestWorld world;
    const ServedBundle bundle;
    // Read after the bundle is written and served, so the counter shows what the download itself
    // adds.
    const double memoryBefore = ResidentMegabytes();
    double memory = memoryBefore;
    steady_clock::duration longestFrame{};
    for (auto _ : state) {
        // A new folder for each pass, so that no download finds the file of the one before.
        const TempFolder target;
        const auto item =
            MakeRef<Web::DownItem>(bundle.server.url("/bundle"), target / "bundle", bundle.kSize, bundle.checkValue);
        for (const RoutineHandle batch = StartServiceRoutine(Fetch(item)); batch.IsRunning();) {
            // The sleep stands for the rest of a frame. It counts toward the download's time but
            // not toward the longest frame, whose clock starts after it.
            std::this_thread::sleep_for(16ms);
            const steady_clock::time_point start = steady_clock::now();
            world.Step(1, 1.0 / 60);
            longestFrame = std::max(longestFrame, steady_clock::now() - start);
            memory = std::max(memory, ResidentMegabytes());
        }
        if (!item->Ok) state.SkipWithError("the download has failed");
    }
    state.counters["extra MB (limit 32)"] = memory - memoryBefore;
    state.counters["longest frame ms"] = duration<double, std::milli>(longestFrame).count();
}

void CurlThenHash(benchmark::State& state) {
    const ServedBundle bundle;
    for (auto _ : state) {
        const TempFolder target;
        RunProgram({"curl", "--silent", "--output", target / "bundle", bundle.server.url("/bundle")});
        // sha256sum prints the hash first and the file's name after it, hence the comparison of
        // the beginning alone.
        if (!RunProgram({"sha256sum", target / "bundle"}).output.starts_with(bundle.checkValue)) {
            state.SkipWithError("curl has brought another file");
        }
    }
}

/// The whole process, with scripts that quit as soon as they are started.
void LaunchToScripts(benchmark::State& state) {
    TestWorld world;
    world.SupplySample({{"scripts/Main.lua", "return {Start = function() App.Quit(7) end}"}});
    for (auto _ : state) {
        const ProgramResult run = RunProgram({BuildPath("bin/vortmark"), "--headless", "--frames", "600", "--packaged",
                                              world.packaged.path(), "--writable", world.writable.path()});
        // The script's own exit code proves that Start has run. A process that ends in another
        // way, for instance after its 600 frames, should not return 7.
        if (run.status != 7) state.SkipWithError("the scripts have not started");
    }
}

/// A list of 100,000 bundles, and the device's list of the edition before it, in which one line in a hundred differs.
struct Md5Lists {
    static constexpr int kLines = 100'000;

    Md5Lists() {
        std::string server, local;
        for (int i = 0; i < kLines; ++i) {
            const std::string name = fmt::format("chapter_{:02}/monster_{:06}_model.pre", i % 40, i);
            const std::string line = fmt::format("{}:{}:{}:", name, Util::md5(name), 10'000 + i);
            server.append(line).append("\n");
            local.append(i % 100 == 0 ? fmt::format("{}:{}:{}:", name, Util::md5("old"), 10'000 + i) : line);
            local.append("\n");
        }
        Files::Write(serverList, server);
        Files::Write(localList, local);
    }

    // Must stay before the two paths, which are built from it during initialization.
    TempFolder folder;
    const std::string serverList = folder / "server";
    const std::string localList = folder / "local";
};

void CompareMd5Lists(benchmark::State& state) {
    const Md5Lists lists;
    int64_t changed = 0;
    Measure(state, [&] {
        // The files are read anew in each pass, as in ReadAndSplitMd5Lists, so that the ratio of
        // the two shows the cost of parsing, indexing and comparing.
        const std::vector<Md5List::Entry> entries = Md5List::Parse(Files::Read(lists.serverList));
        const Md5List::LinesByName local = Md5List::Index(Files::Read(lists.localList));
        changed =
            std::ranges::count_if(entries, [&](const Md5List::Entry& entry) { return Md5List::Changed(local, entry); });
    });
    if (changed != Md5Lists::kLines / 100) state.SkipWithError("the comparison has found another number of changes");
    state.counters["list MB"] = static_cast<double>(Files::SizeOf(lists.serverList).value()) / 1e6;
}

void ReadAndSplitMd5Lists(benchmark::State& state) {
    const Md5Lists lists;
    Measure(state, [&] {
        const std::string server = Files::Read(lists.serverList);
        const std::string local = Files::Read(lists.localList);
        // Without this the compiler could drop the splitting, whose result is not used otherwise.
        benchmark::DoNotOptimize(Md5List::Lines(server).size() + Md5List::Lines(local).size());
    });
}

BENCHMARK(CompareMd5Lists)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadAndSplitMd5Lists)->Unit(benchmark::kMillisecond);
// This and the next two spend their time in sleeps and child processes, which the CPU time of this
// process leaves out. The number of passes therefore goes by the wall clock.
BENCHMARK(DownloadBundle)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CurlThenHash)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LaunchToScripts)->Unit(benchmark::kMillisecond)->UseRealTime();

const Goal download("Downloading 256 MB / curl and then sha256sum", "DownloadBundle", "CurlThenHash", 1.5);
const Goal lists("Comparing md5 lists of 100,000 lines / reading and splitting them", "CompareMd5Lists",
                 "ReadAndSplitMd5Lists", 5);
// With no floor the limit is in nanoseconds, here 300 ms.
const Goal launch("From launch to Main.Start", "LaunchToScripts", "", 300e6);

}  // namespace
