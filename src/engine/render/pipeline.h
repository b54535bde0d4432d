#pragma once

#include "engine/render/render_context.h"

/// Decides how the cameras of a frame are drawn.
class RenderPipeline {
public:
    virtual ~RenderPipeline() = default;

    virtual void Render(RenderContext& context, std::span<const Handle<Camera>> cameras) = 0;
    /// The engine has no further use for the pipeline.
    virtual void Dispose(bool /*disposing*/) {}
};

class RenderPipelineAsset : public Asset {
public:
    virtual std::unique_ptr<RenderPipeline> CreatePipeline() = 0;
};

namespace Graphics {

/// The major version of OpenGL ES that the engine draws with.
constexpr int kApiVersion = 3;

/// The pipeline is made when the next frame is drawn. Without one, cameras draw nothing.
void SetPipelineAsset(Ref<RenderPipelineAsset> asset);

/// How many lights besides the sun shine in one view, for each pixel.
int maxAdditionalLights();
void SetMaxAdditionalLights(int count);

// These throw unless `Window::HasContext`.
/// Draws the cameras and the overlay.
void DrawFrame();
/// Draws the scene as it is now into a picture of the screen's size.
Ref<Texture> Screenshot();
const GpuCounters& Counters();

}  // namespace Graphics
