/*
 * Draws a jagged line by halving a stretch again and again, shifting each midpoint by a random
 * amount whose scale halves too. A bolt redraws itself from frame to frame until its time is up
 * and is then collected; the scene component uses the same drawing between two objects, with no
 * time limit.
 */
#include "battle/projectiles/lightning.h"

#include "battle/projectiles/script_pool_manager.h"
#include "engine/base/random.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/clock.h"

namespace {

/// Whatever the scripts ask for, a bolt has at most 257 points.
constexpr int kMaxDepth = 8;

/// Appends every point of the stretch but its end.
void CollectLinPos(std::vector<Vec3>& points, Vec3 startPos, Vec3 destPos, float displace, float detail, int depth) {
    // With a `displace` of 1.5 and a `detail` of 0.8 the stretch splits once, as its halves are
    // down to 0.75: two points here, and `Draw` adds the end. The depth limit stops a `detail` of
    // 0 from splitting on without end.
    if (displace < detail || depth == kMaxDepth) return points.push_back(startPos);
    const Vec3 middle =
        (startPos + destPos) / 2.0f + (Vec3{Random::Value(), Random::Value(), Random::Value()} - 0.5f) * displace;
    CollectLinPos(points, startPos, middle, displace / 2, detail, depth + 1);
    CollectLinPos(points, middle, destPos, displace / 2, detail, depth + 1);
}

void Draw(LineRenderer& line, std::vector<Vec3>& points, Vec3 start, Vec3 end, float displacement, float detail) {
    points.clear();
    CollectLinPos(points, start, end, displacement, detail, 0);
    points.push_back(end);
    line.positions = points;
}

}  // namespace

void ChainLightning::Init(Vec3 endTrans, Vec3 startTrans) {
    _lineRender = sceneObject()->GetOrAdd<LineRenderer>();
    // The pooled line still has the shape of the bolt that it last served.
    _lineRender->positions.clear();
    EndPostion = endTrans;
    StartPosition = startTrans;
    startTime = Time::Now();
}

void ChainLightning::Update() {
    // Tested before `collected()`, because a bolt that `Hide` took out of sight keeps its script
    // until the time runs out and must still be handed back then.
    if (Time::Now() - startTime > lastTime) return ScriptPoolManager::CollectScript(this);
    if (collected()) return;
    Draw(*_lineRender, _linePosList, StartPosition + kUp * yOffset, EndPostion + kUp * yOffset, displacement, detail);
}

void ChainLightning::Hide() {
    _linePosList.clear();
    CollectSceneObject();
}

void LightningTest::Describe(Description<LightningTest>& d) {
    d.Field("detail", &LightningTest::detail)
        .Field("displacement", &LightningTest::displacement)
        .Field("EndPostion", &LightningTest::EndPostion)
        .Field("StartPosition", &LightningTest::StartPosition)
        .Field("yOffset", &LightningTest::yOffset);
}

void LightningTest::Update() {
    const Handle<LineRenderer> line = sceneObject()->Get<LineRenderer>();
    if (!line || Time::Scale() == 0) return;
    // An end that is not set counts as the origin, without `yOffset`.
    const auto above = [&](Handle<Transform> end) { return end ? end->position() + kUp * yOffset : kZero; };
    Draw(*line, _linePosList, above(StartPosition), above(EndPostion), displacement, detail);
}
