/*
 * Renders a grid of cubes offscreen, once with one material for all and once with a material for
 * each, to show what sharing saves. Both variants run through the same function and differ in its
 * flag alone.
 */
#include "bench.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/pipeline.h"
#include "engine/render/window.h"
#include "engine/scene/templates.h"

namespace {

/// A small picture of 1,000 cubes, so that it is the draws that count and not the pixels.
void DrawCubes(benchmark::State& state, bool ownMaterials) {
    TestWorld world;
    Screen::Resize(64, 64);
    Window::OpenOffscreen();
    Instantiate(world.Template(R"({"position": [16, 16, -40], "components": [{"kind": "Camera"}]})"));
    const Handle<SceneObject> cube = world.Template(R"({"components": [{"kind": "MeshRenderer", "mesh": "Cube"}]})");
    // The cubes fill 32 columns and 32 rows, the last one partly, around the point that the camera
    // at 16, 16 looks at.
    for (int i = 0; i < 1000; ++i) {
        const Handle<MeshRenderer> copy = Instantiate(cube, Vec3(i % 32, i / 32, 0), Quat())->Get<MeshRenderer>();
        if (ownMaterials) copy->material()->SetMainColor(Color::FromRgb(i));
    }
    // A first picture gives the draw counter something to read and keeps first-time setup out of
    // the measurement.
    Graphics::Screenshot();
    state.counters["draws"] = Graphics::Counters().drawCalls;
    Measure(state, Graphics::Screenshot);
}

BENCHMARK_CAPTURE(DrawCubes, shared, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DrawCubes, apart, true)->Unit(benchmark::kMicrosecond);

const Goal together("1,000 copies of one mesh and material / of 1,000 materials", "DrawCubes/shared", "DrawCubes/apart",
                    0.25);

}  // namespace
