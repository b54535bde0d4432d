#pragma once

#include "engine/widgets/scroll_view.h"

/// A scroll view with one selected item among its content's children, counted from 0.
class ScrollRectSelectItem final : public ScrollView {
public:
    int SelectIndex() const { return _selectIndex; }
    /// Selects the nearest item that exists, without scrolling.
    void Select(int index);
    /// At the end of the frame, jumps to the item and selects it. `off` is ignored under a grid layout.
    void SetSelectIndex(int index, Vec2 off) { StartRoutine(JumpTo(index, off)); }
    /// The content's position for an item, when the items are spread evenly over its width.
    Vec2 GetItemPos(int index) const;

    Callback<void(int)> selectChange;

private:
    Routine JumpTo(int index, Vec2 off);
    int ItemCount() const;

    int _selectIndex = 0;
};
