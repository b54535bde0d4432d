#include "ui/module.h"

#include "ui/bindings/bindings.h"
#include "ui/hud/battle_view.h"
#include "ui/hud/float_txt_utils.h"
#include "ui/hud/remote.h"
#include "ui/views/update_mask.h"
#include "ui/widgets/active_widget_util.h"
#include "ui/widgets/image_effects.h"
#include "ui/widgets/my_grid_layout.h"
#include "ui/widgets/pointer_widgets.h"
#include "ui/widgets/scroll_rect_select_item.h"

void RegisterUiKinds() {
    RegisterKinds<Remote, FloatTxtUtils, BattleView>();
    RegisterKinds<UpdateMask, ActiveWidgetUtil, ScrollRectSelectItem, MyGridLayout, UIButton, UICollider, UIDrag>();
    RegisterKinds<UIImageAltasEffect, WidgetImageExposureMatAnimaFields>();
}

void BindUi(Lua::State& lua) {
    BindDamageNumbers(lua);
    BindViews(lua);
    BindWidgetHelpers(lua);
}
