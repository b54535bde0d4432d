/*
 * Picks targets from the roster. LockEnemy stores each active enemy's squared distance to the
 * player, sorts by it and passes its choice to SetLock, which also shows or hides the marker. The
 * other queries read the roster and leave the lock alone. Ranges are squared before they are
 * compared, which saves the square roots.
 */
#include <span>

#include "battle/roles/monster_manager.h"
#include "battle/roles/player_control.h"
#include "core/shared_state.h"
#include "engine/base/random.h"
#include "engine/physics/physics.h"

namespace {

/// Which of several enemies at one distance the hero fires at depends on exactly this sort.
void SortByDistance(std::span<EnemyControl*> enemies) {
    // A quicksort around the first element, recursing into the left part and looping on the right.
    // It is not stable: of the distances 5, 3, 3 the last one comes out first.
    while (enemies.size() > 1) {
        EnemyControl* const pivot = enemies.front();
        size_t low = 0;
        size_t high = enemies.size() - 1;
        while (low < high) {
            while (low < high && !(enemies[high]->distanceWithPlayer < pivot->distanceWithPlayer)) --high;
            // The pivot's slot is the first hole, and each copy fills the hole at one end and
            // opens one at the other. The distances 5, 8, 3 become 3, 8, 3, then 3, 8, 8, and the
            // pivot makes it 3, 5, 8.
            enemies[low] = enemies[high];
            while (low < high && !(enemies[low]->distanceWithPlayer > pivot->distanceWithPlayer)) ++low;
            enemies[high] = enemies[low];
        }
        enemies[low] = pivot;
        SortByDistance(enemies.first(low));
        enemies = enemies.subspan(low + 1);
    }
}

bool InPlainSight(Vec3 muzzle, const EnemyControl& enemy) {
    const Vec3 way = OnGround(enemy.GetPos() - muzzle);
    // The ray is no longer than the way to the enemy, so a wall behind it does not count.
    return !Physics::Raycast(muzzle, way, Magnitude(way),
                             LayerMask::Of(Service<Layers>().Block, Service<Layers>().wall));
}

bool IsWithin(Enemy enemy, Vec3 position, float range) {
    return SqrMagnitude(enemy->GetPos() - position) <= range * range;
}

}  // namespace

void MonsterManager::SetLock(Enemy enemy) {
    lockEnemy = enemy;
    if (lockObj) lockObj->SetActive(bool(enemy));
}

void MonsterManager::LockEnemy() {
    const Role player = Service<Data>().playerControl;
    candidates_.clear();
    for (const Enemy enemy : enemys->items) {
        // Without a player every entry is skipped and the lock is cleared below, so the code after
        // that can rely on having one.
        if (!player || !isRoleActive(enemy) || !enemy->sceneObject()->activeInHierarchy()) continue;
        enemy->distanceWithPlayer = SqrMagnitude(enemy->GetPos() - player->GetPos());
        candidates_.push_back(&*enemy);
    }
    if (candidates_.empty()) return SetLock(nullptr);
    SortByDistance(candidates_);

    const SkillRef skill = player->battleData ? player->battleData->curSkill : nullptr;
    if (skill && skill->attackType == eAttackType::Line) {
        // The list is sorted, so the first enemy in sight is also the nearest in sight.
        for (EnemyControl* enemy : candidates_) {
            if (InPlainSight(player->Muzzle()->position(), *enemy)) return SetLock(enemy);
        }
    }
    // A straight shot with nobody in sight falls back to the nearest enemy as well.
    SetLock(candidates_.front());
}

Enemy MonsterManager::Nearest(Vec3 position, float range, Role except) const {
    Enemy nearest;
    float least = kInfinity;
    for (const Enemy enemy : enemys->items) {
        if (enemy == except || !isRoleActive(enemy)) continue;
        if (const float distance = SqrMagnitude(enemy->GetPos() - position); distance < least) {
            nearest = enemy;
            least = distance;
        }
    }
    // When nothing was found, least is still infinite: a finite range fails the test, and an
    // infinite one returns the empty handle.
    return least <= range * range ? nearest : nullptr;
}

void MonsterManager::GetEnemiesInRange(Role role, float range, RoleList result, bool includeSlef) const {
    for (const Enemy enemy : enemys->items) {
        if (enemy && (includeSlef || enemy != role) && IsWithin(enemy, role->GetPos(), range)) result->Add(enemy);
    }
}

void MonsterManager::GetEnemiesInRange(Vec3 position, float range, RoleList result, Role excludeRole) const {
    for (const Enemy enemy : enemys->items) {
        if (enemy != excludeRole && isRoleActive(enemy) && IsWithin(enemy, position, range)) result->Add(enemy);
    }
}

Enemy MonsterManager::GetRandomMonster(Role role, bool includeSlef) const {
    const auto qualifies = [&](Enemy enemy) { return enemy && (includeSlef || enemy != role); };
    // The loop below draws until an entry qualifies, so it would not end if there were none.
    if (std::ranges::none_of(enemys->items, qualifies)) return nullptr;
    while (true) {
        const Enemy drawn = enemys->At(enemys->Count() == 1 ? 0 : Random::Range(0, enemys->Count()));
        if (qualifies(drawn)) return drawn;
    }
}

void MonsterManager::GetMonsterPos(ListRef<Vec3> result) const {
    for (const Enemy enemy : enemys->items) {
        if (isRoleActive(enemy)) result->Add(enemy->GetPos());
    }
}
