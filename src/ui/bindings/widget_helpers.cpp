#include "engine/render/camera.h"
#include "ui/bindings/bindings.h"
#include "ui/widgets/active_widget_util.h"
#include "ui/widgets/image_effects.h"
#include "ui/widgets/pointer_widgets.h"
#include "ui/widgets/scroll_rect_select_item.h"

void BindWidgetHelpers(Lua::State& lua) {
    lua.Namespace("Util").Function("ActiveWidget", Util::ActiveWidget).Function("DeactiveWidget", Util::DeactiveWidget);
    lua.Class<ScrollRectSelectItem, ScrollView>("ScrollRectSelectItem")
        .Property("SelectIndex", &ScrollRectSelectItem::SelectIndex, &ScrollRectSelectItem::Select)
        .Field("selectChange", &ScrollRectSelectItem::selectChange)
        .Method("SetSelectIndex", &ScrollRectSelectItem::SetSelectIndex);
    lua.Class<UIButton, Button>("UIButton")
        .Field("clickIntervalTime", &UIButton::clickIntervalTime)
        .Field("alpahThreshold", &UIButton::alpahThreshold)
        .Method("OnPointerClick", &UIButton::OnPointerClick);
    lua.Class<UICollider, Graphic>("UICollider").Method("IsRaycastLocationValid", &UICollider::IsRaycastLocationValid);
    lua.Class<UIDrag, Component>("UIDrag")
        .Method("SetBeginDragCallback", &UIDrag::SetBeginDragCallback)
        .Method("SetDragCallback", &UIDrag::SetDragCallback)
        .Method("SetEndDragCallback", &UIDrag::SetEndDragCallback)
        .Method("OnBeginDrag", &UIDrag::OnBeginDrag)
        .Method("OnDrag", &UIDrag::OnDrag)
        .Method("OnEndDrag", &UIDrag::OnEndDrag);
    lua.Class<UIImageAltasEffect, Component>("UIImageAltasEffect");
}
