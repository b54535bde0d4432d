#pragma once

#include "battle/projectiles/bullet.h"

// These two stay where they are, and routines of their own drive them, in scaled time.

/// Strikes everything of the other side within its radius, after the skill's damage time. Its times
/// count in whole seconds.
class RandomBomb final : public Bullet {
public:
    using Bullet::Init;
    void Init(Role shooter, Vec3 point, SkillRef fired);
    void Clear() override;
    /// Waits for the skill's effect time, and clears the bomb.
    Routine ClearBomb();

private:
    Routine Bomb();
    void Strike();

    Vec3 pos;
    RoutineHandle bombing_;
    RoutineHandle clearing_;
};

/// The area that an explosion leaves. Once a second it hurts the player, whoever its owner is.
class DOTBullet final : public Bullet {
public:
    using Bullet::Init;
    void Init(Role shooter, SkillRef fired, Vec3 pos);
    void Clear() override;
    /// Hurts until the area's time is over, its owner is gone or the battle stops; then clears it.
    Routine Burn();

private:
    static constexpr Seconds interval = 1;

    bool IsOver() const;

    double lastHit_ = -kInfinity;
    RoutineHandle cor;
};
