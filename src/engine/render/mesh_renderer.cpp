/*
 * Turns mesh, skinned mesh and sprite components into draw calls and world bounds. A plain mesh
 * goes into the call as it is, a skinned one is first posed on the CPU into a mesh of its own, and
 * a sprite uses either the shared quad or a mesh built from cells. Skinned bounds and baking both
 * refresh the same list of matrices before reading it, so neither relies on the other having run.
 */
#include "engine/render/mesh_renderer.h"

#include <glm/common.hpp>

#include "engine/render/primitives.h"
#include "engine/scene/scene_object.h"

void MeshRenderer::Describe(Description<MeshRenderer>& d) {
    d.Base<Renderer>().Field("mesh", &MeshRenderer::mesh).Field("color", &MeshRenderer::color);
}

Bounds MeshRenderer::bounds() { return Transformed(mesh ? mesh->bounds() : Bounds{}, transform()->localToWorld()); }

void MeshRenderer::Prepare(const Camera&, DrawCall& call) {
    call.mesh = mesh;
    call.tint = color;
}

void SkinnedMeshRenderer::Describe(Description<SkinnedMeshRenderer>& d) {
    d.Base<Renderer>()
        .Field("mesh", &SkinnedMeshRenderer::mesh)
        .Field("bones", &SkinnedMeshRenderer::bones)
        .Field("color", &SkinnedMeshRenderer::color);
}

// Fills every entry with the object's own matrix, then overwrites those whose bone exists. With 3
// bones and 2 bind poses the list has 3 entries: two for bones and the last for the object. The
// mesh must be set.
void SkinnedMeshRenderer::UpdatePose() {
    pose_.assign(std::min(bones.size(), mesh->bindPoses.size()) + 1, transform()->localToWorld());
    for (size_t i = 0; i + 1 < pose_.size(); ++i) {
        if (bones[i]) pose_[i] = bones[i]->localToWorld() * mesh->bindPoses[i];
    }
}

Bounds SkinnedMeshRenderer::bounds() {
    if (!mesh) return {transform()->position()};
    UpdatePose();
    // Without bones, front() is the object's own entry, so the list is never empty here.
    Bounds all = Transformed(mesh->bounds(), pose_.front());
    for (size_t i = 1; i + 1 < pose_.size(); ++i) all = Joined(all, Transformed(mesh->bounds(), pose_[i]));
    return all;
}

void SkinnedMeshRenderer::Bake(MeshData& posed) {
    UpdatePose();
    posed = mesh->data();
    const size_t count = posed.vertices.size();
    for (size_t i = 0; i < count; ++i) {
        Mat4 matrix = pose_.back();
        if (posed.boneWeights.size() == count) {
            const auto& [moving, weights] = posed.boneWeights[i];
            matrix = Mat4(0);
            for (int k = 0; k < 4; ++k) {
                // An index past the bones lands on the last entry, the object's matrix. The sum
                // starts from zero, so the four weights must add up to 1 to keep the vertex in
                // scale.
                if (weights[k] != 0) matrix += pose_[std::min<size_t>(moving[k], pose_.size() - 1)] * weights[k];
            }
        }
        posed.vertices[i] = matrix * Vec4(posed.vertices[i], 1);
        // The 0 leaves out the matrix's translation, which must not bend a direction.
        if (posed.normals.size() == count) posed.normals[i] = matrix * Vec4(posed.normals[i], 0);
    }
}

void SkinnedMeshRenderer::Prepare(const Camera&, DrawCall& call) {
    if (!mesh) return;
    if (!posed_) posed_ = MakeRef<Mesh>();
    Bake(posed_->Edit());
    call.mesh = posed_;
    // Bake has already put the vertices in the world, so the object's matrix must not be applied
    // again.
    call.toWorld = Mat4();
    call.tint = color;
}

void SpriteRenderer::Describe(Description<SpriteRenderer>& d) {
    d.Base<Renderer>()
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("drawMode", &SpriteRenderer::drawMode)
        .Field("size", &SpriteRenderer::size);
}

Bounds SpriteRenderer::LocalBounds() const {
    if (!sprite) return {};
    if (drawMode == SpriteDrawMode::Simple) return sprite->bounds();
    // With pivot (0, 0) and size (-2, 1) the centre is (-1, 0.5) and the extent (2, 1): a negative
    // size moves the box across the pivot but never turns it inside out.
    return {Vec3((Vec2(0.5f) - sprite->pivot) * size, 0), Vec3(glm::abs(size), 0)};
}

Bounds SpriteRenderer::bounds() { return Transformed(LocalBounds(), transform()->localToWorld()); }

/// Nine cells, of which those without width or height cost nothing.
void SpriteRenderer::BuildMesh() {
    const Bounds box = LocalBounds();
    const Vec4 outer = sprite->outerUv();
    const Vec4 inner = sprite->innerUv();
    const Vec2 low = Vec2(sprite->border.x, sprite->border.y) / sprite->pixelsPerUnit;
    const Vec2 high = Vec2(sprite->border.z, sprite->border.w) / sprite->pixelsPerUnit;
    // Borders wider than the box shrink in proportion. Two borders of 1 in a width of 1 give 0.5,
    // so they meet in the middle and the centre column is skipped below. The small minimum avoids
    // dividing by zero without borders.
    const Vec2 squeeze = glm::min(Vec2(box.size) / glm::max(low + high, 1e-6f), 1.0f);
    const Vec2 places[] = {box.min(), Vec2(box.min()) + low * squeeze, Vec2(box.max()) - high * squeeze, box.max()};
    const Vec2 uvs[] = {{outer.x, outer.y}, {inner.x, inner.y}, {inner.z, inner.w}, {outer.z, outer.w}};

    if (!mesh_) mesh_ = MakeRef<Mesh>();
    MeshData& data = mesh_->Edit();
    data.Clear();
    for (int cell = 0; cell < 9; ++cell) {
        const int x = cell % 3, y = cell / 3;
        if (places[x].x >= places[x + 1].x || places[y].y >= places[y + 1].y) continue;
        // Takes the index of the first of the four vertices added next, so it must come before
        // them.
        data.AddQuad(static_cast<int>(data.vertices.size()));
        for (const auto [column, row] : {std::pair(x, y), {x, y + 1}, {x + 1, y + 1}, {x + 1, y}}) {
            data.vertices.emplace_back(places[column].x, places[row].y, 0);
            data.normals.push_back(-kForward);
            data.uv.emplace_back(uvs[column].x, uvs[row].y);
        }
    }
}

void SpriteRenderer::Prepare(const Camera&, DrawCall& call) {
    if (!sprite) return;
    call.texture = sprite->texture;
    call.tint = color;
    // Most sprites are a whole texture, and share one quad so that copies are drawn together.
    if (drawMode == SpriteDrawMode::Simple && sprite->outerUv() == Vec4(0, 0, 1, 1)) {
        const Bounds box = sprite->bounds();
        call.mesh = PrimitiveMesh(Primitive::Quad);
        // The quad has side 1 around the origin, so the box's size is its scale. A flat box gets
        // depth 1 from kForward, as a scale of 0 would make the matrix singular.
        call.toWorld *= Compose(box.center, Quat(), box.size + kForward);
        return;
    }
    BuildMesh();
    call.mesh = mesh_;
}
