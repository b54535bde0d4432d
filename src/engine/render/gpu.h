#pragma once

#include <span>

#include "engine/render/draw_list.h"
#include "engine/render/light.h"

struct GpuVariant;

/// What has gone to the graphics device since the start.
struct GpuCounters {
    int drawCalls = 0;
    int meshUploads = 0;
};

/// What the draws of one camera, or of the overlay, have in common.
struct GpuView {
    Mat4 viewProjection;
    Vec3 direction = kForward;
    ViewLights lights;
};

/// The only user of OpenGL: a service that may be made only while there is a context. Textures,
/// meshes and shaders go to the device when first drawn, and leave it with their assets.
class Gpu {
public:
    Gpu();
    Gpu(const Gpu&) = delete;

    /// Clears the screen, or the picture that `Capture` takes, to black.
    void BeginFrame();
    void Clear(bool depth, bool color, Color background);
    void SetView(const GpuView& view);
    /// In this order. Neighbours that differ only in place and tint become one instanced draw.
    void Draw(std::span<const DrawCall* const> calls);
    /// Sends the work on its way.
    void Flush();
    /// Logs what could not be drawn. That can reach scripts, so it waits until nothing is being drawn.
    void EndFrame();

    /// Runs `draw` against a picture of the screen's size instead of the screen.
    Ref<Texture> Capture(const std::function<void()>& draw);

    GpuCounters counters;

private:
    struct Instance {
        Color tint;
        Mat4 toWorld;
    };

    void DrawInstances(const DrawCall& call, const GpuVariant& variant, size_t first, size_t count);
    /// Null for a shader that does not compile.
    GpuVariant* Use(Shader& shader);
    void SetProperties(const GpuVariant& variant, const DrawCall& call);
    void Bind(Texture& texture);
    /// False for a mesh that cannot be drawn.
    bool Bind(Mesh& mesh);
    void Complain(std::string message) { complaints_.push_back(std::move(message)); }

    /// Assets may outlive the context. What they have on the device watches this.
    std::shared_ptr<void> alive_ = std::make_shared<char>();
    PropertyId mainTexture_ = "_MainTex";
    GpuView view_;
    uint32_t viewNumber_ = 0;
    unsigned instanceBuffer_ = 0;
    std::vector<Instance> instances_;
    std::vector<std::string> complaints_;
};
