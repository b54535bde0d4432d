#pragma once

#include <vector>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"

/// The blood on the ground, `Service<BloodManager>()`. Each splat is a quad in a ring of a few large
/// meshes; when the ring is full, the oldest is overwritten.
class BloodManager {
public:
    /// 0xRRGGBB
    static constexpr uint32_t DEFAULT_BLOOD_COL = 0xAA0000;

    /// Nothing outside a battle, for the colour 0, or while blood is not shown. A `smooth` splat spreads
    /// out; one on a block faces the other way, by which its shader knows it.
    static void ShowBlood(Vec3 pos, float size, bool smooth, bool haveblock, uint32_t color);

    /// A block is something that stands on the ground, and fills its own unit box.
    static void AddBloodBlock(Handle<Transform> tran);
    /// The first block that holds the point, or none. `random` frays the box's edge.
    static Handle<Transform> GetBlock(Vec3 pos, bool random);
    /// The materials of the blocks of that name.
    static std::vector<Ref<Material>> GetWaters(const std::string& name);
    /// Drops a bone, which is a block too.
    static void CreateBone(float size, Vec3 pos);

    /// Removes the splats and the bones, forgets the blocks and hides the fragments of shattered objects.
    static void ClearBlood();
    /// That, and lets go of the assets.
    static void Clear();

    // Each is loaded at its first use.
    static Ref<Shader> fragShader();
    static Ref<Material> blood();
    static Ref<Material> blockblood();

    /// Splats since the last clear.
    int64_t meshIndex() const { return meshIndex_; }

    /// Quads in a mesh, and meshes in the ring. A ring keeps the sizes that it began with, so a change
    /// counts from the next clear. With 0 there are no splats.
    int maxQuadCount = 300;
    int maxBloodNum = 10;

private:
    struct BloodObj {
        Handle<MeshRenderer> renderer;
        /// Kept here, because a script can give the renderer a mesh of another size.
        Ref<Mesh> mesh;
    };

    void AddCube(Vec3 pos, float size, bool smooth, bool haveblock, uint32_t color);
    Ref<Mesh> RingMesh(size_t index);

    /// One that a scene load has taken is made anew.
    std::vector<BloodObj> bloods;
    int ringQuads_ = 0;
    int64_t meshIndex_ = 0;
    std::vector<Handle<Transform>> bloodBlocks;
    std::vector<Handle<SceneObject>> bones;
    Ref<Shader> fragShader_;
    Ref<Material> blood_;
    Ref<Material> blockblood_;
};
