#include "ai/debug_cubes.h"

#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"

Handle<SceneObject> DebugCubes::Make(Vec3 position, Color color, float scale, Handle<Transform> parent) {
    const Handle<SceneObject> cube = SceneObject::New("Cube", parent);
    cube->transform()->SetPosition(position);
    cube->transform()->SetLocalScale(Vec3(scale));
    cube->Add<MeshRenderer>()->mesh = PrimitiveMesh(Primitive::Cube);
    Paint(cube, color);
    return cube;
}

void DebugCubes::Paint(Handle<SceneObject> cube, Color color) {
    if (cube) cube->Get<MeshRenderer>()->propertyBlock().SetColor("_Color", color);
}
