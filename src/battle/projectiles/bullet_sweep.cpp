/*
 * Moves a projectile by one step and settles what it ran into. `DetectRayCast` sweeps from the
 * last position to the step's end and hands what it meets to `Meet`, which tries role, wall and
 * shield in that order; an empty sweep goes to the radius test instead. `lastPositon` links one
 * step to the next, and `hits` keeps a role from being struck twice in one pass. Handling a hit
 * may run scripts that end the projectile, so the owner is checked again before the next one.
 */
#include "battle/projectiles/bullet.h"
#include "battle/roles/monster_manager.h"
#include "battle/roles/player_control.h"
#include "engine/physics/physics.h"

namespace {

bool IsOn(Handle<SceneObject> object, LayerMask layers) { return object && layers.Has(object->layer()); }

}  // namespace

void Bullet::SetLayer(int layer) {
    // A straight projectile meets its own side's walkers too, which is how its owner catches it.
    const Layers& l = Service<Layers>();
    const std::pair<int, LayerMask> masks[] = {
        {l.myBullet, LayerMask::Of(l.otherWalk, l.otherFly, l.Block, l.wall, l.myWalk, l.OtherSurroundDefense)},
        {l.otherBullet, LayerMask::Of(l.myWalk, l.myFly, l.Block, l.wall, l.otherWalk, l.MySurroundDefense)},
        {l.myBulletThrow, LayerMask::Of(l.otherWalk, l.otherFly, l.Ground, l.wall, l.OtherSurroundDefense)},
        {l.otherBulletThrow, LayerMask::Of(l.myWalk, l.myFly, l.wall, l.Ground, l.MySurroundDefense)},
        {l.MySurroundBullet, LayerMask::Of(l.otherWalk, l.otherFly)},
        {l.OtherSurroundBullet, LayerMask::Of(l.myWalk, l.myFly)},
    };
    sceneObject()->SetLayer(_myLayer = layer);
    // A layer outside the table leaves the mask as it was.
    for (const auto& [bulletLayer, mask] : masks) {
        if (bulletLayer == layer) maskLayers = mask;
    }
}

bool Bullet::OnPlayerSide(Role role) {
    return IsOn(role->sceneObject(), LayerMask::Of(Service<Layers>().myWalk, Service<Layers>().myFly));
}

bool Bullet::OnEnemySide(Role role) {
    return IsOn(role->sceneObject(), LayerMask::Of(Service<Layers>().otherWalk, Service<Layers>().otherFly));
}

bool Bullet::IsMine() const {
    return _myLayer == Service<Layers>().myBullet || _myLayer == Service<Layers>().myBulletThrow;
}

bool Bullet::IsTheirs() const {
    return _myLayer == Service<Layers>().otherBullet || _myLayer == Service<Layers>().otherBulletThrow;
}

bool Bullet::WasHit(Role role) const { return std::ranges::find(hits, role) != hits.end(); }

void Bullet::DetectRayCast(float distance) {
    const Vec3 end = transform->position() + dir * distance;
    std::vector<RaycastHit> met;
    // An arc's `dir` is not of length 1, so the ray is measured between the two points: with a
    // `dir` of length 1.25 and a `distance` of 2, starting at `lastPositon`, it is 2.51 long.
    Physics::RaycastAll(lastPositon, dir, Distance(lastPositon, end) + 0.01f, maskLayers, met);
    if (!owner) return destroyBullet(nullptr);
    if (met.empty()) {
        lastPositon = end;
        return DoColliderEvent(false, end);
    }
    for (const RaycastHit& hit : met) {
        if (!owner) return destroyBullet(nullptr);
        Meet(hit, end);
    }
}

void Bullet::StopAt(Vec3 position) { setPos(lastPositon = position); }

void Bullet::Meet(const RaycastHit& hit, Vec3 end) {
    // Worked out before `HitWall`, which may turn `dir`. It lies short of the surface, so that the
    // next sweep starts in front of it.
    const Vec3 back = hit.point - dir * 0.1f;
    if (const Role role = hit.collider->sceneObject()->GetInParent<RoleControlBase>()) {
        StopAt(end);
        HitRole(role);
    } else if (HitWall(hit)) {
        StopAt(back);
    } else if (HitSurroundDefense(hit)) {
        StopAt(back);
        destroyBullet(owner);
    } else {
        StopAt(end);
    }
}

