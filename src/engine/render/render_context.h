#pragma once

#include "engine/render/gpu.h"

/// Commands that are recorded, to be executed on a `RenderContext`.
class CommandBuffer {
public:
    explicit CommandBuffer(std::string name) : name(std::move(name)) {}

    void ClearRenderTarget(bool depth, bool color, Color background = kBlack) {
        clears_.push_back({depth, color, background});
    }
    /// Forgets what was recorded.
    void Clear() { clears_.clear(); }

    std::string name;

private:
    friend class RenderContext;

    struct ClearCommand {
        bool depth;
        bool color;
        Color background;
    };

    std::vector<ClearCommand> clears_;
};

/// Both go by sorting layer, order and queue first. `Opaque` then puts copies of one material and
/// mesh side by side, and `Transparent` goes from back to front.
enum class SortingCriteria { Opaque, Transparent };

struct DrawingSettings {
    /// Shaders of any other pass are left out.
    std::span<const std::string> passes;
    SortingCriteria sorting = SortingCriteria::Opaque;
};

/// Both ends are included.
struct RenderQueueRange {
    int lowest;
    int highest;
};

constexpr RenderQueueRange kOpaqueQueues{INT32_MIN, RenderQueue::kLastOpaque};
constexpr RenderQueueRange kTransparentQueues{RenderQueue::kLastOpaque + 1, INT32_MAX};

/// What a render pipeline draws with.
class RenderContext {
public:
    /// Makes this the camera of the calls that follow.
    void SetupCameraProperties(Handle<Camera> camera);
    void ExecuteCommandBuffer(const CommandBuffer& buffer);
    /// Finds the renderers and the lights in view. The list is good until the next call.
    const DrawList& Cull(const CullingParameters& culling);
    void DrawRenderers(const DrawList& visible, const DrawingSettings& settings, RenderQueueRange queues);
    /// Fills what is still empty, if the camera's clear mode asks for a skybox.
    void DrawSkybox();
    void Submit() { gpu_.Flush(); }

    /// Lays over the cameras' picture what `CollectingDraws` gives for the screen, and ends the frame.
    void DrawOverlay();

private:
    struct Entry {
        const DrawList::Item* item;
        float distance;
    };

    void DrawEntries(SortingCriteria sorting);

    Gpu& gpu_ = Service<Gpu>();
    Handle<Camera> camera_;
    GpuView view_;
    DrawList list_;
    std::vector<Entry> entries_;
    std::vector<const DrawCall*> calls_;
    DrawCall skybox_;
};
