#pragma once

#include "engine/render/draw_list.h"

/// A component that cameras draw while it is enabled.
class Renderer : public Component {
public:
    static void Describe(Description<Renderer>& d);
    /// Adds what the enabled renderers show to a camera's list.
    static void Collect(const CullingParameters& culling, DrawList& list);

    /// The renderer's own copy of `sharedMaterial`, which is made on first use and takes its place.
    Ref<Material> material();
    /// Takes the values as they are now, in place of all earlier ones.
    void SetPropertyBlock(const PropertyBlock& block) { block_ = block; }
    PropertyBlock& propertyBlock() { return block_; }

    /// In the world.
    virtual Bounds bounds() = 0;

    /// Without one, the built-in material that suits the renderer is used.
    Ref<Material> sharedMaterial;
    SortingLayer sortingLayer;
    int sortingOrder = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

    virtual BuiltinShader defaultShader() const { return BuiltinShader::Lit; }
    /// Gives `call` its mesh and whatever else differs from the defaults, which include the object's
    /// matrix. It is called right after `bounds`.
    virtual void Prepare(const Camera& camera, DrawCall& call) = 0;

private:
    const Ref<Material>& MaterialInUse() const;

    Ref<Material> ownMaterial_;
    PropertyBlock block_;
    size_t slot_ = 0;  ///< Its place among the enabled renderers.
};
