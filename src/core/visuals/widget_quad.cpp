/*
 * Makes a quad mesh follow a widget. One component stores the widget's world corners in
 * LateUpdate, and the other reads them through its handle and rewrites the mesh when they differ
 * from its last copy.
 */
#include "core/visuals/widget_quad.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"

namespace {

/// Reports what a component lacks once, rather than in every frame.
[[noreturn]] void GiveUp(Component& component, std::string_view lacking) {
    component.SetEnabled(false);
    throw Error("the {} of \"{}\" needs {}", component.kind().name, component.name(), lacking);
}

}  // namespace

void GetWidgetRectWPos::Start() { rt = sceneObject()->rectTransform(); }

void GetWidgetRectWPos::LateUpdate() {
    if (!rt) GiveUp(*this, "a widget");
    vectices = rt->WorldCorners();
}

void CustomQuadMesh::LateUpdate() {
    if (!wposCom) GiveUp(*this, "its wposCom");
    // This also delays the renderer check and the creation of the mesh until there are corners to
    // show.
    if (wposCom->vectices == lastVectices) return;
    if (!mesh) {
        const Handle<MeshRenderer> renderer = sceneObject()->Get<MeshRenderer>();
        if (!renderer) GiveUp(*this, "a mesh renderer");
        // The renderer and this component share one mesh, so the edits below reach what is drawn.
        renderer->mesh = mesh = MakeRef<Mesh>();
        mesh->Edit().AddQuad(0);
    }
    lastVectices = wposCom->vectices;
    mesh->Edit().vertices.assign(lastVectices.begin(), lastVectices.end());
    transform()->SetPosition(wposCom->transform()->position());
}
