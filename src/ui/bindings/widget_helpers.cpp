/*
 * Registers widgets, text classes and the ActiveWidget pair with Lua. BindWidgetHelpers is the
 * entry point and leaves the wheel and the texts to two local functions. Nearly all entries are
 * plain member pointers, so a changed signature or field type changes what scripts must pass. Each
 * class names its base as the second template argument.
 */
#include "engine/render/camera.h"
#include "ui/bindings/bindings.h"
#include "ui/rich_text/font_data.h"
#include "ui/rich_text/mul_language_text.h"
#include "ui/widgets/active_widget_util.h"
#include "ui/widgets/image_effects.h"
#include "ui/widgets/pointer_widgets.h"
#include "ui/widgets/scroll_rect_select_item.h"
#include "ui/widgets/ui_rotate_view.h"

namespace {

void BindWheel(Lua::State& lua) {
    // Init is wrapped because a member pointer cannot carry a default: a script that leaves out
    // count gets 1.
    lua.Class<UIRotateView, Component>("UIRotateView")
        .Method("Init", [](UIRotateView& wheel, UIRotateView::ItemFiller callback,
                           std::optional<int> count) { wheel.Init(callback, count.value_or(1)); })
        .Method("SetDragCallback", &UIRotateView::SetDragCallback)
        .Method("SetDragOrientation", &UIRotateView::SetDragOrientation)
        .Method("SetMiddleByIndex", &UIRotateView::SetMiddleByIndex)
        .Method("OnBeginDrag", &UIRotateView::OnBeginDrag)
        .Method("OnDrag", &UIRotateView::OnDrag)
        .Method("OnEndDrag", &UIRotateView::OnEndDrag)
        .Field("rotateRoot", &UIRotateView::rotateRoot)
        .Field("itemTemplate", &UIRotateView::itemTemplate)
        .Field("content", &UIRotateView::content)
        .Field("dampFactor", &UIRotateView::dampFactor)
        .Field("decelerationRate", &UIRotateView::decelerationRate)
        .Field("intervalAngle", &UIRotateView::intervalAngle)
        .Field("isConstraintWithBorder", &UIRotateView::isConstraintWithBorder)
        .Field("isHorizontal", &UIRotateView::isHorizontal);
}

void BindTexts(Lua::State& lua) {
    // Bound with a getter and no setter, so scripts can read VisibleLines but not assign it.
    lua.Class<MulLanguageText, Text>("MulLanguageText").Getter("VisibleLines", &MulLanguageText::VisibleLines);
    // The one class here with a constructor, so scripts can create it themselves.
    lua.Class<FontData, Asset>("FontData")
        .Constructor<>()
        .Field("fanzheng", &FontData::fanzheng)
        .Field("SupercellMagic", &FontData::SupercellMagic);
}

}  // namespace

void BindWidgetHelpers(Lua::State& lua) {
    // The same Lua namespace in which BindOverlays puts ShowLog, so names must not clash between
    // the two.
    lua.Namespace("Util").Function("ActiveWidget", Util::ActiveWidget).Function("DeactiveWidget", Util::DeactiveWidget);
    // Assigning SelectIndex goes through Select, while SetSelectIndex is a separate method. Keep
    // both routes in mind when changing how a selection is made.
    lua.Class<ScrollRectSelectItem, ScrollView>("ScrollRectSelectItem")
        .Property("SelectIndex", &ScrollRectSelectItem::SelectIndex, &ScrollRectSelectItem::Select)
        .Field("selectChange", &ScrollRectSelectItem::selectChange)
        .Method("SetSelectIndex", &ScrollRectSelectItem::SetSelectIndex);
    // The strings are the names that scripts use, so alpahThreshold has to keep this spelling as
    // long as scripts refer to it.
    lua.Class<UIButton, Button>("UIButton")
        .Field("clickIntervalTime", &UIButton::clickIntervalTime)
        .Field("alpahThreshold", &UIButton::alpahThreshold)
        .Method("OnPointerClick", &UIButton::OnPointerClick);
    lua.Class<UICollider, Graphic>("UICollider").Method("IsRaycastLocationValid", &UICollider::IsRaycastLocationValid);
    // Scripts can set callbacks and can also call the three drag handlers directly.
    lua.Class<UIDrag, Component>("UIDrag")
        .Method("SetBeginDragCallback", &UIDrag::SetBeginDragCallback)
        .Method("SetDragCallback", &UIDrag::SetDragCallback)
        .Method("SetEndDragCallback", &UIDrag::SetEndDragCallback)
        .Method("OnBeginDrag", &UIDrag::OnBeginDrag)
        .Method("OnDrag", &UIDrag::OnDrag)
        .Method("OnEndDrag", &UIDrag::OnEndDrag);
    // Binds no members, only the type and its base.
    lua.Class<UIImageAltasEffect, Component>("UIImageAltasEffect");
    BindWheel(lua);
    BindTexts(lua);
}
