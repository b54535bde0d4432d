/*
 * Draws each camera in turn: set up, clear, cull, then opaque renderers, skybox and transparent
 * ones. The command buffer and the shader tag list live in one shared service, so they are not
 * rebuilt for every camera. The recorded work is submitted once, after the last camera.
 */
#include "core/visuals/render_pipeline.h"

namespace {

/// Shared by all cameras and frames.
struct PipelineStatics {
    std::array<std::string, 1> shaderTagIds{"SRPDefaultUnlit"};
    CommandBuffer commandBuffer{"clearCamera"};
};

void ClearFor(const Camera& camera, RenderContext& context) {
    const bool solid = camera.clearMode == ClearMode::SolidColor;
    if (!solid && camera.clearMode != ClearMode::Depth) return;
    CommandBuffer& commandBuffer = Service<PipelineStatics>().commandBuffer;
    // Depth is cleared in both modes, the colour only for a solid background.
    commandBuffer.ClearRenderTarget(true, solid, camera.backgroundColor);
    context.ExecuteCommandBuffer(commandBuffer);
    // The buffer is shared, so the next camera would otherwise repeat this clear.
    commandBuffer.Clear();
}

}  // namespace

std::unique_ptr<RenderPipeline> MyPipeline::CreatePipeline() { return std::make_unique<RenderPipelineNormal>(this); }

void RenderPipelineNormal::Render(RenderContext& context, std::span<const Handle<Camera>> cameras) {
    const auto& passes = Service<PipelineStatics>().shaderTagIds;
    for (const Handle<Camera> camera : cameras) {
        context.SetupCameraProperties(camera);
        ClearFor(*camera, context);
        const std::optional<CullingParameters> culling = camera->Culling();
        // A camera without culling parameters has been cleared by now but draws nothing.
        if (!culling) continue;

        const DrawList& visible = context.Cull(*culling);
        context.DrawRenderers(visible, {passes, SortingCriteria::Opaque}, kOpaqueQueues);
        // After the opaque renderers the sky need only fill what they left open, and the
        // transparent ones need it behind them to blend with.
        context.DrawSkybox();
        context.DrawRenderers(visible, {passes, SortingCriteria::Transparent}, kTransparentQueues);
    }
    context.Submit();
}
