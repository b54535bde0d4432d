/*
 * Turns a skill into projectiles and plays its animation. CreateBullteViaAttackType picks the kind
 * of projectile; FireVolleys repeats the attack and starts a routine per wave, and
 * CreateWaveBullet spawns that wave's fan. Random attacks take their points from randomVecsWaves,
 * which preCaculateWarning must have filled beforehand. The waits run in real time, so the firing
 * routines check after each one whether their battle is over. Skill animations are numbered, so
 * that a newer request outdates the ones before it.
 */
#include "battle/global_manager.h"
#include "battle/projectiles/bullet_kinds.h"
#include "battle/projectiles/bullet_manager.h"
#include "battle/projectiles/script_pool_manager.h"
#include "battle/roles/ani_id.h"
#include "battle/roles/player_control.h"
#include "battle/stage/map_manager.h"
#include "engine/base/log.h"
#include "engine/scene/clock.h"

namespace {

constexpr std::string_view kNoPoints = "随机攻击缺失子弹参数";
constexpr Seconds kAnimationLeadIn = 0.05f;

Wait RealMilliseconds(double milliseconds) { return RealDelay(static_cast<Seconds>(milliseconds / 1000)); }

// Null when nothing orbits yet, in which case the attach methods below do nothing.
SkillRef NewestOrbitSkill(const BattleDataRef& data) {
    const SurroundInfo& orbit = *data->surroundSkills;
    return orbit.Count() > 0 ? orbit.Get(orbit.Count() - 1) : nullptr;
}

}  // namespace

void RoleControlBase::CreateBullteViaAttackType(Role target, BattleDataRef data, Vec3 forward, SkillRef skill) {
    switch (skill->attackType) {
        case eAttackType::Line: return CreateBullet<Bullet>(target, data, forward, skill);
        // A curve starts along the role's own forward and disregards the one passed in.
        case eAttackType::Curve: return CreateBullet<CurveBullet>(target, data, GetForward(), skill);
        case eAttackType::Parabola: return CreateBullet<BulletThrow>(target, data, forward, skill);
        case eAttackType::RandomArea:
            // Reads the target at once, so this case needs one, and a boss as the target gets no
            // throw.
            if (!target->isBoss()) CreateBullet<BulletThrow>(target, data, forward, skill);
            return;
        case eAttackType::RandomBoom: return BombAnyWhere(skill);
        default: return;
    }
}

template <class T>
void RoleControlBase::CreateBullet(Role target, BattleDataRef data, Vec3 forward, SkillRef skill) {
    StartTimedRoutine(this, FireVolleys<T>(target, data ? data : battleData, forward, skill));
}

// The template's body is in this source file, so other files can link only against the kinds
// instantiated here. A new kind needs its own line.
template void RoleControlBase::CreateBullet<Bullet>(Role, BattleDataRef, Vec3, SkillRef);
template void RoleControlBase::CreateBullet<BulletThrow>(Role, BattleDataRef, Vec3, SkillRef);
template void RoleControlBase::CreateBullet<CurveBullet>(Role, BattleDataRef, Vec3, SkillRef);

template <class T>
Routine RoleControlBase::FireVolleys(Role target, BattleDataRef data, Vec3 forward, SkillRef skill) {
    if (!skill) skill = data->curSkill;
    if (!GetSkillObj(skill)) co_return;

    const ThisBattle battle;
    // The skill's and the role's attack times add up: 1 and 2 make three volleys. The count is
    // fixed before the first wait.
    for (int volley = 0, count = skill->attr->attackTimes + data->attackTimes; volley < count; ++volley) {
        if (volley > 0) {
            // The gaps grow with the volley: the second comes 50 ms after the first, the third
            // another 100 ms later, the fourth another 150 ms.
            co_await RealMilliseconds(volley * 50.0);
            if (battle.IsOver()) co_return;
        }
        if (bulletShell && !IsMoving())
            ScriptPoolManager::CreateBulletShell(1, bulletShell, GetBulletShellPos(), GetForward());
        if (skill->attackType == eAttackType::RandomArea) {
            // The volley's number is the key of its stored points, so the volleys here must count
            // as preCaculateWarning did.
            RandomAttack(volley, target, data, forward, skill);
            continue;
        }
        for (const int delay : *skill->attr->bulletWaves) {
            // Each wave waits in a routine of its own, so its delay counts from the start of the
            // volley: delays of 0 and 200 fire 200 ms apart, whatever other waves do.
            if (target) StartTimedRoutine(this, CreateWaveBullet<T>(delay, target, forward, skill));
        }
    }
}

// isCanDeadAttackFlag lets a role fire although it is dead or barred from attacking. It doesn't
// lift the rule that the hero holds fire while moving.
bool RoleControlBase::MayFireWave() const {
    return (isCanDeadAttackFlag || (!hasDead && canAttack())) && !(isPlayer() && IsMoving());
}

