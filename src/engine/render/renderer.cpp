/*
 * Keeps one list of the enabled renderers and makes draw calls of those that a camera sees.
 * Enabling appends to the list, and each renderer remembers its place there so that disabling
 * needs no search. `Collect` walks the list and leaves the mesh to each renderer's `Prepare`.
 */
#include "engine/render/renderer.h"

#include "engine/scene/scene_object.h"

namespace {

struct EnabledRenderers {
    std::vector<Renderer*> all;
};

}  // namespace

void Renderer::Describe(Description<Renderer>& d) {
    d.Field("material", &Renderer::sharedMaterial)
        .Field("properties", &Renderer::block_)
        .Field("sortingLayer", &Renderer::sortingLayer)
        .Field("sortingOrder", &Renderer::sortingOrder);
}

void Renderer::Collect(const CullingParameters& culling, DrawList& list) {
    const Camera& camera = *list.camera();
    for (Renderer* renderer : Service<EnabledRenderers>().all) {
        if (!culling.mask.Has(renderer->sceneObject()->layer())) continue;
        const Bounds bounds = renderer->bounds();
        if (!culling.Sees(bounds)) continue;

        DrawCall call{.material = renderer->MaterialInUse(), .toWorld = renderer->transform()->localToWorld()};
        // Without values of its own a renderer leaves `block` unset, which keeps plain copies
        // together in the opaque order. The pointer leads into the renderer, so it must outlive
        // the list.
        if (!renderer->block_.empty()) call.block = &renderer->block_;
        renderer->Prepare(camera, call);
        const DrawOrder order{renderer->sortingLayer, renderer->sortingOrder, bounds.center,
                              call.material->renderQueue()};
        list.Add(order, std::move(call));
    }
}

Ref<Material> Renderer::material() {
    // A material assigned since the last call is copied anew; otherwise the same copy is returned.
    // The test for null is needed because two null references would compare equal.
    if (!sharedMaterial || sharedMaterial != ownMaterial_) {
        sharedMaterial = ownMaterial_ = MakeRef<Material>(*MaterialInUse());
    }
    return sharedMaterial;
}

const Ref<Material>& Renderer::MaterialInUse() const {
    return sharedMaterial ? sharedMaterial : Material::Builtin(defaultShader());
}

void Renderer::OnEnable() {
    std::vector<Renderer*>& all = Service<EnabledRenderers>().all;
    slot_ = all.size();
    all.push_back(this);
}

void Renderer::OnDisable() {
    std::vector<Renderer*>& all = Service<EnabledRenderers>().all;
    // The last renderer fills the gap and learns its new place: with A, B, C, disabling A leaves
    // C, B. If this one is the last, it is written onto itself and then popped.
    all[slot_] = all.back();
    all[slot_]->slot_ = slot_;
    all.pop_back();
}
