#pragma once

#include "engine/render/draw_list.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/quads.h"

class Canvas;
class Graphic;

/// Appends quads to a mesh, moved by `place` and tinted.
void AppendQuads(MeshData& mesh, const Quads& quads, const Mat4& place, Color tint);

/// The graphics of one canvas as one mesh, in the units of the root canvas. Neighbours with the same
/// material, texture and clipping share a draw.
class CanvasBatches {
public:
    void Rebuild(Canvas& canvas, const Canvas& root);
    void Submit(DrawList& list, const DrawOrder& order, const Canvas& root) const;

private:
    static constexpr int kNoClip = -1;

    struct Clip {
        Handle<RectTransform> rect;
        int outer = kNoClip;
    };

    struct Batch {
        DrawCall call;
        int clip = kNoClip;
    };

    struct Walk {
        Canvas& canvas;
        const Canvas& root;
        Mat4 worldToRoot;
        MeshData& mesh;
    };

    void AddTree(const Walk& walk, const SceneObject& object, float alpha, int clip);
    void AddGraphic(const Walk& walk, Graphic& graphic, float alpha, int clip);
    Rect ScissorOf(int clip, Handle<Camera> camera) const;

    Ref<Mesh> mesh_ = MakeRef<Mesh>();
    std::vector<Batch> batches_;
    std::vector<Clip> clips_;
};
