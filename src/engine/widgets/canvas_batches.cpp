/*
 * Gathers a canvas's graphics into one mesh and cuts it into draws. `Rebuild` walks the tree depth
 * first, handing fading and clipping down, and appends each visible graphic in the root's space.
 * `Submit` then adds what depends on the moment: the root's matrix and the scissor for the camera.
 * Batches refer to index ranges of the mesh and to entries of `clips_`, so all three are renewed
 * together.
 */
#include "engine/widgets/canvas_batches.h"

#include <glm/common.hpp>
#include <glm/matrix.hpp>

#include "engine/widgets/graphic.h"
#include "engine/widgets/groups.h"
#include "engine/widgets/running.h"
#include "engine/widgets/screen_points.h"

namespace {

float OwnAlpha(const SceneObject& object) {
    const FadeGroup* group = GetRunning<FadeGroup>(object);
    return group ? group->alpha() : 1;
}

float AlphaAbove(const Transform& node) {
    const Handle<Transform> parent = node.parent();
    return parent ? OwnAlpha(*parent->sceneObject()) * AlphaAbove(*parent) : 1;
}

}  // namespace

void AppendQuads(MeshData& mesh, const Quads& quads, const Mat4& place, Color tint) {
    for (const Quad& quad : quads) {
        // Called before the four corners are added, so that the size is the index of the first of
        // them.
        mesh.AddQuad(static_cast<int>(mesh.vertices.size()));
        for (const WidgetVertex& vertex : quad) {
            // The corners lie at z 0, so the matrix's third column is left out.
            mesh.vertices.emplace_back(place[0] * vertex.position.x + place[1] * vertex.position.y + place[3]);
            mesh.colors.push_back(vertex.color * tint);
            mesh.uv.push_back(vertex.uv0);
            mesh.uv2.push_back(vertex.uv1);
        }
    }
}

void CanvasBatches::Rebuild(Canvas& canvas, const Canvas& root) {
    batches_.clear();
    clips_.clear();
    const Walk walk{canvas, root, glm::inverse(root.transform()->localToWorld()), mesh_->Edit()};
    walk.mesh.Clear();
    // A canvas drawn by itself still fades with the groups above it, but starts without a clip, so
    // clip rectangles above do not cut it.
    AddTree(walk, *canvas.sceneObject(), AlphaAbove(*canvas.transform()), kNoClip);
}

void CanvasBatches::AddTree(const Walk& walk, const SceneObject& object, float alpha, int clip) {
    if (!walk.canvas.Includes(object)) return;
    alpha *= OwnAlpha(object);
    // Added before the children, which puts it behind them, and before the object's own clip,
    // which therefore cuts only the children.
    if (Graphic* graphic = GetRunning<Graphic>(object)) AddGraphic(walk, *graphic, alpha, clip);

    const Transform& node = *object.transform();
    if (node.childCount() > 0 && GetRunning<ClipRect>(object) && object.rectTransform()) {
        // Each clip names the one around it. As `clip` is passed by value, siblings of this object
        // keep the outer one.
        clips_.push_back({object.rectTransform(), clip});
        clip = static_cast<int>(clips_.size()) - 1;
    }
    // By index, since a derived graphic may do anything while it builds its mesh.
    for (int i = 0; i < node.childCount(); ++i) AddTree(walk, *node.childList()[i]->sceneObject(), alpha, clip);
}

void CanvasBatches::AddGraphic(const Walk& walk, Graphic& graphic, float alpha, int clip) {
    graphic.drawnBy_ = &walk.canvas;
    // Also for a graphic that is not seen: only a place that has been read reports its next change.
    const Mat4 toWorld = graphic.transform()->localToWorld();
    const Quads& quads = graphic.QuadsUnder(&walk.root);
    const Color tint = graphic.tint() * kWhite.WithAlpha(alpha);
    // A graphic left out here does not split the batch of its neighbours.
    if (quads.empty() || tint.a * graphic.alpha() <= 0) return;

    const auto firstIndex = static_cast<int>(walk.mesh.triangles.size());
    AppendQuads(walk.mesh, quads, walk.worldToRoot * toWorld, tint);
    const Ref<Texture> texture = graphic.ownTexture();
    // Only the last batch can be extended, as joining an earlier one would change what covers
    // what: textures A, B, A make three draws.
    if (batches_.empty() || batches_.back().clip != clip || batches_.back().call.texture != texture ||
        batches_.back().call.material != graphic.material()) {
        batches_.push_back({{mesh_, graphic.material(), texture, {}, {}, firstIndex}, clip});
    }
    DrawCall& call = batches_.back().call;
    // Graphics are appended in sequence, so the batch reaches to the end of the mesh: from index
    // 12 with 30 in all, it counts 18.
    call.indexCount = static_cast<int>(walk.mesh.triangles.size()) - call.firstIndex;
}

void CanvasBatches::Submit(DrawList& list, const DrawOrder& order, const Canvas& root) const {
    for (const Batch& batch : batches_) {
        DrawCall call = batch.call;
        // Read at each submission, so the mesh follows the root's present placement.
        call.toWorld = root.transform()->localToWorld();
        if (batch.clip != kNoClip) call.scissor = ScissorOf(batch.clip, list.camera());
        list.Add(order, std::move(call));
    }
}

Rect CanvasBatches::ScissorOf(int clip, Handle<Camera> camera) const {
    const Rect own = clips_[clip].rect ? ScreenBounds(clips_[clip].rect, camera) : Rect();
    if (clips_[clip].outer == kNoClip) return own;
    const Rect outer = ScissorOf(clips_[clip].outer, camera);
    const Vec2 low = glm::max(own.min(), outer.min());
    // The upper corner is never below the lower. Spans of 0 to 100 and 150 to 300 do not meet, and
    // give 150 to 150, an empty width instead of a negative one.
    return RectBetween(low, glm::max(low, glm::min(own.max(), outer.max())));
}
