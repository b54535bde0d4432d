#pragma once

#include "engine/base/event.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sorting.h"

/// Triangles of a mesh, and how to draw them.
struct DrawCall {
    Ref<Mesh> mesh;
    Ref<Material> material;
    /// When set, it stands in for "_MainTex".
    Ref<Texture> texture;
    /// From the mesh into the world; in the overlay, into screen pixels from the bottom left.
    Mat4 toWorld;
    /// Multiplies the vertex colours.
    Color tint;
    /// A range of the triangle list, which is cut to the list's length.
    int firstIndex = 0;
    int indexCount = INT32_MAX;
    /// Nothing is drawn outside it. In screen pixels from the bottom left.
    std::optional<Rect> scissor;
    /// Values that override the material's. It must last until the frame has been drawn.
    const PropertyBlock* block = nullptr;
};

/// Blended draws go by layer, order and queue, then from far to near, then as they were added.
struct DrawOrder {
    SortingLayer layer;
    int order = 0;
    /// The world point whose distance from the camera counts.
    Vec3 position;
    int queue = RenderQueue::kTransparent;
};

/// What one camera draws in a frame, or what is laid over the screen after all cameras.
class DrawList {
public:
    struct Item {
        DrawOrder order;
        DrawCall call;
    };

    /// None for the overlay.
    Handle<Camera> camera() const { return camera_; }
    bool isOverlay() const { return !camera_; }

    /// A call without mesh or material is dropped.
    void Add(const DrawOrder& order, DrawCall call) {
        if (call.mesh && call.material) items_.push_back({order, std::move(call)});
    }

    /// Empties the list and keeps its memory.
    void Reset(Handle<Camera> camera) {
        camera_ = camera;
        items_.clear();
    }
    const std::vector<Item>& items() const { return items_; }

private:
    Handle<Camera> camera_;
    std::vector<Item> items_;
};

/// Raised in each frame that is drawn, once for each camera and then once for the overlay, for all
/// that draws without being a `Renderer`: canvases, the debug overlay.
Event<DrawList&>& CollectingDraws();