template <class T>
Routine RoleControlBase::CreateWaveBullet(int time, Role target, Vec3 forward, SkillRef skill) {
    // The battle is noted before the wait, so the check afterwards compares with the one in which
    // the wave began. A delay of zero fires without giving up the frame.
    if (const ThisBattle battle; time > 0) {
        co_await RealMilliseconds(time);
        if (battle.IsOver()) co_return;
    }
    // Checked after the wait, because the target may have gone and the shooter may have died,
    // moved or been locked meanwhile.
    if (!target || !MayFireWave()) co_return;
    if (isPlayer()) PlayShootGunAudio();
    setMuzzleActive(true);

    const auto fan = skill->attr->bulletWaveDic->At(time)->dic->entries();
    // The direction to a dead target is stale, so the wave goes where the role faces now.
    if (target->hasDead) forward = GetForward();
    for (const auto& [angle, count] : fan) {
        for (int i = 0; i < CheckedBurst(count, "bullets"); ++i) {
            // Bullets of one angle are set 0.5 apart sideways: a single one gets 0, three get
            // -0.4, 0.1 and 0.6.
            const float offset = static_cast<float>(i) * 0.5f - static_cast<float>(count - 1) * 0.2f;
            BulletManager::Create<T>({GetSkillObj(skill), this, skill, forward, static_cast<float>(angle), offset},
                                     target);
        }
    }
}

// Fires one bullet at once, without the volleys, waves and checks of CreateBullet.
void RoleControlBase::CreateLineBullet(Role target, BattleDataRef data, Vec3 forward, SkillRef skill) {
    if (!skill) skill = (data ? data : battleData)->curSkill;
    BulletManager::Create<Bullet>({GetSkillObj(skill), this, skill, forward}, target);
}

void RoleControlBase::AttackRandomTarget(Role target, BattleDataRef data, Vec3 forward, SkillRef skill) {
    if (!target) return Log::Error("随机攻击目标，没有攻击目标");
    if (!skill) skill = (data ? data : battleData)->curSkill;
    BulletManager::Create<RandomTargetBullet>({GetSkillObj(skill), this, skill, forward}, target);
}

void RoleControlBase::RandomAttack(int index, Role /*target*/, BattleDataRef data, Vec3 /*forward*/, SkillRef skill) {
    const ListRef<Vec3>* stored = data->randomVecsWaves->Find(index);
    if (!stored || !*stored) return Log::Error(kNoPoints);
    // Keeps the list alive through its own reference: `stored` points into the dictionary and is
    // no longer valid once the entry is removed.
    const ListRef<Vec3> points = *stored;
    // Each set of points is spent by one volley.
    data->randomVecsWaves->Remove(index);
    for (const Vec3 point : *points) {
        // Every bullet is thrown at its own point, which is why the target and the direction
        // passed in go unused.
        BulletManager::Create<BulletThrow>({GetSkillObj(skill), this, skill, OnGround(point - Muzzle()->position())},
                                           point);
    }
}

void RoleControlBase::BombAnyWhere(SkillRef skill) { StartTimedRoutine(this, DropBombs(std::move(skill))); }

Routine RoleControlBase::DropBombs(SkillRef skill) {
    if (!skill) skill = battleData->curSkill;
    if (!GetSkillObj(skill)) co_return;

    const ThisBattle battle;
    for (int wave = 0, count = skill->attr->attackTimes + battleData->attackTimes; wave < count; ++wave) {
        // The first wave waits for the skill's fireDelay, later ones for their number times the
        // bomb's delay: at 300, the second comes 300 ms after the first and the third another 600
        // ms later. Anything under 1 ms isn't waited for.
        if (const double delay = wave == 0 ? skill->fireDelay : double(wave) * skill->randomBomb->delay; delay >= 1) {
            co_await RealMilliseconds(delay);
            if (battle.IsOver()) co_return;
        }
        const ListRef<Vec3>* points = battleData ? battleData->randomVecsWaves->Find(wave) : nullptr;
        // A wave without an entry ends the attack. preCaculateWarning stores one wave for bombs,
        // so the loop stops there even if the attack times add up to more.
        if (!points) break;
        if (!*points) co_return Log::Error(kNoPoints);
        for (const Vec3 point : **points) BulletManager::CreateRandomBomb(GetSkillObj(skill), this, point, skill);
    }
    if (battleData) battleData->randomVecsWaves->Clear();
}

