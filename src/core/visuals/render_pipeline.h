#pragma once

#include "engine/render/pipeline.h"

/// The asset that gives the engine the game's pipeline.
class MyPipeline final : public RenderPipelineAsset {
public:
    std::unique_ptr<RenderPipeline> CreatePipeline() override;
};

class RenderPipelineBase : public RenderPipeline {
public:
    explicit RenderPipelineBase(Ref<MyPipeline> asset) : asset_(std::move(asset)) {}

    /// The asset that made this pipeline.
    const Ref<MyPipeline>& PipeLine() const { return asset_; }

private:
    Ref<MyPipeline> asset_;
};

/// Forward rendering: for each camera the opaque renderers, the skybox and the transparent renderers.
class RenderPipelineNormal final : public RenderPipelineBase {
public:
    using RenderPipelineBase::RenderPipelineBase;

    void Render(RenderContext& context, std::span<const Handle<Camera>> cameras) override;
};
