/*
 * Finds the roles that stand in an open area attack at each update and passes the hits on to them.
 * A player's area is tested against the enemy roster, any other owner's against the player.
 * SetOwner has to come first, since Update and the shape tests use the owner and skill unchecked.
 */
#include "battle/roles/shape_attack.h"

#include "battle/projectiles/bullet.h"
#include "battle/roles/monster_manager.h"
#include "battle/roles/player_control.h"
#include "engine/scene/clock.h"

void ShapeAttack::SetOwner(Role attacker, SkillRef shape) {
    owner = attacker;
    skill = std::move(shape);
}

void ShapeAttack::Update() {
    const auto reaches = [&](Role role) {
        // InjectHitRole must come last because it records the hit: a role still outside the shape
        // would otherwise be spared for a second after stepping in.
        return role && !role->hasDead && isInShape(role->GetPos()) && InjectHitRole(role);
    };
    if (owner->isPlayer()) {
        // The roster may be destroyed while a battle runs; there is then no enemy to hit.
        if (const Handle<MonsterManager> roster = MonsterManager::instance()) {
            for (const Enemy enemy : *roster->enemys) {
                if (reaches(enemy)) enemy->OnHit(owner, nullptr, skill);
            }
        }
    } else if (const Role player = Service<Data>().playerControl; reaches(player)) {
        player->OnHit(owner, nullptr, nullptr);
    }
}

bool ShapeAttack::isInShape(Vec3 pos) const {
    // While RevDamage is false the player counts as outside, so no hit is recorded either.
    if (!owner->isPlayer() && !Service<Data>().playerControl->RevDamage()) return false;
    // Other attack types also go to isInRect, which turns them down.
    return skill->attackType == eAttackType::SectorArea ? isInSector(pos) : isInRect(pos);
}

bool ShapeAttack::isInRect(Vec3 pos) const {
    if (skill->attackType != eAttackType::RectArea) return false;
    const Handle<Transform> node = owner->transform();
    const Vec3 scale = node->lossyScale();
    if (scale.x == 0 || scale.z == 0) return false;
    // The point is moved into the owner's frame, where the rectangle starts at the owner and runs
    // forward. At scale 2 a point 6 ahead has z = 3, so a height of 4 reaches 8 ahead.
    const Vec3 local = Inverse(LookRotation(owner->GetForward())) * (pos - node->position()) / scale;
    return local.z >= 0 && local.z <= skill->rect->height && std::abs(local.x) <= skill->rect->width / 2;
}

bool ShapeAttack::isInSector(Vec3 pos) const {
    const Vec3 forward = owner->GetForward();
    const Vec3 way = pos - owner->transform()->position();
    // The angle counts to either side of forward, so 45 opens a sector of 90 degrees. The dot
    // product rejects anything level with or behind the owner, and a point exactly on it.
    return Dot(forward, way) > 0 && Angle(forward, way) <= skill->sector->angle &&
           Magnitude(way) <= skill->sector->radius;
}

bool ShapeAttack::InjectHitRole(Role role) {
    // Expired entries go first, so a role still in the list was hit too recently.
    std::erase_if(hits, [](const Hit& hit) { return Time::Now() - hit.time > 1 + kTimeTolerance; });
    if (std::ranges::find(hits, role, &Hit::role) != hits.end()) return false;
    hits.push_back({role, Time::Now()});
    return true;
}