void Bullet::DoColliderEvent(bool inCollider, Vec3 nextpos) {
    Role touched;
    if (useCollider && owner->isPlayer()) {
        touched = getTarget(ContactPoint(), colliderRadius);
    } else if (const Role player = useCollider ? Service<Data>().playerControl : nullptr) {
        if (SqrMagnitude(ContactPoint() - player->GetPos()) < magnitudeDis) touched = player;
    }

    // A role already struck in this pass lets the projectile move on; a new one is hit from where
    // the projectile stands. Either way `hits` is kept.
    if (touched) return WasHit(touched) ? setPos(nextpos) : HitRole(touched);
    if (inCollider) return;
    // Nothing was met in this frame, which ends the pass: a role struck earlier may be struck
    // again from now on.
    hits.clear();
    setPos(nextpos);
}

// The roster may be destroyed while a battle runs; there is then no enemy to meet.
Role Bullet::getTarget(Vec3 position, float radius) {
    const Handle<MonsterManager> roster = MonsterManager::instance();
    return roster ? roster->GetNeastEnemy(position, radius) : nullptr;
}

void Bullet::HitRole(Role role) {
    if (WasHit(role)) return;
    // Recorded before the sides are compared, so a second collider of the same role in this sweep
    // is passed over.
    hits.push_back(role);

    const bool playerSide = OnPlayerSide(role);
    if (!playerSide && !OnEnemySide(role)) return;
    if (playerSide ? IsMine() : IsTheirs()) {
        // A role of the projectile's own side takes no hit, but a projectile on its way back ends
        // at its owner.
        if (flyingBack && role == owner) destroyBullet(role);
        return;
    }
    role->OnHit(owner, this, skill);
    if (playerSide) {
        hitEffect(!canPiere, role);
    } else {
        GoOnFrom(role);
    }
}

void Bullet::GoOnFrom(Role victim) {
    constexpr float kBounceRange = 5;
    Role next;
    if (catapultTimes > 0) {
        // A bounce is spent even when no enemy is in range; the projectile then goes on only if it
        // pierces.
        --catapultTimes;
        const Handle<MonsterManager> roster = MonsterManager::instance();
        next = roster ? roster->GetNeastEnemy(victim, kBounceRange) : nullptr;
    }
    if (next) {
        Head(next->GetBulletPos() - victim->GetBulletPos());
        // Two roles at the same point give no direction to fly in.
        if (dir == kZero) return destroyBullet(nullptr);
    }
    const bool goesOn = next || canPiere;
    if (goesOn) updatePos(dir / 2.0f);
    hitEffect(!goesOn, victim);
}

bool Bullet::HitWall(const RaycastHit& hit) {
    const Layers& layers = Service<Layers>();
    const bool passesBlocks = (skill && skill->ignoreBlock) || (battleData && battleData->ignoreBlock);
    if (!IsOn(hit.collider->sceneObject(),
              LayerMask::Of(layers.wall, layers.Ground, passesBlocks ? -1 : layers.Block))) {
        return false;
    }
    // Reflections are used up before the return flight. With `reflectNum` 1 and `flyBack` set, the
    // first wall reflects, the second turns the projectile towards its owner and the third ends
    // it.
    if (reflectNum > 0) {
        --reflectNum;
        DoReflect(hit.normal);
    } else {
        DoFlyBack();
    }
    return true;
}

void Bullet::DoReflect(Vec3 normal) {
    // An arc keeps its state in the length of its direction, so this is not normalised.
    dir = Reflect(dir, normal);
    transform->SetForward(dir);
    // The handle is kept aside because the old trail also serves as the template for the new one,
    // which starts at `lastPositon`.
    if (const Handle<SceneObject> old = trailObj) {
        FadeTrail();
        TakeTrail(old, lastPositon);
    }
    hitEffect(false, nullptr);
}

void Bullet::DoFlyBack() {
    const bool turns = flyBack && !flyingBack;
    if (turns) {
        flyingBack = true;
        Head(owner->GetBulletPos() - transform->position());
    }
    hitEffect(!turns, nullptr);
}

bool Bullet::HitSurroundDefense(const RaycastHit& hit) const {
    const int shield = IsTheirs() ? Service<Layers>().MySurroundDefense
                       : IsMine() ? Service<Layers>().OtherSurroundDefense
                                  : -1;
    return IsOn(hit.collider->sceneObject(), LayerMask::Of(shield));
}
