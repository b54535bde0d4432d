/*
 * Times a frame of a world that holds 100 copies of one animated model, whose bones and clip are
 * put together as JSON text.
 */
#include "bench.h"
#include "engine/scene/templates.h"

namespace {

/// A frame with that many animated models of twenty turning bones.
void AnimatedModels(benchmark::State& state) {
    std::string bones, tracks;
    for (int i = 0; i < 20; ++i) {
        // Doubled braces are literal ones to fmt. The comma goes before each element but the
        // first, and a bone's name must equal its track's path.
        bones += fmt::format(R"({}{{"name": "{}"}})", i ? "," : "", i);
        tracks += fmt::format(R"({}{{"path": "{}", "rotation": [[0, [0, 0, 0]], [1, [0, 90, 0]]]}})", i ? "," : "", i);
    }
    TestWorld world;
    const Handle<SceneObject> model = world.Template(R"({"children": [)" + bones + R"(], "components": [
        {"kind": "Animator", "controller": {"states": [{"loop": true, "clip": {"tracks": [)" +
                                                     tracks + "]}}]}}]}");
    for (int i = 0; i < state.range(0); ++i) Instantiate(model);
    world.Step(2);
    Measure(state, [&] { world.Step(); });
}

BENCHMARK(AnimatedModels)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
