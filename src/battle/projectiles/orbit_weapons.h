#pragma once

#include <vector>

#include "battle/projectiles/bullet.h"

/// A weapon on a holder's ring. Its holder steps it.
class OrbitWeapon : public Bullet {
public:
    /// Leaves its holder, and destroys its object.
    void Destroy();

    Ref<SurroundParent> parent;
};

/// A blade. It hits a role once each time that role comes within its reach.
class SurroundBullet final : public OrbitWeapon {
public:
    using Bullet::Init;
    void Init(Role shooter, Role target, Vec3 forward, SkillRef fired) override;
    void Update() override { DetectCollider(); }
    bool isSurroundBullet() const override { return true; }
    void PlaySound(int) override {}

private:
    struct Stay {
        Role role;
        bool hit = false;
    };

    void DetectCollider();
    void NoteReach(Role role, bool needsEdge);
    void HitRole(Role role) override;

    /// Hits left; it never wears out from -1.
    int canHitNum = 0;
    /// Compared with the squared distance.
    float colliderDistance = 1;
    std::vector<Stay> colliderHits;
};

/// A shield. It acts only through its layer, at which the other side's projectiles end.
class SurroundDefense final : public OrbitWeapon {
public:
    using Bullet::Init;
    void Init(Role shooter, Role target, Vec3 forward, SkillRef fired) override;
    void Update() override {}
};

/// A ring of blades that follows its owner and turns about it. It and its weapons hold each other
/// until it is destroyed, which the battle script runner sees to.
class SurroundParent : public Counted {
public:
    explicit SurroundParent(float distance) : dis(distance) {}

    /// The two come to lie opposite each other. `child2` may be none.
    void AddChildren(Ref<OrbitWeapon> child1, Ref<OrbitWeapon> child2);
    /// The others keep their places.
    void RemoveChildren(Ref<OrbitWeapon> child);
    const std::vector<Ref<OrbitWeapon>>& weapons() const { return childs->items; }

    void Update();
    void Destroy();
    bool IsDestroy() const { return !sceneObject || sceneObject->doomed(); }

    Role owner;
    Handle<SceneObject> sceneObject;

protected:
    virtual void UpdateAngle();
    /// Spreads the weapons round the ring in steps of whole degrees, one way or the other.
    void Spread(int direction);
    /// The level direction from the holder to a weapon.
    Vec3 Outward(const OrbitWeapon& weapon) const;

    float height = 1.5f;
    /// Degrees a second.
    float speed = 180;
    float dis;

private:
    ListRef<Ref<OrbitWeapon>> childs = MakeList<Ref<OrbitWeapon>>();
};

/// Its shields face outward.
class SurroundDefenseParent final : public SurroundParent {
public:
    SurroundDefenseParent();

private:
    void UpdateAngle() override;
};

/// Its blades point their right-hand edges outward.
class SurroundLightsaberParent final : public SurroundParent {
public:
    SurroundLightsaberParent();

private:
    void UpdateAngle() override;
};
