/*
 * Sets particle, light and texture values, and splits a sprite into a grid of mesh objects. For
 * the split, `SplitSpriteRender` works out each cell's place and texture range, `CellMesh` builds
 * its quad, and `AddCell` puts it beside the sprite under the same parent. The cells copy layer,
 * tag, material and sorting from the sprite, so its object is destroyed last.
 */
#include "core/util/drawing_util.h"

#include "core/util/util.h"
#include "engine/base/log.h"
#include "engine/render/pipeline.h"
#include "engine/scene/scene_object.h"

namespace {

constexpr int kAdditionalLights = 8;
constexpr float kPixelsPerUnit = 100;
constexpr int kMostCells = 1 << 14;

/// The cell is turned half round, so its texture runs mirrored.
Ref<Mesh> CellMesh(Vec2 size, Vec2 uvMin, Vec2 uvMax) {
    const Vec2 half = size / 2.0f;
    // The vertices at `-half.x` take the greater u, because the turn about y brings them to the
    // right.
    return MakeRef<Mesh>(
        MeshData{.vertices = {{-half.x, -half.y, 0}, {half.x, -half.y, 0}, {-half.x, half.y, 0}, {half.x, half.y, 0}},
                 .uv = {{uvMax.x, uvMin.y}, uvMin, uvMax, {uvMin.x, uvMax.y}},
                 .triangles = {0, 1, 2, 1, 3, 2}});
}

void AddCell(SpriteRenderer& sprite, const std::string& name, Vec3 position, Ref<Mesh> mesh) {
    const Handle<SceneObject> cell = SceneObject::New(name, sprite.transform()->parent());
    cell->transform()->SetLocalEulerAngles({0, -180, 0});
    cell->transform()->SetLocalPosition(position);
    cell->SetLayer(sprite.sceneObject()->layer());
    cell->tag = sprite.sceneObject()->tag;

    MeshRenderer& renderer = *cell->Add<MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.sharedMaterial = sprite.material();
    renderer.sortingLayer = sprite.sortingLayer;
    renderer.sortingOrder = sprite.sortingOrder;
}

}  // namespace

void Util::ParticleStartColor(Handle<ParticleSystem> p, Color color) {
    p->startColor = color;
    p->startColor2.reset();
}

void Util::ParticleMeshRenderer(Handle<ParticleSystem> p, Handle<MeshRenderer> mr) { p->shapeRenderer = mr; }

void Util::ParticleStartSize(Handle<ParticleSystem> p, float min, float max) { p->startSize = {min, max}; }

Color Util::GetPicColor(Ref<Texture> t, int x, int y) {
    if (!t || !t->isReadable) return kBlack;
    // A coordinate past the far edge reads the last column or row.
    return t->GetPixel(std::min(x, t->width() - 1), std::min(y, t->height() - 1));
}

bool Util::IsGLES2() { return Graphics::kApiVersion == 2; }

void Util::SetAddLightOpen(bool open) {
    Service<Variables>().openSceneLight = open;
    Graphics::SetMaxAdditionalLights(open ? kAdditionalLights : 0);
}

void Util::SplitSpriteRender(Handle<SpriteRenderer> sr, int xnum, int ynum, int oriwidth, int dstwidth) {
    if (sr->drawMode != SpriteDrawMode::Simple) return Log::Error("splitSprite需要使用simple格式");
    const int columns = std::max(xnum, 1), rows = std::max(ynum, 1);
    // Multiplied in 64 bits, since two large counts would overflow an int. 128 by 128 is just
    // allowed.
    if (int64_t{columns} * rows > kMostCells) throw Error("a sprite cannot be split into {} by {}", columns, rows);

    const Vec2 counts(columns, rows);
    const Vec2 pixels = sr->sprite->rect.size();
    // A sprite 200 pixels wide, with `oriwidth` 200 and `dstwidth` 100, gets 0.5 in both
    // directions. The half pixel of tolerance absorbs fractions in the width.
    const float scale = std::abs(pixels.x - float(oriwidth)) > 0.5f ? 1 : float(dstwidth) / pixels.x;
    const Vec2 total = scale * pixels / kPixelsPerUnit;
    const Vec2 cell = total / counts;
    const Vec2 topLeft = Vec2(sr->transform()->localPosition()) + Vec2(-total.x, total.y) / 2.0f;
    const float z = sr->name() == "left" || sr->name() == "right" ? -0.02f : 0.01f;

    sr->material()->SetMainTexture(sr->sprite->texture);
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            // Rows count downwards, hence the negative y step; the added half leads from a cell's
            // corner to its centre.
            const Vec2 center = topLeft + (Vec2(i, j) + 0.5f) * Vec2(cell.x, -cell.y);
            // Texture rows count from the bottom: of 3 rows the top one, `j` = 0, takes v from 2/3
            // to 1.
            const Vec2 lowest(i, rows - 1 - j);
            AddCell(*sr, fmt::format("{}_{}_{}", sr->name(), j, i), {center, z},
                    CellMesh(cell, lowest / counts, (lowest + 1.0f) / counts));
        }
    }
    sr->sceneObject()->Destroy();
}
