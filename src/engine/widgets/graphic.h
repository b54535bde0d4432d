#pragma once

#include "engine/render/material.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/quads.h"

class Canvas;

/// A widget that is seen and can be hit. As it stands it is a rectangle of one colour. An object shows
/// only its first graphic, and only below a canvas.
class Graphic : public Component {
public:
    static void Describe(Description<Graphic>& d);

    Handle<RectTransform> rectTransform() const { return sceneObject()->rectTransform(); }
    /// Empty on an object that is no widget.
    Rect rect() const;
    /// The nearest canvas at or above it.
    Handle<Canvas> canvas() const;

    Color color() const { return color_; }
    void SetColor(Color color) { Change(color_, color); }
    float alpha() const { return color_.a; }
    void SetAlpha(float alpha) { SetColor(color_.WithAlpha(alpha)); }
    /// Multiplies everything that is drawn; controls show their state with it.
    Color tint() const { return tint_; }
    void SetTint(Color tint);

    /// The shared one; without one of its own, the standard material of all widgets.
    const Ref<Material>& material() const;
    void SetMaterial(Ref<Material> material) { Change(material_, std::move(material)); }
    /// What stands in for the material's "_MainTex"; none for nothing.
    virtual Ref<Texture> ownTexture() const { return nullptr; }
    /// The texture that it is drawn with. Never none.
    Ref<Texture> mainTexture() const;

    /// The mesh, which is built now if it is out of date.
    const Quads& quads();
    /// The mesh is built anew before it is next needed.
    void SetMeshDirty();

    /// Whether the pointer can hit it.
    bool raycastTarget = true;

protected:
    void OnEnable() override;
    void OnDisable() override { RequestRedraw(); }
    void OnTransformChanged() override { RequestRedraw(); }

    /// Fills the empty `quads`. For an enabled graphic it runs after the late updates of each frame in
    /// which something that it depends on has changed, also when nothing is drawn.
    virtual void BuildMesh(Quads& quads);

    template <class T>
    void Change(T& field, T value) {
        if (field == value) return;
        field = std::move(value);
        SetMeshDirty();
    }

private:
    friend class CanvasBatches;

    /// What a mesh depends on besides the graphic's own fields.
    struct Circumstances {
        bool operator==(const Circumstances&) const = default;

        Rect rect;
        float pixelsPerUnit = 0;
        uint32_t atlasGeneration = 0;
        /// Counts only on a pixel-perfect canvas.
        uint32_t placeVersion = 0;
    };

    const Quads& QuadsUnder(const Canvas* root);
    void RequestRedraw();

    Color color_;
    Color tint_;
    Ref<Material> material_;
    Quads quads_;
    std::optional<Circumstances> builtUnder_;
    Handle<Canvas> drawnBy_;
};

/// A rim around the graphic of its object, which keeps text legible on any ground.
class Outline final : public Component {
public:
    static void Describe(Description<Outline>& d);

    Color color() const { return color_; }
    float width() const { return width_; }
    void SetColor(Color color);
    void SetWidth(float width);

    /// Puts the rim beneath `quads`.
    void Surround(Quads& quads) const;

private:
    void OnEnable() override { Rebuild(); }
    void OnDisable() override { Rebuild(); }
    void Rebuild();

    Color color_ = kBlack;
    float width_ = 2;
};
