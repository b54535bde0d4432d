/*
 * Builds a strip of quads that faces the camera, for lines with given points and for trails that
 * record their own. `bounds` collects the points through `ListPoints`, and `Prepare` reuses them,
 * so `bounds` must have run first. The mesh depends on the eye and is therefore rebuilt for each
 * call.
 */
#include "engine/render/line_renderer.h"

#include "engine/scene/clock.h"
#include "engine/scene/transform.h"

namespace {

constexpr size_t kMaxMarks = 1024;

}  // namespace

void RibbonRenderer::Describe(Description<RibbonRenderer>& d) {
    d.Base<Renderer>()
        .Field("startWidth", &RibbonRenderer::startWidth)
        .Field("endWidth", &RibbonRenderer::endWidth)
        .Field("startColor", &RibbonRenderer::startColor)
        .Field("endColor", &RibbonRenderer::endColor);
}

// Only neighbours are compared, so a line may return to an earlier point: A, A, B, A becomes A, B,
// A.
void RibbonRenderer::RefreshPoints() {
    points_.clear();
    ListPoints(points_);
    // A piece without length has no direction.
    points_.erase(std::unique(points_.begin(), points_.end(), Approximately), points_.end());
}

Bounds RibbonRenderer::bounds() {
    RefreshPoints();
    Bounds all{points_.empty() ? transform()->position() : points_.front()};
    for (const Vec3 point : points_) all = Joined(all, {point});
    // Adding a whole width to the size extends the box by half a width on each side, as far as
    // `Prepare` moves the vertices. All axes grow, since the band's direction depends on the
    // camera.
    all.size += std::max(std::abs(startWidth), std::abs(endWidth));
    return all;
}

void RibbonRenderer::Prepare(const Camera& camera, DrawCall& call) {
    const int count = static_cast<int>(points_.size());
    if (count < 2) return;
    float length = 0;
    for (int i = 1; i < count; ++i) length += Distance(points_[i - 1], points_[i]);

    if (!mesh_) mesh_ = MakeRef<Mesh>();
    MeshData& data = mesh_->Edit();
    data.Clear();
    const Transform& eye = *camera.transform();
    float travelled = 0;
    for (int i = 0; i < count; ++i) {
        const Vec3 point = points_[i];
        // The clamped indices make `behind` zero at the first point and `ahead` zero at the last,
        // so there the single adjoining piece sets the direction.
        const Vec3 behind = point - points_[std::max(i - 1, 0)];
        const Vec3 ahead = points_[std::min(i + 1, count - 1)] - point;
        const Vec3 view = camera.orthographic ? eye.forward() : point - eye.position();
        travelled += Magnitude(behind);
        // The share of the length covered so far, not of the point count: pieces of length 1 and 3
        // give 0, 0.25 and 1.
        const float along = travelled / length;
        // At right angles to the view and to the middle direction of both pieces, so neighbouring
        // quads can share this pair of vertices.
        const Vec3 side = Normalized(Cross(view, Normalized(behind) + Normalized(ahead)));
        for (const float across : {0.0f, 1.0f}) {
            data.vertices.push_back(point + side * (across - 0.5f) * Lerp(startWidth, endWidth, along));
            data.colors.push_back(Lerp(startColor, endColor, along));
            data.uv.emplace_back(along, across);
        }
        if (i == 0) continue;
        // Point `i` owns vertices 2i and 2i + 1. For i = 1 this gives the triangles 0, 1, 3 and 0,
        // 3, 2.
        for (const int corner : {-2, -1, 1, -2, 1, 0}) data.triangles.push_back(2 * i + corner);
    }
    call.mesh = mesh_;
    // The points are already in world space, so the object's transform must not be applied again.
    call.toWorld = Mat4();
}

void LineRenderer::Describe(Description<LineRenderer>& d) {
    d.Base<RibbonRenderer>()
        .Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace);
}

void LineRenderer::SetPositionCount(int count) {
    if (count < 0 || count > kMaxPositions) throw Error("a line cannot have {} points", count);
    positions.resize(count);
}

void LineRenderer::ListPoints(std::vector<Vec3>& points) const {
    for (const Vec3 point : positions) points.push_back(useWorldSpace ? point : transform()->TransformPoint(point));
}

void TrailRenderer::Describe(Description<TrailRenderer>& d) {
    d.Base<RibbonRenderer>()
        .Field("time", &TrailRenderer::time)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance);
}

void TrailRenderer::OnDisable() {
    RibbonRenderer::OnDisable();
    Clear();
}

void TrailRenderer::LateUpdate() {
    const double now = Time::Now();
    // Old marks go first. If that empties the list, a new mark is set below even though the object
    // stands still.
    std::erase_if(marks_, [&](const Mark& mark) { return now - mark.time > time; });
    const Vec3 position = transform()->position();
    if (!marks_.empty() && Distance(marks_.back().position, position) <= minVertexDistance) return;
    // Bounds the cost of a long-lived trail: at 1024 marks the oldest makes room.
    if (marks_.size() == kMaxMarks) marks_.erase(marks_.begin());
    marks_.push_back({position, now});
}

// Marks are stored oldest first but listed backwards, since the band starts at the object. Just
// after a mark is set it coincides with the object, and `RefreshPoints` drops the double.
void TrailRenderer::ListPoints(std::vector<Vec3>& points) const {
    points.push_back(transform()->position());
    for (auto mark = marks_.rbegin(); mark != marks_.rend(); ++mark) points.push_back(mark->position);
}
