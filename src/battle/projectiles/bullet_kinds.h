#pragma once

#include "battle/projectiles/bullet.h"

/// Flies an arc to a point on the ground and explodes there. The arc's state is the vertical part of
/// `dir`, which is therefore not of length 1.
class BulletThrow final : public Bullet {
public:
    using Bullet::Init;
    void Init(Role shooter, Role dst, Vec3 forword, SkillRef fired) override;
    /// With no way to go, or no speed, it drops straight down.
    void SetTarget(Vec3 pos) override;
    void Update() override;
    bool isBulletThrow() const override { return true; }

private:
    Vec3 ContactPoint() const override { return transform->position(); }

    /// How fast the vertical part of `dir` falls.
    float yspeed = 90;
};

/// Bends its heading by 45 degrees for each unit that the skill's curve rises.
class CurveBullet final : public Bullet {
public:
    void Update() override;

private:
    float lastValue = 0;
};

/// Its radius test hits only the role that it was fired at, and ends it where that role stood then.
class RandomTargetBullet final : public Bullet {
public:
    using Bullet::Init;
    void Init(Role shooter, Role target, Vec3 forward, SkillRef fired) override;
    bool isBulletThrow() const override { return true; }

private:
    Role getTarget(Vec3 pos, float radius) override;

    Role targetRole;
    Vec3 targetPos;
};

/// A mark that projectile templates may carry.
class RandomTarget final : public Component {};
