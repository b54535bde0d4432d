/*
 * Makes the coloured shapes used for debugging. Make returns a cube for the caller to keep,
 * whereas DrawCube and DrawLine take shapes from two pools that serve frame after frame. Next
 * hands out a shape and switches it on; at the layout phase HideUnused switches off what the frame
 * did not take and starts the count again.
 */
#include "ai/debug_cubes.h"

#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/scene/application.h"

namespace {

constexpr std::string_view kGizmoName = "Gizmo";
constexpr float kLineWidth = 0.05f;

/// One kind of shape, kept from frame to frame.
struct Shapes {
    /// The next shape of this frame, switched on; `make` gives a new one.
    template <class Make>
    Handle<SceneObject> Next(Make make) {
        // A scene load takes those of the old scene.
        while (used < objects.size() && (!objects[used] || objects[used]->doomed()))
            objects.erase(objects.begin() + static_cast<ptrdiff_t>(used));
        // The pool grows only when a frame draws more shapes than it holds.
        if (used == objects.size()) objects.push_back(make());
        const Handle<SceneObject> shape = objects[used++];
        shape->SetActive(true);
        return shape;
    }

    void HideUnused() {
        // With five shapes and used at 3, shapes 3 and 4 go off and the next frame starts again at
        // 0.
        for (size_t i = std::exchange(used, 0); i < objects.size(); ++i) {
            if (objects[i]) objects[i]->SetActive(false);
        }
    }

    std::vector<Handle<SceneObject>> objects;
    size_t used = 0;
};

struct Gizmos {
    Gizmos() {
        // The hook captures this, so the object must live as long as the hook.
        App::On(Phase::Layout, [this] {
            cubes.HideUnused();
            lines.HideUnused();
        });
    }

    Shapes cubes;
    Shapes lines;
};

}  // namespace

Handle<SceneObject> DebugCubes::Make(Vec3 position, Color color, float scale, Handle<Transform> parent) {
    const Handle<SceneObject> cube = SceneObject::New("Cube", parent);
    cube->transform()->SetPosition(position);
    cube->transform()->SetLocalScale(Vec3(scale));
    cube->Add<MeshRenderer>()->mesh = PrimitiveMesh(Primitive::Cube);
    Paint(cube, color);
    return cube;
}

void DebugCubes::Paint(Handle<SceneObject> cube, Color color) {
    // A property block colours this renderer alone; a material shared with others stays as it is.
    if (cube) cube->Get<MeshRenderer>()->propertyBlock().SetColor("_Color", color);
}

void DebugCubes::DrawCube(Vec3 center, float size, Color color) {
    const Handle<SceneObject> cube = Service<Gizmos>().cubes.Next([] {
        const Handle<SceneObject> made = Make(kZero, kWhite);
        made->name = kGizmoName;
        return made;
    });
    // Set on each call, as a reused shape still has the values of its last use.
    cube->transform()->SetPosition(center);
    cube->transform()->SetLocalScale(Vec3(size));
    Paint(cube, color);
}

void DebugCubes::DrawLine(Vec3 from, Vec3 to, Color color) {
    const Handle<SceneObject> object = Service<Gizmos>().lines.Next([] {
        const Handle<SceneObject> made = SceneObject::New(std::string(kGizmoName));
        const Handle<LineRenderer> line = made->Add<LineRenderer>();
        line->SetPositionCount(2);
        line->startWidth = line->endWidth = kLineWidth;
        return made;
    });
    const Handle<LineRenderer> line = object->Get<LineRenderer>();
    line->SetPosition(0, from);
    line->SetPosition(1, to);
    line->startColor = line->endColor = color;
}
