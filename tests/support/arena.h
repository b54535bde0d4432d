#pragma once

#include "battle/global_manager.h"
#include "battle/projectiles/bullet.h"
#include "battle/roles/monster_manager.h"
#include "battle/roles/player_control.h"
#include "support/test_world.h"

/// What `Arena::AddEnemy` makes.
struct EnemyRecipe {
    std::string kind = "EnemyControl";
    /// A row of `Configs.monster`: 1 is plain, 2 a boss, and 3 always drops a heal of a tenth.
    int id = 1;
    int hp = 100;
    /// Above 0 its touch hurts too.
    int attack = 0;
    /// Its one main skill; without one it gets a straight shot.
    SkillRef skill = nullptr;
};

/// Sets a world up as a running battle, on content of its own: a floor at height 0 and four walls whose
/// faces are 10 from the origin along x and 15 along z, a camera on its rig, a roster, and the hero at the
/// origin. The hero has 100 hit points and an attack of 10, and holds its fire until `ArmHero`.
///
/// Every role is a capsule of radius 0.5 and height 2, with its muzzle 1.5 up and 0.6 ahead. Its animator
/// has all the roles' parameters. Any sound can be played. `ObjectResData` has "fx_Trail", "fx_Thunder",
/// "fx_shizi", "WarningArea", "flash" and "shell", and the assets "buffRoot", "role/roleShowArr" and
/// "effect/battle/LineRender" exist. `Configs` has `monster`, `weapons[1]`, `equipment[1]` and `level_battle`.
///
/// The rules take the attacker's `attack` off the victim, who dies at 0. Afterwards they call the script
/// global `AfterHit(attacker, victim, skill, bullet)`, if there is one.
class Arena {
public:
    /// `files` add to the arena's content, or replace it, as for `Supply`.
    explicit Arena(TestWorld& world, const std::map<std::string, std::string>& files = {});

    /// In the roster, facing -z, named "enemy1", "enemy2" and so on. It has no tree, and walks at 2.
    Enemy AddEnemy(Vec3 position, const EnemyRecipe& recipe = {});
    /// A solid box on the layer of that name.
    Handle<SceneObject> AddBox(const std::string& layer, Vec3 center, Vec3 size);

    /// One volley of one "bullet" at a speed of 10, on the layer of that name.
    SkillRef NewSkill(eAttackType type = eAttackType::Line, const std::string& layer = "MyBullet");
    /// Adds to the wave at that delay.
    static void AddWave(const SkillRef& skill, int delay, int angle, int count = 1);
    /// Lets the hero fire, twice a second: that skill, or a straight shot.
    void ArmHero(SkillRef skill = nullptr);

    /// Steps the world with the stick held that way, where y is the world's z. It stays held.
    void HoldStick(Vec2 direction, double seconds);
    void ReleaseStick();

    /// What the rules and the event hub have heard since the last call: "hit hero>enemy1", "touch enemy1>hero"
    /// (a hit with neither skill nor projectile), "hp enemy1 -5", "trigger 1 hero", "cast 7", "disarm hero",
    /// "dead enemy1", "dead hero" and "cleared".
    std::vector<std::string> TakeEvents();
    /// The projectiles that the runner steps, oldest first.
    static std::vector<Ref<Bullet>> Flying();

    /// The script globals `hero`, `roster`, `enemy1`, `enemy2` and so on hold the same.
    Handle<PlayerControl> hero;
    Handle<MonsterManager> roster;

private:
    void AddScenery();
    void AddHero();

    TestWorld& world_;
    Handle<SceneObject> bullet_;
    int enemies_ = 0;
};
