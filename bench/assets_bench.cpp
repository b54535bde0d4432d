/*
 * Times how a bundle is opened and how an asset is loaded repeatedly, and sets the two against
 * each other in the goals.
 */
#include <random>

#include "bench.h"
#include "engine/base/log.h"
#include "engine/io/files.h"
#include "resources/manager.h"

namespace {

/// Opens a bundle of sixteen files of that many kilobytes each.
void OpenBundle(benchmark::State& state) {
    TestWorld world;
    std::mt19937 noise;
    std::vector<PackedFile> files(16);
    for (size_t i = 0; i < files.size(); ++i) {
        files[i].path = fmt::format("file{}.bin", i);
        // The shift turns kilobytes into bytes: 4 gives 16 files of 4,096 bytes, 64 KB in all. The
        // generator has its default seed, so each run packs the same noise.
        std::generate_n(std::back_inserter(files[i].bytes), state.range(0) << 10, std::ref(noise));
    }
    const std::string path = world.writable / "bundle";
    Files::Write(path, BundleFile::Compose(files));
    Measure(state, [&] { Bundle::Open(path); });
}

void SecondLoad(benchmark::State& state) {
    TestWorld world;
    world.Supply({{"assets/fx/spark.json", R"({"name": "spark"})"}});
    Log::SetEnabled(false);
    Measure(state, [] { Res::Manager::LoadTemplate("fx/spark", nullptr, false); });
}

BENCHMARK(OpenBundle)->Arg(4)->Arg(4096)->Unit(benchmark::kMicrosecond);
BENCHMARK(SecondLoad);

// The larger bundle has 1,024 times the bytes, so opening may hardly depend on the size of the
// contents.
const Goal opening("Opening a bundle of 64 MB / one of 64 KB", "OpenBundle/4096", "OpenBundle/4", 1.5);
const Goal again("Loading an asset again / opening a bundle", "SecondLoad", "OpenBundle/4", 0.25);

}  // namespace
