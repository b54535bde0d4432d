/*
 * Keeps the selected index within the content's live children and turns an index into a scroll
 * position. A jump waits for the end of the frame, scrolls, and then selects.
 */
#include "ui/widgets/scroll_rect_select_item.h"

#include <algorithm>

#include "engine/widgets/grid_layout.h"

void ScrollRectSelectItem::Select(int index) {
    // The lower bound is applied last, so an empty list, whose upper bound is -1, still gives 0.
    index = std::max(std::min(index, ItemCount() - 1), 0);
    // The new index is stored before the callback runs, so a listener that reads it back gets the
    // new one. Selecting the same index again tells nobody.
    if (std::exchange(_selectIndex, index) != index && selectChange) selectChange(index);
}

Vec2 ScrollRectSelectItem::GetItemPos(int index) const {
    const int gaps = ItemCount() - 1;
    // In a content 400 wide, 5 items have 4 gaps, so item 1 is at -100. A single item has no gap
    // to divide by and stays at 0.
    return {gaps > 0 ? -content->sizeDelta().x * static_cast<float>(index) / static_cast<float>(gaps) : 0, 0};
}

Routine ScrollRectSelectItem::JumpTo(int index, Vec2 off) {
    co_await EndOfFrame();
    index = std::min(index, ItemCount() - 1);
    if (const Handle<GridLayout> grid = sceneObject()->GetInChildren<GridLayout>()) {
        SetContentPosition({(grid->cellSize.x + grid->spacing.x) * -static_cast<float>(index), 0});
    } else {
        SetContentPosition(GetItemPos(index) + off);
    }
    Select(index);
}

// A list that was refilled in this frame still holds its old items, which must not count.
int ScrollRectSelectItem::ItemCount() const {
    return static_cast<int>(std::ranges::count(content->childList(), false, &Transform::doomed));
}
