/*
 * Registers the battle's types and fills a Lua state with its bindings. The two steps are
 * separate: the kinds need no Lua state, while the bindings go into the state that is passed in.
 */
#include "battle/module.h"

#include "battle/bindings/bindings.h"
#include "battle/projectiles/bullet_kinds.h"
#include "battle/projectiles/lightning.h"
#include "battle/projectiles/skill_effect_manager.h"
#include "battle/records/buff.h"
#include "battle/records/skill_data.h"
#include "battle/roles/ani_event_receive.h"
#include "battle/roles/enemy_kinds.h"
#include "battle/roles/monster_manager.h"
#include "battle/roles/player_control.h"
#include "battle/stage/chapter_data.h"
#include "battle/stage/coin.h"
#include "battle/stage/environment.h"
#include "battle/stage/level_data.h"
#include "battle/stage/scene_data.h"
#include "battle/stage/triggers.h"

// The lists group data assets, roles, managers with small effects, and stage components. A type
// joins by being named as a template argument.
void RegisterBattleKinds() {
    RegisterKinds<SkillData, MainViewSkillData, SkillEventData, BuffData, LevelData>();
    RegisterKinds<RoleControlBase, PlayerControl, EnemyControl, MoveEnemyControl, ThrowEnemyControl,
                  BossEnemyControl>();
    RegisterKinds<MonsterManager, LightningTest, RandomTarget, PEDestoryTimed>();
    RegisterKinds<ChapterDataSplit, SceneData, StageManager, RoleTrigger, TrapTriggerObject, CoinInstancingScript,
                  AniEventReceive>();
}

// Each call hands over one area of the battle. Bindings written in a new function reach scripts
// once that function is called from here.
void BindBattle(Lua::State& lua) {
    BindSkills(lua);
    BindBattleData(lua);
    BindTableRows(lua);
    BindRoles(lua);
    BindProjectiles(lua);
    BindRules(lua);
    BindStage(lua);
    BindStagePieces(lua);
}
