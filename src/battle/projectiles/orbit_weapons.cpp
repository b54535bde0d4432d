/*
 * Runs the weapons that circle an owner. The holder moves to the owner, steps its weapons and then
 * turns, carrying them round as their parent in the scene. A blade first notes who is in reach and
 * then strikes the newcomers, while a shield does nothing in its step. Holder and weapon refer to
 * each other, so a weapon that ends has to leave the holder's list as well.
 */
#include "battle/projectiles/orbit_weapons.h"

#include "battle/roles/monster_manager.h"
#include "battle/roles/player_control.h"
#include "engine/base/log.h"
#include "engine/scene/clock.h"

void OrbitWeapon::Destroy() {
    // The holder's list may have the last other reference, so this one keeps the weapon alive
    // until the call ends. Clearing `parent` makes a second call leave the holder alone.
    const Ref<OrbitWeapon> kept = this;
    ReleaseTrail();
    if (const Ref<SurroundParent> holder = std::exchange(parent, nullptr)) holder->RemoveChildren(this);
}

void SurroundBullet::Init(Role shooter, Role target, Vec3 forward, SkillRef fired) {
    Log::Info("设置环绕子弹");
    liveTime = -1;
    canHitNum = fired->maxTimes;
    colliderDistance = fired->attackType == eAttackType::SurroundLightsaber ? fired->suroundColliderDis : 1;
    Bullet::Init(shooter, target, forward, std::move(fired));
}

void SurroundBullet::DetectCollider() {
    if (owner->isPlayer()) {
        if (const Handle<MonsterManager> roster = MonsterManager::instance()) {
            for (const Enemy enemy : *roster->enemys) {
                if (enemy && !enemy->hasDead) NoteReach(enemy, skill->attackType == eAttackType::SurroundLightsaber);
            }
        }
    } else if (const Role player = Service<Data>().playerControl; player && !player->hasDead) {
        if (!owner->isActive()) return;
        NoteReach(player, false);
    }

    std::erase_if(colliderHits, [](const Stay& stay) { return !stay.role; });
    // Striking waits until the roster has been walked, since a hit may change it. A hit may also
    // destroy this blade, which is why that is checked before each strike.
    for (size_t i = 0; i < colliderHits.size() && !transform->doomed(); ++i) {
        const Role role = colliderHits[i].role;
        if (role->sceneObject()->activeSelf() && !std::exchange(colliderHits[i].hit, true)) HitRole(role);
    }
}

void SurroundBullet::NoteReach(Role role, bool needsEdge) {
    constexpr float kEdgeAngle = 15;
    const Vec3 way = OnGround(role->GetPos() - transform->position());
    // `colliderDistance` is compared with a square, so 4 reaches 2 units. With `needsEdge` a role
    // also drops out once the edge has turned past it, and can be struck again on the next turn.
    const bool inReach =
        SqrMagnitude(way) < colliderDistance && (!needsEdge || Angle(transform->right(), way) < kEdgeAngle);
    const auto stay = std::ranges::find(colliderHits, role, &Stay::role);
    if (inReach && stay == colliderHits.end())
        colliderHits.push_back({role});
    else if (!inReach && stay != colliderHits.end())
        colliderHits.erase(stay);
}

void SurroundBullet::HitRole(Role role) {
    const Layers& layers = Service<Layers>();
    if (owner) {
        if ((OnPlayerSide(role) && layer() != layers.MySurroundBullet) ||
            (OnEnemySide(role) && layer() != layers.OtherSurroundBullet)) {
            role->OnHit(owner, this, skill);
            hitEffect(false, role);
            --canHitNum;
        }
        // From 3, the third hit reaches 0 and the blade goes; from -1 the count moves away from 0.
        if (canHitNum != 0) return;
    }
    Destroy();
}

void SurroundDefense::Init(Role, Role, Vec3, SkillRef) { Log::Info("设置环绕防御技能"); }

void SurroundParent::AddChildren(Ref<OrbitWeapon> child1, Ref<OrbitWeapon> child2) {
    const auto add = [&](const Ref<OrbitWeapon>& child, int index) {
        child->transform->SetParent(sceneObject->transform());
        child->parent = this;
        childs->Insert(index, child);
    };
    // The second goes in at half the old count, then the first at the front. A ring of A, B
    // becomes first, A, second, B: slots 0 and 2 of 4, which lie 180 degrees apart.
    if (child2) add(child2, childs->Count() / 2);
    add(child1, 0);
    UpdateAngle();
}

void SurroundParent::RemoveChildren(Ref<OrbitWeapon> child) {
    childs->Remove(child);
    if (child->sceneObject()) child->sceneObject()->Destroy();
}

void SurroundParent::Update() {
    if (!owner || !owner->isActive()) return;
    const Handle<Transform> transform = sceneObject->transform();
    transform->SetPosition(owner->GetPos());
    // Going backwards, and checking the index anew, lets weapons drop out of the list during their
    // own step.
    for (int i = childs->Count() - 1; i >= 0; --i) {
        if (i >= childs->Count()) continue;
        const Ref<OrbitWeapon> weapon = childs->At(i);
        if (weapon->transform) {
            weapon->Update();
        } else {
            weapon->Destroy();
        }
    }
    transform->Rotate({0, speed * Time::Delta(), 0});
}

void SurroundParent::Destroy() {
    const Ref<SurroundParent> kept = this;
    // The list is emptied first, so that the `RemoveChildren` call from each weapon does not
    // change what this loop walks.
    for (const Ref<OrbitWeapon>& weapon : std::exchange(childs->items, {})) weapon->Destroy();
    if (sceneObject) std::exchange(sceneObject, nullptr)->Destroy();
}

void SurroundParent::Spread(int direction) {
    std::erase_if(childs->items, [](const Ref<OrbitWeapon>& weapon) { return !weapon->transform; });
    for (int i = 0; i < childs->Count(); ++i) {
        // Whole division: 4 weapons stand 90 degrees apart, while 7 stand 51 apart and leave 54
        // for the last gap.
        const int angle = direction * i * (360 / childs->Count());
        childs->At(i)->transform->SetLocalPosition(AngleAxis(static_cast<float>(angle), kUp) * Vec3(dis, height, 0));
    }
}

Vec3 SurroundParent::Outward(const OrbitWeapon& weapon) const {
    return OnGround(weapon.transform->position() - sceneObject->transform()->position());
}

void SurroundParent::UpdateAngle() { Spread(-1); }

SurroundDefenseParent::SurroundDefenseParent() : SurroundParent(2) {
    height = 0;
    speed = 90;
}

void SurroundDefenseParent::UpdateAngle() {
    Spread(1);
    for (const Ref<OrbitWeapon>& shield : weapons()) shield->transform->SetForward(Outward(*shield));
}

SurroundLightsaberParent::SurroundLightsaberParent() : SurroundParent(1) {
    height = 0;
    speed = 216;
}

void SurroundLightsaberParent::UpdateAngle() {
    sceneObject->transform()->SetPosition(owner->GetPos());
    Spread(1);
    // Facing along this cross product turns `right()`, from which `NoteReach` measures the edge,
    // straight outward.
    for (const Ref<OrbitWeapon>& blade : weapons()) blade->transform->SetForward(Cross(Outward(*blade), kUp));
}
