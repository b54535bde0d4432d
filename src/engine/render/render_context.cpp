/*
 * Turns what a camera sees into sorted draw calls for the GPU. `SetupCameraProperties` has to come
 * first, since culling, drawing and the skybox read the camera or the view that it sets. `Cull`
 * fills the draw list, `DrawRenderers` picks entries from it, and `DrawEntries` sorts and sends
 * them. `DrawOverlay` reuses the same list and buffers without a camera, so it comes after all
 * cameras.
 */
#include "engine/render/render_context.h"

#include <glm/ext/matrix_clip_space.hpp>

#include "engine/render/pipeline.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_code.h"
#include "engine/scene/application.h"
#include "engine/scene/transform.h"

namespace {

/// How far before or behind the screen something of the overlay may lie.
constexpr float kOverlayDepth = 100'000;

}  // namespace

void RenderContext::SetupCameraProperties(Handle<Camera> camera) {
    camera_ = camera;
    view_ = {camera->Projection() * camera->View(), camera->transform()->forward()};
    gpu_.SetView(view_);
}

void RenderContext::ExecuteCommandBuffer(const CommandBuffer& buffer) {
    for (const auto& [depth, color, background] : buffer.clears_) gpu_.Clear(depth, color, background);
}

const DrawList& RenderContext::Cull(const CullingParameters& culling) {
    list_.Reset(camera_);
    Guarded([&] { CollectingDraws()(list_); });
    Renderer::Collect(culling, list_);
    // The lights depend on the culling, so the view is handed to the GPU a second time once they
    // are known.
    view_.lights = Light::Gather(*camera_, culling, Graphics::maxAdditionalLights());
    gpu_.SetView(view_);
    return list_;
}

void RenderContext::DrawRenderers(const DrawList& visible, const DrawingSettings& settings, RenderQueueRange queues) {
    entries_.clear();
    for (const DrawList::Item& item : visible.items()) {
        if (item.order.queue < queues.lowest || item.order.queue > queues.highest) continue;
        const std::string& pass = item.call.material->shader->pass;
        if (std::find(settings.passes.begin(), settings.passes.end(), pass) == settings.passes.end()) continue;
        // This is measured from the world's origin, not from the camera. The difference is the
        // same for every item, so the order does not change.
        const float distance = Dot(item.order.position, view_.direction);
        // A NaN compares false with everything, which would break the strict order that
        // `std::sort` relies on.
        entries_.push_back({&item, std::isnan(distance) ? 0 : distance});
    }
    DrawEntries(settings.sorting);
}

void RenderContext::DrawEntries(SortingCriteria sorting) {
    const auto sortBy = [&](auto tieBreak) {
        const auto key = [&](const Entry& entry) {
            const DrawOrder& order = entry.item->order;
            // The item's address comes last, so two different items never compare equal and the
            // unstable sort gives one fixed order for a list.
            return std::tuple(order.layer.id, order.order, order.queue, tieBreak(entry), entry.item);
        };
        std::sort(entries_.begin(), entries_.end(), [&](const Entry& a, const Entry& b) { return key(a) < key(b); });
    };
    if (sorting == SortingCriteria::Transparent) {
        // The sign puts the farthest first: distances 2 and 9 become -2 and -9, so 9 is drawn
        // before 2.
        sortBy([](const Entry& entry) { return -entry.distance; });
    } else {
        sortBy([](const Entry& entry) {
            const DrawCall& call = entry.item->call;
            return std::tuple(call.material.Get(), call.mesh.Get(), call.block != nullptr);
        });
    }
    calls_.clear();
    // These pointers lead into the draw list, which must stay unchanged until the draw below.
    for (const Entry& entry : entries_) calls_.push_back(&entry.item->call);
    gpu_.Draw(calls_);
}

void RenderContext::DrawSkybox() {
    if (camera_->clearMode != ClearMode::Skybox) return;
    // The mesh and material are made once and kept. Colours and corners are written anew on each
    // call, because the camera may be another one or may have turned.
    if (!skybox_.mesh) skybox_ = {MakeRef<Mesh>(), MakeRef<Material>(ShaderCode::MakeSkybox())};
    skybox_.material->SetColor("_Horizon", camera_->backgroundColor);
    skybox_.material->SetColor("_Zenith", camera_->skyColor);

    MeshData& quad = skybox_.mesh->Edit();
    quad.Clear();
    // At a field of view of 90 degrees the slope is 1, so with an aspect of 2 the corner (1, 1)
    // looks along (2, 1, 1) before the camera's rotation.
    const float slope = std::tan(camera_->fieldOfView * 0.5f * kDegToRad);
    for (const Vec2 corner : {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1)}) {
        quad.vertices.emplace_back(corner, 0);
        const Vec3 direction(corner * Vec2(camera_->aspect(), 1) * slope, 1);
        quad.normals.push_back(camera_->transform()->TransformDirection(direction));
    }
    quad.AddQuad(0);
    gpu_.Draw(std::array<const DrawCall*, 1>{&skybox_});
}

void RenderContext::DrawOverlay() {
    list_.Reset(nullptr);
    Guarded([&] { CollectingDraws()(list_); });
    if (!list_.items().empty()) {
        const Vec2 screen(Screen::Width(), Screen::Height());
        // One unit is one pixel, with (0, 0) at the lower left.
        gpu_.SetView({glm::orthoLH_NO(0.0f, screen.x, 0.0f, screen.y, -kOverlayDepth, kOverlayDepth)});
        // Only depth is cleared, so the cameras' picture stays but cannot hide the overlay.
        gpu_.Clear(true, false, kBlack);
        entries_.clear();
        for (const DrawList::Item& item : list_.items()) entries_.push_back({&item, 0});
        DrawEntries(SortingCriteria::Transparent);
    }
    // This and the end of the frame are reached even when the overlay is empty.
    list_.Reset(nullptr);
    gpu_.EndFrame();
}
