/*
 * Builds the quads that draw a sprite and decides whether a screen point lands on an opaque enough
 * pixel of it. Both go through Slice, which lines up cuts in the rectangle with cuts in the
 * texture, so a hit is tested against the same stretched borders that are drawn. BuildMesh then
 * emits up to nine cells, or for a filled image one straight part or a sweep of quads round the
 * middle.
 */
#include "engine/widgets/image.h"

#include "engine/widgets/screen_points.h"

namespace {

Vec2 PointIn(const Rect& rect, Vec2 fractions) { return rect.min() + rect.size() * fractions; }

Rect PartOf(const Rect& rect, const Rect& fractions) {
    return RectBetween(PointIn(rect, fractions.min()), PointIn(rect, fractions.max()));
}

/// Where a ray from the middle of the unit square leaves it, after that many turns clockwise from the top.
Vec2 OnEdge(float turns) {
    // Sine goes to x and cosine to y, so 0 turns gives the top middle (0.5, 1) and 0.125 the
    // corner (1, 1). Negative turns run anticlockwise.
    const Vec2 direction(std::sin(2 * kPi * turns), std::cos(2 * kPi * turns));
    return 0.5f + direction * 0.5f / std::max(std::abs(direction.x), std::abs(direction.y));
}

}  // namespace

void Image::Describe(Description<Image>& d) {
    d.Base<Graphic>()
        .Field("sprite", &Image::sprite_)
        .Field("type", &Image::type_)
        .Field("fillFrom", &Image::fillFrom_)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("alphaHitThreshold", &Image::alphaHitThreshold);
}

void Image::SetNativeSize() {
    if (sprite_) rectTransform()->SetSize(sprite_->rect.size());
}

// True means that the graphic takes the pointer. Where there is no pixel to judge by, as without a
// texture or outside the rectangle, the filter does not object.
bool Image::IsRaycastLocationValid(Vec2 screenPoint, Handle<Camera> camera) {
    const Ref<Texture> texture = ownTexture();
    if (alphaHitThreshold <= 0 || !texture || !rectTransform()) return true;
    const std::optional<Vec2> point = ScreenToLocalPoint(rectTransform(), screenPoint, camera);
    if (!point || !rect().Contains(*point)) return true;

    const auto [positions, uvs] = Slice();
    Vec2 pixel;
    for (const int axis : {0, 1}) {
        const float at = (*point)[axis];
        // A simple image has no borders, so its first and last parts have no width and a point
        // inside falls in part 1. With a border of 10, a point 5 from the left is in part 0 with a
        // share of 0.5, halfway between the outer and inner uv.
        const int part = at < positions[1][axis] ? 0 : at < positions[2][axis] ? 1 : 2;
        const float share = (at - positions[part][axis]) / (positions[part + 1][axis] - positions[part][axis]);
        pixel[axis] = Lerp(uvs[part][axis], uvs[part + 1][axis], share) * texture->size()[axis];
    }
    return texture->GetPixel(FloorToInt(pixel.x), FloorToInt(pixel.y)).a >= alphaHitThreshold;
}

Image::Slices Image::Slice() const {
    const Rect area = rect();
    const bool sliced = type_ == ImageType::Sliced && ownTexture();
    const Vec4 outer = ownTexture() ? sprite_->outerUv() : Vec4(0, 0, 1, 1);
    const Vec4 inner = sliced ? sprite_->innerUv() : outer;
    // The border runs left, bottom, right, top, so `axis` and `axis + 2` are opposite sides.
    Vec4 border = sliced ? sprite_->border : Vec4();
    for (const int axis : {0, 1}) {
        // Borders that have no room shrink together.
        const float both = border[axis] + border[axis + 2];
        // With a width of 30 and borders of 20 and 40 the share is 0.5: they become 10 and 20, and
        // the middle has no width.
        const float share = both > 0 ? Clamp01(area.size()[axis] / both) : 0;
        border[axis] *= share;
        border[axis + 2] *= share;
    }
    return {{area.min(), area.min() + Vec2(border.x, border.y), area.max() - Vec2(border.z, border.w), area.max()},
            {{{outer.x, outer.y}, {inner.x, inner.y}, {inner.z, inner.w}, {outer.z, outer.w}}}};
}

void Image::BuildMesh(Quads& quads) {
    const Slices slices = Slice();
    if (type_ == ImageType::Filled) {
        const Rect uv = RectBetween(slices.uvs.front(), slices.uvs.back());
        if (fillAmount() == 0) return;
        // This comparison and the table in AddFill rely on the order of FillFrom, with the two
        // sweeps last.
        return fillFrom_ >= FillFrom::Clockwise ? AddSweep(quads, uv) : AddFill(quads, uv);
    }
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            const auto cell = [&](const std::array<Vec2, 4>& lines) {
                return RectBetween({lines[x].x, lines[y].y}, {lines[x + 1].x, lines[y + 1].y});
            };
            const Rect area = cell(slices.positions);
            // Cells without area are skipped, which leaves a simple image with its middle cell
            // alone.
            if (area.width > 0 && area.height > 0) quads.push_back(MakeQuad(area, cell(slices.uvs), color()));
        }
    }
}

void Image::AddFill(Quads& quads, const Rect& uv) const {
    const float amount = fillAmount();
    // The same fractions cut rectangle and texture, so the sprite is cropped and not squeezed. An
    // amount of 0.25 from the right gives {0.75, 0, 0.25, 1}.
    const Rect parts[] = {{0, 0, amount, 1}, {1 - amount, 0, amount, 1}, {0, 0, 1, amount}, {0, 1 - amount, 1, amount}};
    const Rect& part = parts[static_cast<int>(fillFrom_)];
    quads.push_back(MakeQuad(PartOf(rect(), part), PartOf(uv, part), color()));
}

void Image::AddSweep(Quads& quads, const Rect& uv) const {
    const Rect area = rect();
    const float way = fillFrom_ == FillFrom::Clockwise ? 1 : -1;
    const auto vertex = [&](Vec2 at) { return WidgetVertex{PointIn(area, at), color(), PointIn(uv, at)}; };
    const auto edge = [&](int eighths) {
        return vertex(OnEdge(way * std::min(static_cast<float>(eighths) / 8, fillAmount())));
    };
    // Each quad covers up to a quarter turn: the middle, then three points on the edge, the second
    // of which is a corner in a full quarter. An amount of 0.3 gives two quads, and the second has
    // its last two points together at 0.3.
    for (int eighths = 0; static_cast<float>(eighths) < 8 * fillAmount(); eighths += 2) {
        quads.push_back({vertex({0.5f, 0.5f}), edge(eighths), edge(eighths + 1), edge(eighths + 2)});
    }
}
