#pragma once

#include <vector>

#include "battle/projectiles/script_pool_base.h"
#include "core/shared_state.h"

struct RaycastHit;

/// One projectile. Each frame it sweeps a ray over its step and handles what that met, nearest first.
/// It does no damage itself: a hit goes to the victim's `OnHit`, and the scripts' rules may then do
/// anything, collecting this very projectile included.
class Bullet : public ScriptPoolBase {
public:
    void SetSceneObject(Handle<SceneObject> object) override;

    using ScriptPoolBase::Init;
    /// The projectile stands at the muzzle already. `target` may be none.
    virtual void Init(Role shooter, Role target, Vec3 forward, SkillRef fired);
    void Update() override;
    void Clear() override;
    void Prefetch(bool near) const override;

    virtual bool isBulletThrow() const { return false; }
    virtual bool isSurroundBullet() const { return false; }
    /// One of the sounds of that weapon's row.
    virtual void PlaySound(int id);
    /// For the kinds that fly to a point.
    virtual void SetTarget(Vec3 /*position*/) {}
    /// Explodes, if the skill does, and ends the projectile. The explosion spares `role`. Nothing happens
    /// outside a battle or a second time.
    virtual void destroyBullet(Role role);

    int layer() const { return _myLayer; }
    /// Chooses what the sweep meets as well.
    void SetLayer(int layer);
    float AddSpeed() const { return skill ? skill->addBulletSpeed : 0; }

    Vec3 dir;
    /// Bounces left from one enemy on to another.
    int catapultTimes = 0;
    BattleDataRef battleData;
    bool isLine = true;
    /// It also hits what comes within `colliderRadius` in a frame in which its ray meets nothing.
    bool useCollider = false;
    float colliderRadius = 1;
    /// The squared distance within which an enemy's projectile hits the player.
    float magnitudeDis = 1;
    Handle<Transform> transform;

protected:
    static bool OnPlayerSide(Role role);
    static bool OnEnemySide(Role role);

    virtual void HitRole(Role role);
    virtual void setPos(Vec3 position);
    virtual void updatePos(Vec3 offset) { setPos(transform->position() + offset); }
    virtual void DetectRayCast(float distance);
    /// The radius test, and the end of a step whose ray met nothing.
    virtual void DoColliderEvent(bool inCollider, Vec3 nextpos);
    /// Where the radius test looks from.
    virtual Vec3 ContactPoint() const { return OnGround(transform->position()); }
    virtual Role getTarget(Vec3 position, float radius);
    virtual bool HitSurroundDefense(const RaycastHit& hit) const;
    virtual bool HitWall(const RaycastHit& hit);
    virtual void GetBulletTarget() {}

    /// Shows the skill's hit effect, and on request ends the projectile.
    void hitEffect(bool destroy, Role role);
    /// Makes `direction` the direction of flight, and faces it.
    void Head(Vec3 direction);
    void ReleaseTrail();

    int reflectNum = 0;
    float speed = 1;
    /// Seconds; 0 or less is no limit.
    int liveTime = 30;
    double startTime = 0;

private:
    Routine AutoDestroy();
    void Steer();
    void Meet(const RaycastHit& hit, Vec3 end);
    void StopAt(Vec3 position);
    bool WasHit(Role role) const;
    bool IsMine() const;
    bool IsTheirs() const;
    void GoOnFrom(Role victim);
    void DoReflect(Vec3 normal);
    void DoFlyBack();
    void Explode(Role spared);
    void TakeTrail(Handle<SceneObject> original, Vec3 position);
    void FadeTrail();

    bool flyBack = false;
    bool flyingBack = false;
    bool canPiere = false;
    bool enableTracking = false;
    bool ending_ = false;
    float speedScale = 0;
    int _myLayer = 0;
    LayerMask maskLayers = LayerMask::Of(Service<Layers>().otherWalk);
    Vec3 lastPositon;
    Role trackingTarget;
    Handle<SceneObject> trailObj;
    /// The transform of `trailObj`, for `Prefetch`.
    Handle<Transform> trailTransform_;
    Handle<SceneObject> hitEff;
    RoutineHandle coAutoDestroy;
    /// The roles met in this pass, which lasts as long as each frame meets something.
    std::vector<Role> hits;
};
