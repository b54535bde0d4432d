/*
 * Empties the game's pools and managers in a fixed order, then tells the scripts.
 */
#include "app/global_reset.h"

#include "battle/projectiles/script_pool_manager.h"
#include "battle/projectiles/skill_effect_manager.h"
#include "battle/records/skill_data.h"
#include "battle/skill_manager.h"
#include "core/audio/audio_manager.h"
#include "core/pools/object_pool_manager.h"
#include "script/script_object_base.h"
#include "ui/hud/float_damage.h"

void GlobalReset() {
    SkillEffectManager::Clear();
    ScriptPoolManager::Clear();
    FloatDamage::instance()->Clear();
    ObjectPoolManager::Clear();
    AudioManager::Clear();
    SkillManager::Clear();
    SkillData::Clear();
    // The registered actions run once, after everything above is cleared, and are then dropped, so
    // a later reset does not repeat them.
    ScriptBase::clearAction()();
    ScriptBase::clearAction().Clear();
}
