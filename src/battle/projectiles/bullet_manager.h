#pragma once

#include <optional>

#include "battle/projectiles/bullet.h"

/// Puts projectiles and orbiting weapons into the battle. Each gets a new script and a pooled scene object.
namespace BulletManager {

/// How a projectile leaves the muzzle.
struct Shot {
    Handle<SceneObject> original;
    Role shooter;
    SkillRef skill;
    Vec3 forward;
    /// Degrees of yaw from `forward`, and then how far to the right of that direction it starts.
    float angle = 0;
    float offx = 0;
};

/// Gives `bullet` a hidden pooled copy of the template.
void GiveObject(Bullet& bullet, Handle<SceneObject> original);
Handle<SceneObject> Launch(Ref<Bullet> bullet, const Shot& shot, Role target, std::optional<Vec3> targetPos);

template <class T>
Ref<T> GenOneBullet(Handle<SceneObject> original) {
    auto bullet = MakeRef<T>();
    GiveObject(*bullet, original);
    return bullet;
}

/// The projectile's object. None, with nothing made, when the template, the shooter or the target is missing.
template <class T>
Handle<SceneObject> Create(const Shot& shot, Role target) {
    return shot.original && shot.shooter && target ? Launch(MakeRef<T>(), shot, target, std::nullopt) : nullptr;
}

template <class T>
Handle<SceneObject> Create(const Shot& shot, Vec3 targetPos) {
    return shot.original && shot.shooter ? Launch(MakeRef<T>(), shot, nullptr, targetPos) : nullptr;
}

/// Nothing happens without a template.
void CreateRandomBomb(Handle<SceneObject> original, Role owner, Vec3 targetPos, SkillRef skill);

// Each adds a pair of weapons to the owner's holder of that kind, which is made when it has none.
void CreateSurround(Handle<SceneObject> original, Role owner, int layer, SkillRef skill);
void CreateSurroundDefense(Handle<SceneObject> original, Role owner, int layer, SkillRef skill);
void CreateSurroundLightsaber(Handle<SceneObject> original, Role owner, int layer, SkillRef skill);

}  // namespace BulletManager
