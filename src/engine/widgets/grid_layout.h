#pragma once

#include "engine/scene/scene_object.h"
#include "engine/widgets/text_generator.h"

struct Padding {
    static void Describe(Description<Padding>& d);

    float left = 0, right = 0, top = 0, bottom = 0;
};

/// Gives each active child a cell, from the top left, late in each frame.
class GridLayout final : public Component {
public:
    static void Describe(Description<GridLayout>& d);

    /// Does it now, for a caller that needs the places at once.
    void Arrange();

    Vec2 cellSize{100, 100};
    Vec2 spacing;
    Padding padding;
    /// Where the cells as a whole lie in the rectangle.
    Alignment alignment = Alignment::UpperLeft;
    /// With `rows`, cells go down each column; otherwise along each row, as many as `columns` or as fit.
    int columns = 0;
    int rows = 0;
    /// The rectangle follows the cells in the direction in which they grow, as scrolled content must.
    bool fitSize = false;

private:
    void LateUpdate() override { Arrange(); }
    /// How many cells stand side by side before the next row, or column, begins.
    int CellsAcross(float width) const;

    std::vector<RectTransform*> cells_;
};
