/*
 * Holds the chosen pipeline and its asset as a service and runs them once a frame. Choosing an
 * asset only drops the old pipeline; DrawFrame creates the new one when it first needs it. The
 * overlay follows the cameras, and is drawn even without a pipeline.
 */
#include "engine/render/pipeline.h"

#include "engine/render/window.h"

namespace {

struct GraphicsSettings {
    ~GraphicsSettings() { DropPipeline(); }

    void DropPipeline() {
        // Dispose must run while the pipeline still exists, hence before the reset. Both replacing
        // the asset and destroying the settings come through here.
        if (pipeline) pipeline->Dispose(true);
        pipeline.reset();
    }

    Ref<RenderPipelineAsset> asset;
    std::unique_ptr<RenderPipeline> pipeline;
    int maxAdditionalLights = ViewLights::kMaxAdditional;
};

Gpu& Device() {
    if (!Window::HasContext()) throw Error("nothing can be drawn without a graphics context");
    return Service<Gpu>();
}

}  // namespace

void Graphics::SetPipelineAsset(Ref<RenderPipelineAsset> asset) {
    Service<GraphicsSettings>().DropPipeline();
    Service<GraphicsSettings>().asset = std::move(asset);
}

int Graphics::maxAdditionalLights() { return Service<GraphicsSettings>().maxAdditionalLights; }

void Graphics::SetMaxAdditionalLights(int count) { Service<GraphicsSettings>().maxAdditionalLights = count; }

void Graphics::DrawFrame() {
    Device().BeginFrame();
    GraphicsSettings& settings = Service<GraphicsSettings>();
    RenderContext& context = Service<RenderContext>();
    if (!settings.pipeline && settings.asset) settings.pipeline = settings.asset->CreatePipeline();
    if (settings.pipeline) Guarded([&] { settings.pipeline->Render(context, Camera::All()); });
    context.DrawOverlay();
}

// DrawFrame is passed as a callback, so the picture goes through the same path as an ordinary
// frame.
Ref<Texture> Graphics::Screenshot() { return Device().Capture(DrawFrame); }

const GpuCounters& Graphics::Counters() { return Device().counters; }
