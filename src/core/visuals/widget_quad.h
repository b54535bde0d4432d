#pragma once

#include "engine/render/mesh.h"
#include "engine/scene/rect_transform.h"

/// Keeps the world corners of its widget, for a `CustomQuadMesh`.
class GetWidgetRectWPos final : public Component {
public:
    /// Bottom left, top left, top right, bottom right.
    std::array<Vec3, 4> vectices;

private:
    void Start() override;
    void LateUpdate() override;

    Handle<RectTransform> rt;
};

/// Gives its object's mesh renderer a quad that follows the corners of a widget.
class CustomQuadMesh final : public Component {
public:
    static void Describe(Description<CustomQuadMesh>& d) { d.Field("wposCom", &CustomQuadMesh::wposCom); }

    Handle<GetWidgetRectWPos> wposCom;
    /// None until a corner has left the origin.
    Ref<Mesh> mesh;

private:
    void LateUpdate() override;

    std::array<Vec3, 4> lastVectices;
};
