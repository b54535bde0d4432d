/*
 * Connects the interface code to the engine and to the scripts: one function registers its kinds,
 * the other passes a Lua state to four binders.
 */
#include "ui/module.h"

#include "ui/bindings/bindings.h"
#include "ui/debug/debug_data.h"
#include "ui/debug/log_view.h"
#include "ui/debug/show_log.h"
#include "ui/guidance/guidance_controllers.h"
#include "ui/guidance/guidance_event_penetrate.h"
#include "ui/hud/battle_view.h"
#include "ui/hud/float_txt_utils.h"
#include "ui/hud/remote.h"
#include "ui/rich_text/emoji_text.h"
#include "ui/rich_text/font_data.h"
#include "ui/rich_text/mul_language_text.h"
#include "ui/role_state_machine_behaviour.h"
#include "ui/views/update_mask.h"
#include "ui/widgets/active_widget_util.h"
#include "ui/widgets/image_effects.h"
#include "ui/widgets/my_grid_layout.h"
#include "ui/widgets/pointer_widgets.h"
#include "ui/widgets/scroll_rect_select_item.h"
#include "ui/widgets/ui_rotate_view.h"

// `RegisterKinds` takes the kinds as template arguments, hence the many includes. `FloatDamage`
// and `DamageItem` are absent because they aren't components; `MakeRef` creates them directly.
void RegisterUiKinds() {
    RegisterKinds<Remote, FloatTxtUtils, BattleView>();
    RegisterKinds<UpdateMask, ActiveWidgetUtil, ScrollRectSelectItem, MyGridLayout, UIButton, UICollider, UIDrag>();
    RegisterKinds<UIImageAltasEffect, WidgetImageExposureMatAnimaFields, UIRotateView>();
    RegisterKinds<EmojiText, MulLanguageText, FontData, ShowLog, LogView, DebugData, RoleStateMachineBehaviour>();
    RegisterKinds<CircleGuidanceController, RectGuidanceController, GuidanceEventPenetrate>();
}

// The state is borrowed for the calls. The damage numbers are bound first, then views, overlays
// and widget helpers.
void BindUi(Lua::State& lua) {
    BindDamageNumbers(lua);
    BindViews(lua);
    BindOverlays(lua);
    BindWidgetHelpers(lua);
}