// Chooses the points of a random attack ahead of time, so that the warning and the attack share
// them. It must run before either. Other attack types leave the stored points untouched.
void RoleControlBase::preCaculateWarning(SkillRef skill) {
    const bool isBomb = skill->attackType == eAttackType::RandomBoom;
    if (!isBomb && skill->attackType != eAttackType::RandomArea) return;
    const int waves = isBomb ? 1 : CheckedBurst(battleData->attackTimes + skill->attr->attackTimes, "volleys");
    const int amount = CheckedBurst(isBomb ? skill->randomBomb->amout : skill->random->amout, "target points");

    battleData->randomVecsWaves->Clear();
    for (int wave = 0; wave < waves; ++wave) {
        const ListRef<Vec3> points = (*battleData->randomVecsWaves)[wave] = MakeList<Vec3>();
        // The hero's place counts toward the amount: with 5 points, one is the hero's and four are
        // random.
        if (battleData->aimingHero) points->Add(Service<Data>().playerControl->GetPos());
        while (points->Count() < amount) points->Add(MapManager::GetRandomPos());
    }
}

void RoleControlBase::attachSurroundBullet(BattleDataRef data) {
    const int layer = isPlayer() ? Service<Layers>().MySurroundBullet : Service<Layers>().OtherSurroundBullet;
    if (const SkillRef skill = NewestOrbitSkill(data)) BulletManager::CreateSurround(skill->effect, this, layer, skill);
}

void RoleControlBase::attachSurroundDefense(BattleDataRef data) {
    const int layer = isPlayer() ? Service<Layers>().MySurroundDefense : Service<Layers>().OtherSurroundDefense;
    if (const SkillRef skill = NewestOrbitSkill(data))
        BulletManager::CreateSurroundDefense(skill->effect, this, layer, skill);
}

void RoleControlBase::attachSurroundLightsaber(BattleDataRef data) {
    const int layer = isPlayer() ? Service<Layers>().MySurroundBullet : Service<Layers>().OtherSurroundBullet;
    if (const SkillRef skill = NewestOrbitSkill(data))
        BulletManager::CreateSurroundLightsaber(skill->effect, this, layer, skill);
}

void RoleControlBase::SetSkillAnimation(int skillId, float aniSpeed) {
    if (!animator) return;
    if (isPlayer()) {
        animator->SetInteger(AniID::skillIndex, skillId);
        // For the hero, 0 just clears the index; another id also plays its state directly, with no
        // routine to end it.
        if (skillId == 0) return;
        animator->SetFloat(AniID::skillSpeed, aniSpeed);
        animator->Play(AnimatorId(fmt::format("skill_{}", skillId)));
        return;
    }

    // A walking enemy drops its skill animation in every frame, so that takes a note and no routine.
    animator->SetInteger(AniID::skillIndex, 0);
    // Settles the requests already due before a new one is added, which keeps the list short.
    CurrentAnimationRequest();
    const double due = Time::RealNow() + kAnimationLeadIn;
    // Requests made in the same frame fall due together, so the last one replaces the others.
    if (!dueAnimationRequests_.empty() && dueAnimationRequests_.back().due == due) dueAnimationRequests_.pop_back();
    dueAnimationRequests_.push_back({due, ++animationRequests_});
    // A request for 0 starts no routine, but its number still outdates a running animation once it
    // is due.
    if (skillId != 0) StartTimedRoutine(this, PlaySkillAnimation(skillId, animationRequests_));
}

// Drops the notes that have come due and returns the number of the latest. The notes are in order
// of time, so the last one dropped is the newest. The tolerance lets a routine that wakes exactly
// on time find its own note due.
int RoleControlBase::CurrentAnimationRequest() {
    std::erase_if(dueAnimationRequests_, [&](const AnimationRequest& request) {
        const bool isDue = request.due <= Time::RealNow() + kTimeTolerance;
        if (isDue) skillindex = request.number;
        return isDue;
    });
    return skillindex;
}

Routine RoleControlBase::PlaySkillAnimation(int skillId, int request) {
    // By then the animator has reached the skill's state, whose clip says how long to go on.
    constexpr int kSettleTime = 300;
    co_await RealDelay(kAnimationLeadIn);
    animator->SetInteger(AniID::skillIndex, skillId);
    co_await RealMilliseconds(kSettleTime);
    // If request 7 is followed by request 8 before this wait is over and 8 is due, 7 ends here and
    // leaves the animator to 8.
    if (CurrentAnimationRequest() != request) co_return;

    const Ref<AnimationClip> clip = animator->currentState().clip;
    // A clip of 0.8 s leaves another 500 ms to wait. Without a clip, or with one of 300 ms or
    // less, the index is reset right away.
    if (const int length = clip ? ToInt(clip->length * 1000) : 0; length > kSettleTime) {
        co_await RealMilliseconds(length - kSettleTime);
    }
    if (CurrentAnimationRequest() == request) animator->SetInteger(AniID::skillIndex, 0);
}
