/*
 * Changes how the base projectile flies. The arc pulls the vertical part of its heading down
 * before it sweeps, the curved shot turns its heading and then takes the ordinary step, and the
 * aimed shot narrows what the radius test finds.
 */
#include "battle/projectiles/bullet_kinds.h"

#include "engine/scene/clock.h"

void BulletThrow::Init(Role shooter, Role dst, Vec3 forword, SkillRef fired) {
    Bullet::Init(shooter, dst, forword, std::move(fired));
    if (dst) SetTarget(dst->GetPos());
    magnitudeDis = Clamp(colliderRadius * 10, 0.0f, 3.0f);
}

void BulletThrow::SetTarget(Vec3 pos) {
    constexpr float grative = 1;
    const Vec3 from = transform->position();
    const float way = Distance(OnGround(from), OnGround(pos));
    const float flightTime = way / Distance(from, OnGround(pos)) * (way / speed);
    // The negated form also catches the NaN that a start on the target itself gives; a speed of 0
    // gives infinity. `speed` is then raised to at least 1, or `Update` would sweep no distance.
    if (!(flightTime > 1e-4f && flightTime < kInfinity)) {
        dir = kZero;
        speed = std::max(speed, 1.0f);
        return;
    }
    yspeed = (flightTime * grative + from.y) / flightTime;
    dir.y = flightTime * yspeed * 0.5f;
}

void BulletThrow::Update() {
    if (collected()) return;
    dir.y -= yspeed * Time::Delta();
    transform->SetForward(dir);
    DetectRayCast(speed * Time::Delta());
    if (!collected() && transform->position().y < 0) hitEffect(true, nullptr);
}

void CurveBullet::Update() {
    if (skill && skill->attackType == eAttackType::Curve && skill->curveAnim) {
        const float value = skill->curveAnim->curve.Evaluate(static_cast<float>(Time::Now() - startTime));
        // What turns the heading is the curve's rise since the last frame: from 0.2 to 0.5 is 13.5
        // degrees.
        Head(AngleAxis((value - std::exchange(lastValue, value)) * 45, kUp) * dir);
    }
    Bullet::Update();
}

void RandomTargetBullet::Init(Role shooter, Role target, Vec3 forward, SkillRef fired) {
    Bullet::Init(shooter, target, forward, std::move(fired));
    targetPos = target->GetPos();
    targetRole = target;
}

Role RandomTargetBullet::getTarget(Vec3 pos, float radius) {
    if (targetRole && SqrMagnitude(targetRole->GetPos() - pos) <= radius * radius) return targetRole;
    if (SqrMagnitude(targetPos - pos) <= radius * radius) destroyBullet(nullptr);
    return nullptr;
}
