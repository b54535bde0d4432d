#pragma once

#include <deque>
#include <vector>

#include "battle/roles/enemy_control.h"

/// The roster of live enemies, through which every choice of a target goes. It also parks the dead.
/// Among enemies at one distance, the queries take the one that was added first.
class MonsterManager final : public Component {
public:
    static void Describe(Description<MonsterManager>& d) { d.Field("lockObj", &MonsterManager::lockObj); }

    /// The newest roster.
    static Handle<MonsterManager>& instance();
    /// It exists, has hit points and is not hidden.
    static bool isRoleActive(Role role) { return role && !role->isDie() && !role->_hide; }

    // The roster: monster_manager.cpp

    void AddEnemy(Enemy enemy);
    /// Parks the enemy. When it was the last, and no clones are to come, the gate opens.
    void RemoveEnemy(Enemy enemy, Seconds delayHide = 0);
    bool HaveEnemy() const { return !enemys->Empty(); }
    bool MonsterIsCleaned() const { return !HaveEnemy() && waitCloneCount == 0; }
    /// Of the stage's bosses and all the clones that they can make.
    int GetAllBossBaseHp() const { return allHp; }
    void OpenGate();
    /// Destroys every enemy of the roster.
    void Clear();
    void CrossingLineCheck() {}

    /// Hides a dead enemy, now or after that much unscaled time, and keeps it for reuse or for destruction.
    void AddInDestroyPool(Enemy enemy, Seconds delayHide);
    void ToPool(int monsterID, Enemy enemy);
    /// The one that was parked last, or none.
    Enemy FromPool(int monsterID);
    void ClearPool();

    // Targets: monster_targets.cpp

    /// Chooses the player's target: the nearest enemy, or for a straight shot the nearest in plain sight.
    void LockEnemy();
    Enemy GetLockEnemy() const { return lockEnemy; }
    /// The nearest active enemy, other than `role`.
    Enemy GetNeastEnemy(Role role, float range = kInfinity) const { return Nearest(role->GetPos(), range, role); }
    Enemy GetNeastEnemy(Vec3 position, float range = kInfinity) const { return Nearest(position, range, nullptr); }
    /// Both append to `result`. The first takes enemies that are not active too.
    void GetEnemiesInRange(Role role, float range, RoleList result, bool includeSlef = false) const;
    void GetEnemiesInRange(Vec3 position, float range, RoleList result, Role excludeRole) const;
    Enemy GetRandomMonster(Role role, bool includeSlef = false) const;
    void GetMonsterPos(ListRef<Vec3> result) const;

    /// In the order of adding. A destroyed one stays until the next removal.
    ListRef<Enemy> enemys = MakeList<Enemy>();
    Enemy lockEnemy;
    /// The marker that is shown on `lockEnemy`.
    Handle<SceneObject> lockObj;
    /// Clones that the scripts have announced and not yet added.
    int waitCloneCount = 0;

private:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Park(Enemy enemy);
    /// `lineage` is the monsters whose clones are being summed.
    void GetAllBossBaseHpWithClone(int monsterId, std::vector<int> lineage);
    Enemy Nearest(Vec3 position, float range, Role except) const;
    void SetLock(Enemy enemy);

    int allHp = 0;
    bool lua_ReuseMonsterObj = false;
    Handle<SceneObject> monster_pool_go;
    Map<int, std::vector<Enemy>> monster_pool_dict_key4id;
    std::deque<Enemy> destroy_queue;
    /// Dead, and still shown.
    std::vector<Enemy> corpses_;
    std::vector<EnemyControl*> candidates_;
};
