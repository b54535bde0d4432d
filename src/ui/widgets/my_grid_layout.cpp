/*
 * Shares the width that whole columns leave over among the gaps between them.
 */
#include "ui/widgets/my_grid_layout.h"

#include "engine/widgets/grid_layout.h"

Routine MyGridLayout::Stretch() {
    co_await NextFrame();
    GridLayout& grid = *sceneObject()->Get<GridLayout>();
    // The last column needs no gap after it, so one spacing is added to the width before dividing
    // by the pitch.
    const float room = sceneObject()->rectTransform()->rect().width + grid.spacing.x;
    const float pitch = grid.cellSize.x + grid.spacing.x;
    const float columns = pitch > 0 ? std::floor(room / pitch) : 0;
    // With width 350, cells of 100, spacing 10 and no padding, room is 360, which holds 3 columns;
    // the 30 left over widen the two gaps to 25.
    if (columns > 1) grid.spacing.x += (std::fmod(room, pitch) - 2 * grid.padding.left) / (columns - 1);
}
