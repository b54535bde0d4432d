/*
 * Places active children in equal cells, overwriting their anchors, size and position each time.
 * Arrange counts the cells across, works out the extent of the whole block, fits the rectangle to
 * it if asked, and then aligns the block. The arithmetic speaks of across and along, and inGrid
 * turns these into x and y, so that filling by rows and by columns shares one path.
 */
#include "engine/widgets/grid_layout.h"

void Padding::Describe(Description<Padding>& d) {
    d.Field("left", &Padding::left).Field("right", &Padding::right);
    d.Field("top", &Padding::top).Field("bottom", &Padding::bottom);
}

void GridLayout::Describe(Description<GridLayout>& d) {
    d.Field("cellSize", &GridLayout::cellSize)
        .Field("spacing", &GridLayout::spacing)
        .Field("padding", &GridLayout::padding)
        .Field("alignment", &GridLayout::alignment)
        .Field("columns", &GridLayout::columns)
        .Field("rows", &GridLayout::rows)
        .Field("fitSize", &GridLayout::fitSize);
}

int GridLayout::CellsAcross(float width) const {
    constexpr float kSlack = 0.01f;
    if (rows > 0) return rows;
    if (columns > 0) return columns;
    // One spacing is added because the last cell has none after it. A width of 320 with cells of
    // 100 and spacing 10 gives 330.01 / 110, so 3 cells. The slack keeps a rounding error from
    // losing one.
    return std::max(FloorToInt((width + spacing.x + kSlack) / (cellSize.x + spacing.x)), 1);
}

void GridLayout::Arrange() {
    const Handle<RectTransform> own = sceneObject()->rectTransform();
    if (!own) return;
    cells_.clear();
    for (Transform* child : own->childList()) {
        auto* cell = dynamic_cast<RectTransform*>(child);
        // Hidden and doomed children get no cell, so the rest close up.
        if (cell && !cell->doomed() && cell->sceneObject()->activeSelf()) cells_.push_back(cell);
    }

    const auto inGrid = [&](int across, int along) { return rows > 0 ? Vec2(along, across) : Vec2(across, along); };
    const Vec2 margins(padding.left + padding.right, padding.top + padding.bottom);
    const int count = static_cast<int>(cells_.size());
    // No more than there are cells, so that a short line is aligned by its true width, and at
    // least 1, as it is a divisor below.
    const int across = Clamp(CellsAcross(own->rect().width - margins.x), 1, std::max(count, 1));
    const Vec2 pitch = cellSize + spacing;
    // Rounds up: 7 cells with 3 across need (7 + 2) / 3 = 3 lines.
    const Vec2 extent = count > 0 ? inGrid(across, (count + across - 1) / across) * pitch - spacing : Vec2();
    if (fitSize) {
        const int axis = rows > 0 ? 0 : 1;
        Vec2 delta = own->sizeDelta();
        const float missing = (extent + margins - own->rect().size())[axis];
        // Tiny differences are ignored, so rounding does not resize the rectangle frame after
        // frame.
        delta[axis] += std::abs(missing) > 0.01f ? missing : 0;
        own->SetSizeDelta(delta);
    }

    // From the top left, with y downward.
    const Vec2 pivot = PivotOf(alignment);
    // The rectangle is read again, since fitting may have changed it.
    const Vec2 first =
        Vec2(padding.left, padding.top) + (own->rect().size() - margins - extent) * Vec2(pivot.x, 1 - pivot.y);
    for (int i = 0; i < count; ++i) {
        RectTransform& cell = *cells_[i];
        const Vec2 corner = first + inGrid(i % across, i / across) * pitch;
        cell.SetAnchorMin({0, 1});
        cell.SetAnchorMax({0, 1});
        cell.SetSizeDelta(cellSize);
        // From the cell's top-left corner to its pivot, with y upward. A corner at (110, 0), a
        // cell of 100 by 100 and a central pivot give (160, -50).
        cell.SetAnchoredPosition(Vec2(corner.x, -corner.y - cellSize.y) + cellSize * cell.pivot());
    }
}
