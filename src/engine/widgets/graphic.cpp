/*
 * Keeps the quads of each graphic until something they depend on changes. SetMeshDirty marks them
 * stale for changes of the graphic itself, while QuadsUnder notices changes around it by comparing
 * Circumstances. An outline is added after BuildMesh and kept in the same quads, so changing it
 * makes the graphic stale. Redraw requests go to the canvas in drawnBy_ and do nothing while there
 * is none.
 */
#include "engine/widgets/graphic.h"

#include "engine/widgets/canvas.h"
#include "engine/widgets/glyph_atlas.h"
#include "engine/widgets/running.h"

void Graphic::Describe(Description<Graphic>& d) {
    d.Field("color", &Graphic::color_)
        .Field("material", &Graphic::material_)
        .Field("raycastTarget", &Graphic::raycastTarget);
}

Rect Graphic::rect() const {
    const Handle<RectTransform> own = rectTransform();
    return own ? own->rect() : Rect();
}

Handle<Canvas> Graphic::canvas() const { return sceneObject()->GetInParent<Canvas>(); }

void Graphic::SetTint(Color tint) {
    // The tint does not make the quads stale, so a redraw is enough.
    if (std::exchange(tint_, tint) != tint) RequestRedraw();
}

const Ref<Material>& Graphic::material() const {
    return material_ ? material_ : Material::Builtin(BuiltinShader::Widget);
}

Ref<Texture> Graphic::mainTexture() const {
    if (Ref<Texture> own = ownTexture()) return own;
    const Ref<Texture> materials = material()->mainTexture();
    return materials ? materials : Texture::White();
}

const Quads& Graphic::quads() { return QuadsUnder(Canvas::RootOf(*transform()).Get()); }

const Quads& Graphic::QuadsUnder(const Canvas* root) {
    // The generation is read before building. If the build itself fills the atlas, the stored
    // number is already old and the next call builds again with the new texture.
    const Circumstances now{rect(), root ? root->scaleFactor() : 1, Service<GlyphAtlas>().generation(),
                            root && root->pixelPerfect() ? transform()->version() : 0};
    // Stored before the build, so a SetMeshDirty during it is not lost, and a failed build is not
    // repeated until something changes.
    if (std::exchange(builtUnder_, now) == now) return quads_;
    quads_.clear();
    // A build that fails leaves no half-made quads.
    if (!Guarded([&] { BuildMesh(quads_); })) quads_.clear();
    if (const Outline* outline = GetRunning<Outline>(*sceneObject())) outline->Surround(quads_);
    return quads_;
}

void Graphic::SetMeshDirty() {
    builtUnder_.reset();
    RequestRedraw();
}

void Graphic::OnEnable() {
    transform()->Watch(*this);
    // The search starts from the transform, because drawnBy_ may not be set yet.
    Canvas::RedrawAround(*transform());
}

void Graphic::BuildMesh(Quads& quads) { quads.push_back(MakeQuad(rect(), {0, 0, 1, 1}, color_)); }

void Graphic::RequestRedraw() {
    if (Canvas* canvas = drawnBy_.Get()) canvas->Redraw();
}

void Outline::Describe(Description<Outline>& d) { d.Field("color", &Outline::color_).Field("width", &Outline::width_); }

void Outline::SetColor(Color color) {
    color_ = color;
    Rebuild();
}

void Outline::SetWidth(float width) {
    width_ = width;
    Rebuild();
}

void Outline::Surround(Quads& quads) const {
    // The sine and cosine of 45 degrees, so slanted copies move as far as straight ones.
    constexpr float kSlant = 0.7071f;
    constexpr Vec2 kDirections[] = {{1, 0},  {kSlant, kSlant},   {0, 1},  {-kSlant, kSlant},
                                    {-1, 0}, {-kSlant, -kSlant}, {0, -1}, {kSlant, -kSlant}};
    const size_t count = quads.size();
    quads.resize(count * (std::size(kDirections) + 1));
    // The originals go last, to be drawn over the rim. Three quads become 27: copies in 0 to 23,
    // originals in 24 to 26.
    const auto originals = std::span(quads).last(count);
    std::copy_n(quads.begin(), count, originals.begin());

    auto copy = quads.begin();
    for (const Vec2 direction : kDirections) {
        for (const Quad& original : originals) {
            for (WidgetVertex& vertex : * copy++ = original) {
                // An original alpha of 0.5 leaves the rim 0.125 of its own alpha.
                vertex.position += direction * width_;
                // The copies overlap, so each must fade faster than what they surround.
                vertex.color = color_.WithAlpha(color_.a * vertex.color.a * vertex.color.a * vertex.color.a);
            }
        }
    }
}

void Outline::Rebuild() {
    if (const Handle<Graphic> graphic = sceneObject()->Get<Graphic>()) graphic->SetMeshDirty();
}
