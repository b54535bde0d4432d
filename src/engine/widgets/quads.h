#pragma once

#include <array>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/math.h"

struct WidgetVertex {
    Vec2 position;
    Color color;
    Vec2 uv0;
    /// For a material of its own to read; zero unless a widget sets it.
    Vec2 uv1;
};

/// Top left, top right, bottom right, bottom left.
using Quad = std::array<WidgetVertex, 4>;
/// What a widget draws, in the space of its rectangle.
using Quads = std::vector<Quad>;

inline Quad MakeQuad(const Rect& area, const Rect& uv, Color color) {
    return {{{{area.x, area.max().y}, color, {uv.x, uv.max().y}},
             {area.max(), color, uv.max()},
             {{area.max().x, area.y}, color, {uv.max().x, uv.y}},
             {area.min(), color, uv.min()}}};
}

inline Rect RectBetween(Vec2 low, Vec2 high) { return {low.x, low.y, high.x - low.x, high.y - low.y}; }
