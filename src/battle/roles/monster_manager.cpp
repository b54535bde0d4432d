/*
 * Tracks live enemies from AddEnemy to RemoveEnemy and leads the dead through several stages. A
 * removed enemy may first wait in corpses_ for a timer; Park then hides it and puts it in the
 * reuse pool or in destroy_queue, from which Update destroys at most one a frame. Removing the
 * last enemy while no clones are awaited opens the gate and takes the spent boss hit points off
 * allHp.
 */
#include "battle/roles/monster_manager.h"

#include "battle/hooks.h"
#include "battle/roles/player_control.h"
#include "battle/skill_manager.h"
#include "core/driver.h"
#include "core/event_center.h"
#include "core/shared_state.h"
#include "core/timers/timer_mgr.h"
#include "engine/behavior/behavior_tree.h"
#include "script/script_function.h"

namespace {

/// The `type` of a boss's monster row.
constexpr int kBossType = 2;

void DestroyObjectOf(Enemy enemy) {
    if (enemy) enemy->sceneObject()->Destroy();
}

}  // namespace

Handle<MonsterManager>& MonsterManager::instance() { return DriverSlot<MonsterManager>(); }

void MonsterManager::Awake() {
    instance() = this;
    Service<EventCenter>().jumpEnd = [](Role role) {
        if (const Enemy enemy = role.As<EnemyControl>()) enemy->CheckWater();
    };
    monster_pool_go = SceneObject::New("Monster_Pool_GO");
    // Whatever is parented to this object is inactive in the hierarchy too.
    monster_pool_go->SetActive(false);
    lua_ReuseMonsterObj = ScriptFunction("Const", "GetIsReuseMonsterObj").Call<bool>();
}

void MonsterManager::OnDestroy() {
    Clear();
    ClearPool();
    // Enemies that wait for their hide timer may be in neither the roster nor the pool, so they
    // need a pass of their own.
    std::ranges::for_each(corpses_, DestroyObjectOf);
    if (monster_pool_go) monster_pool_go->Destroy();
    // The next stage's roster may be there already.
    if (instance() == this) Service<EventCenter>().jumpEnd.Clear();
}

void MonsterManager::Update() {
    const Role player = Service<Data>().playerControl;
    // This return also holds back the destroy queue while there is no living player with a skill.
    if (!player || player->isDie() || !player->battleData->curSkill) return;

    if (isRoleActive(lockEnemy) && lockEnemy->sceneObject()->activeInHierarchy()) {
        if (lockObj) lockObj->transform()->SetPosition(lockEnemy->GetPos() + kUp * 0.2f);
    } else if (HaveEnemy()) {
        // Reached only when the present lock no longer holds, so an enemy that comes nearer does
        // not take the lock over here.
        LockEnemy();
    }
    if (destroy_queue.empty()) return;
    DestroyObjectOf(destroy_queue.front());
    destroy_queue.pop_front();
}

void MonsterManager::AddEnemy(Enemy enemy) {
    enemys->Add(&*enemy);
    // The sum for a boss covers its clones already, so a boss that joins while clones are awaited
    // adds nothing.
    if (enemy->isBoss() && waitCloneCount == 0) GetAllBossBaseHpWithClone(enemy->id, {});
}

void MonsterManager::GetAllBossBaseHpWithClone(int monsterId, std::vector<int> lineage) {
    // The lineage is a copy for each branch, so it stops a monster that clones itself, yet counts
    // siblings separately: a boss of 1000 with two events that each clone a boss of 300 gives
    // 1600.
    if (!Configs::monster()->Contains(monsterId) || std::ranges::find(lineage, monsterId) != lineage.end()) return;
    const Ref<Configs::monsterItem> row = Configs::monster()->At(monsterId);
    // Other monsters add nothing themselves, but their clones are still followed.
    if (row->type == kBossType) allHp += row->hp;
    if (!row->skill_id) return;

    lineage.push_back(monsterId);
    const SkillEventList clones = MakeList<Ref<SkillEvent>>();
    for (const int skillId : *row->skill_id) {
        if (const SkillRef skill = SkillManager::GetRoleSkill(skillId))
            skill->FindAllExcuteEvents(SkillEvent::kClone, clones);
    }
    for (const Ref<SkillEvent>& event : clones->items) GetAllBossBaseHpWithClone(event->cloneModel->cloneID, lineage);
}

void MonsterManager::RemoveEnemy(Enemy enemy, Seconds delayHide) {
    // Entries whose object is gone would keep the roster from counting as empty.
    std::erase_if(enemys->items, [](Enemy entry) { return !entry; });
    AddInDestroyPool(enemy, delayHide);
    // The gate needs an entry that was really removed, so removing the same enemy twice does not
    // open it twice.
    if (!enemys->Remove(enemy) || !MonsterIsCleaned()) return;
    // A handler of the gate may add the next wave's boss.
    const ScopeExit forget([this, spent = allHp] { allHp -= spent; });
    // If 500 was spent and a handler adds a boss of 800, allHp goes from 500 to 1300 and ends at
    // 800. Setting it to 0 would lose the new boss.
    OpenGate();
}

void MonsterManager::OpenGate() {
    Service<EventCenter>().allmonsterDie(true);
    SetLock(nullptr);
}

void MonsterManager::Clear() {
    // The list is emptied first, so code that runs during the destruction finds no enemies in it.
    for (const Enemy enemy : std::exchange(enemys->items, {})) DestroyObjectOf(enemy);
    lockEnemy = nullptr;
}

void MonsterManager::AddInDestroyPool(Enemy enemy, Seconds delayHide) {
    if (!enemy) return;
    if (const Handle<BehaviorTree> tree = enemy->sceneObject()->Get<BehaviorTree>()) tree->SetEnabled(false);
    if (delayHide == 0) return Park(enemy);
    corpses_.push_back(enemy);
    TimerMgr<Enemy>::Inst().AddTimer({this, &MonsterManager::Park}, enemy, nullptr, nullptr, delayHide, 1, false);
}

void MonsterManager::Park(Enemy enemy) {
    std::erase(corpses_, enemy);
    if (!enemy) return;
    enemy->sceneObject()->SetActive(false);
    if (lua_ReuseMonsterObj) {
        ToPool(enemy->id, enemy);
    } else {
        destroy_queue.push_back(enemy);
    }
}

void MonsterManager::ToPool(int monsterID, Enemy enemy) {
    Service<BattleHooks>().runTree(enemy->sceneObject(), false);
    enemy->transform()->SetParent(monster_pool_go->transform());
    std::vector<Enemy>& parked = monster_pool_dict_key4id[monsterID];
    // An enemy listed twice would be handed out by FromPool to two callers.
    if (std::ranges::find(parked, enemy) == parked.end()) parked.push_back(enemy);
}

Enemy MonsterManager::FromPool(int monsterID) {
    std::vector<Enemy>* parked = monster_pool_dict_key4id.Find(monsterID);
    // Entries can go stale while they are parked, so they are sifted when one is asked for.
    if (parked) std::erase_if(*parked, [](Enemy enemy) { return !enemy || enemy->doomed(); });
    if (!parked || parked->empty()) return nullptr;
    const Enemy last = parked->back();
    parked->pop_back();
    return last;
}

void MonsterManager::ClearPool() {
    for (const auto& [id, parked] : monster_pool_dict_key4id.entries()) std::ranges::for_each(parked, DestroyObjectOf);
    monster_pool_dict_key4id.Clear();
    std::ranges::for_each(std::exchange(destroy_queue, {}), DestroyObjectOf);
}
