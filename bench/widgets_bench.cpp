/*
 * Times a world step with an untouched canvas against one where a single slot moves, and ties the
 * two results together in a goal.
 */
#include "bench.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"

namespace {

/// A frame of a canvas with 500 labelled images, of which one moves or none.
void CanvasFrame(benchmark::State& state) {
    TestWorld world;
    const Handle<Transform> ui = SceneObject::NewWidget("ui")->Add<Canvas>()->transform();
    Handle<RectTransform> last;
    for (int i = 0; i < 500; ++i) {
        last = SceneObject::NewWidget("slot", ui)->Add<Image>()->rectTransform();
        SceneObject::NewWidget("label", last)->Add<Text>()->SetText("金币 100");
    }
    world.Step(2);
    const Vec2 step(state.range(0), 0);
    Measure(state, [&] {
        // The slot flips between two places instead of drifting off: from 0, step 1 gives 1, 0, 1,
        // while step 0 leaves it at 0.
        last->SetAnchoredPosition(step - last->anchoredPosition());
        world.Step();
    });
}

BENCHMARK(CanvasFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

const Goal still("Frame of an unchanged canvas / a changed one", "CanvasFrame/0", "CanvasFrame/1", 0.01);

}  // namespace
