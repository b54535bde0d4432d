/*
 * Moves, turns and sizes objects by handing whole vectors to their transforms. The single-axis
 * setters read the other axis back and pass both on to the two-axis ones.
 */
#include "core/helpers/scene_object_extension.h"

#include "engine/base/log.h"

namespace SceneObjectExtension {

void SetPositionAndRotation(Target target, float x, float y, float z, float rx, float ry, float rz) {
    SetPosition(target, {x, y, z});
    SetRotation(target, {rx, ry, rz});
}

void SetAnchoredPosition(RectTarget target, float x, float y) {
    if (target.rect) target.rect->SetAnchoredPosition({x, y});
}

void SetAnchoredPositionX(RectTarget target, float x) { SetAnchoredPosition(target, x, GetAnchoredPositionY(target)); }

void SetAnchoredPositionY(RectTarget target, float y) { SetAnchoredPosition(target, GetAnchoredPositionX(target), y); }

void SetSizeDelta(RectTarget target, float x, float y) {
    if (target.rect) target.rect->SetSizeDelta({x, y});
}

void SetSizeDeltaX(RectTarget target, float x) {
    // Tested here because sizeDelta() is read directly; the anchored setters need no test, as
    // their getter gives zero without a rectangle.
    if (target.rect) SetSizeDelta(target, x, target.rect->sizeDelta().y);
}

void SetSizeDeltaY(RectTarget target, float y) {
    if (target.rect) SetSizeDelta(target, target.rect->sizeDelta().x, y);
}

void SetSize(RectTarget target, float width, float height) {
    if (!target.rect) return;
    // Where the anchors differ, the size also depends on the parent's rectangle. With equal
    // anchors it does not, so a rectangle without a parent can still be sized.
    if (target.rect->anchorMin() != target.rect->anchorMax() && !target.rect->parent()) {
        return Log::Error("当前不存在父节点，无法设置大小，请使用SetSizeWithParentSize设置大小");
    }
    target.rect->SetSize({width, height});
}

Vec2 GetAnchoredPosition(RectTarget target) { return target.rect ? target.rect->anchoredPosition() : Vec2(); }

Vec2 GetSize(RectTarget target) { return target.rect ? target.rect->rect().size() : Vec2(); }

}  // namespace SceneObjectExtension
