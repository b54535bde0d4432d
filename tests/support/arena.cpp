/*
 * Builds a small battle out of JSON templates and Lua rules, and gives tests the means to play it.
 * The constructor supplies the content, loads the rules, then adds scenery, roster and hero, and
 * ends with one step. Enemies and the hero share one animator and one kind of battle data. Hits go
 * through the Lua rules, which write each event as a line into the global `Events`, and
 * `TakeEvents` fetches the lines and empties it.
 */
#include "support/arena.h"

#include "battle/projectiles/script_pool_manager.h"
#include "battle/stage/map_manager.h"
#include "core/event_center.h"
#include "core/hooks.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/text.h"
#include "engine/physics/collider.h"
#include "engine/scene/templates.h"

namespace {

// The floor between the walls, along x and z. The walls stand outside it.
constexpr int kWidth = 20;
constexpr int kDepth = 30;

// `ObjectResData` maps a key to an asset path without folder and extension: "fx_Trail" leads to
// "fx/trail" and so to "assets/fx/trail.json". A new effect needs both entries.
const std::map<std::string, std::string> kContent = {
    {"assets/ObjectResData.json", R"({"kind": "ObjectResData", "cellList": [
        {"key": "fx_Trail", "obj": "fx/trail"}, {"key": "fx_Thunder", "obj": "fx/bolt"},
        {"key": "fx_shizi", "obj": "fx/heal"}, {"key": "WarningArea", "obj": "fx/warning"},
        {"key": "flash", "obj": "fx/flash"}, {"key": "shell", "obj": "fx/shell"}]})"},
    {"assets/fx/trail.json", R"({"name": "trail"})"},
    {"assets/fx/bolt.json", R"({"components": [{"kind": "LineRenderer"}]})"},
    {"assets/fx/heal.json", R"({"name": "heal"})"},
    {"assets/fx/warning.json", R"({"children": [{"name": "disc", "components": [{"kind": "MeshRenderer"}]}]})"},
    {"assets/fx/flash.json", R"({"name": "flash"})"},
    {"assets/fx/shell.json", R"({"name": "shell"})"},
    {"assets/buffRoot.json", R"({"name": "buffRoot"})"},
    {"assets/explodeManager.json", R"({"components": [{"kind": "FractureManager"}]})"},
    {"assets/Blood.json", R"({"kind": "Material", "shader": "Sprite"})"},
    {"assets/role/roleShowArr.json", R"({"children": [{"name": "tip"}]})"},
    {"assets/effect/battle/LineRender.json", R"({"components": [{"kind": "LineRenderer"}]})"},
};

// The camera looks down by 60 degrees at about the origin: 15 back times the tangent of 60 is
// about 26 up.
constexpr const char* kCameraRig = R"({"name": "cameraRoot", "children": [
    {"name": "camera", "tag": "MainCamera", "position": [0, 26, -15], "rotation": [60, 0, 0],
     "components": [{"kind": "Camera", "orthographic": true, "orthographicSize": 18}]}]})";

// `SkillIndex` 1 enters the skill state and 0 leaves it, while `Death` works from any state and
// has no way back. No transition uses the other parameters; they are there for the roles to set.
constexpr const char* kAnimator = R"({"kind": "Animator", "controller": {
    "parameters": {"Moving": false, "MoveSpeed": 1, "SkillIndex": 0, "SkillSpeed": 1, "Hit": "trigger",
                   "Death": false, "Appear": "trigger", "Jump": false, "Disappear": false},
    "anyState": [{"to": "dead", "when": ["Death"]}],
    "states": [{"name": "idle", "clip": {"length": 1}, "transitions": [{"to": "skill_1", "when": ["SkillIndex == 1"]}]},
               {"name": "skill_1", "clip": {"length": 0.5}, "transitions": [{"to": "idle", "when": ["SkillIndex == 0"]}]},
               {"name": "dead", "clip": {"length": 1.4}}]}})";

constexpr const char* kHero = R"({"name": "hero", "layer": "Walk",
    "components": [{"kind": "CharacterController", "center": [0, 1, 0], "radius": 0.5, "height": 2},
                   {"kind": "PlayerControl", "Muzzle": "/body/hand/gun/muzzle"}],
    "children": [{"name": "body", "components": [$ANIMATOR], "children": [
        {"name": "hand", "position": [0, 1.5, 0], "rotation": [-90, -90, 0], "children": [
            {"name": "gun", "children": [{"name": "muzzle", "position": [0.6, 0, 0]}]}]}]}]})";

// Starts inactive so that `AddEnemy` can set the id and the battle data before the enemy comes to
// life. `$KIND`, `$BODY` and `$ANIMATOR` are filled in there too.
constexpr const char* kEnemy = R"({"layer": "OtherWalk", "active": false,
    "components": [{"kind": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.5, "height": 2}, $BODY,
                   {"kind": "$KIND", "Muzzle": "/RotRoot/muzzle"}],
    "children": [{"name": "RotRoot", "components": [$ANIMATOR],
                  "children": [{"name": "muzzle", "position": [0, 1.5, 0.6]}]}]})";
// The body of all kinds but "MoveEnemyControl", which gets a character controller.
constexpr const char* kPushedBody = R"({"kind": "Rigidbody", "useGravity": false, "freezeHeight": true})";
constexpr const char* kSlidingBody =
    R"({"kind": "CharacterController", "center": [0, 1, 0], "radius": 0.5, "height": 2})";

// The rules of the battle. A monster row states only what differs from the defaults, so row 2 is
// type 2 with 1000 hit points and all else as in row 1; an `equipment` column that isn't listed
// reads as 1. `OnHit` notes the hit before the damage and the death, so "hit" comes before "dead"
// in the events. `hasDead` keeps a role from dying twice, an invincible victim loses nothing, and
// healing stops at `maxHp`.
constexpr const char* kScripts = R"lua(
function MonsterRow(id, columns)
    return setmetatable(columns or {}, {__index = {
        id = id, name = "monster" .. id, type = 1, ai = "", skill_id = {}, atk = 0, hp = 100, restore_hp = {0, 0},
        drop = {}, model = "", size = 1, push = 0, blood_color = 0xAA0000}})
end

local equipment = {audio_loadGun = {"load"}, audio_shootGun = {"shoot"}, audio_reloadGun = {"reload"}}
for _, list in ipairs{"add_id", "quality_id", "suit_id", "suit_weight"} do equipment[list] = {} end
Configs = {
    monster = {MonsterRow(1), MonsterRow(2, {type = 2, hp = 1000}), MonsterRow(3, {restore_hp = {10, 101}})},
    weapons = {{id = 1, min_interval = 0, coefficient = 0, back = 0, fatal = 0, moveSpeed = 0, resMuzzle = "flash",
                resBulletSound = {"whiz"}, resShell = "shell"}},
    equipment = {setmetatable(equipment, {__index = function() return 1 end})},
    level_battle = {{level_id = 1, battle_exp = 100}, {level_id = 2, battle_exp = 150}, {level_id = 3, battle_exp = 200}},
}
Const = {GetIsReuseMonsterObj = function() return false end}

Events = {}
local function Note(format, ...) Events[#Events + 1] = format:format(...) end
local function Name(role) return Exists(role) and role.sceneObject.name or "nobody" end

CoreBattleManager = {}
function CoreBattleManager.OnHit(attacker, victim, skill, bullet)
    Note("%s %s>%s", (skill or bullet) and "hit" or "touch", Name(attacker), Name(victim))
    local data = victim.battleData
    local armed = Exists(attacker) and attacker.battleData
    if data and armed and not data.Invincible then data.curHp = data.curHp - armed.attack end
    CoreBattleManager.CheckRoleDie(attacker, victim, skill, bullet)
    if AfterHit then AfterHit(attacker, victim, skill, bullet) end
end
function CoreBattleManager.CheckRoleDie(attacker, victim, skill, bullet)
    if victim.isDie and not victim.hasDead then
        victim:SetDie(true)
        victim:Die(attacker, skill, bullet)
    end
end

LuaSkillManager = {}
function LuaSkillManager.TryTriggerSkill(code, role) Note("trigger %d %s", code, Name(role)) end
function LuaSkillManager.ProcessExcuteSkill(skill) Note("cast %d", skill.id) end
function LuaSkillManager.ResetStandSkills(role) Note("disarm %s", Name(role)) end
function LuaSkillManager.AddHp(caster, effector, value)
    Note("hp %s %d", Name(effector), value)
    effector.battleData.curHp = math.min(effector.battleData.curHp + value, effector.battleData.maxHp)
end

EventCenter.monsterDie:Add(function(id, position, enemy) Note("dead %s", Name(enemy)) end)
EventCenter.PlayerDie:Add(function() Note("dead hero") end)
EventCenter.allmonsterDie:Add(function() Note("cleared") end)
)lua";

// The attributes are complete before the data is made from them. A `fireRate` of 500 gives two
// shots a second. The current skill is also the only main skill, as one shared object.
template <class Data>
Ref<Data> NewBattleData(Role owner, int hp, int attack, SkillRef skill) {
    const auto designed = MakeRef<DataStruct::BattleAttributes>();
    designed->Hp = hp;
    designed->attack = attack;
    designed->fireRate = 500;
    designed->moveSpeed = 2;

    const auto data = MakeRef<Data>(designed);
    data->owner = owner;
    data->mainSkills->Add(data->curSkill = skill);
    return data;
}

}  // namespace

Arena::Arena(TestWorld& world, const std::map<std::string, std::string>& files) : world_(world) {
    std::map<std::string, std::string> content = files;
    // `insert` skips keys that exist already, so a test's own file wins over the arena's.
    content.insert(kContent.begin(), kContent.end());
    world.Supply(content);
    Service<CoreHooks>().loadAudioClip = [](const std::string& name) {
        // 800 samples at 8000 a second make a tenth of a second of silence, under the name that
        // was asked for.
        const auto silence = MakeRef<AudioClip>(std::vector<int16_t>(800), 1, 8000);
        silence->name = name;
        return silence;
    };
    // `NewSkill` puts this template into each skill, so it must exist before `AddHero`.
    bullet_ = world.Template(R"({"name": "bullet"})");

    Instantiate(world.Template(kCameraRig));
    world.AddGameMain();
    // The rules and `Configs` come before any role is made, and the globals for the roles are set
    // as these appear.
    world.Script(kScripts);
    AddScenery();
    roster = SceneObject::New("roster")->Add<MonsterManager>();
    world.lua().globals().Set("roster", roster);
    AddHero();
    GlobalManager::SetInBattle(true);
    world.Step();
}

void Arena::AddScenery() {
    Service<MapManager>().mapSizeX = kWidth;
    Service<MapManager>().mapSizeY = kDepth;
    Service<MapManager>().stageObj = SceneObject::New("stage");
    // One thick and centred at -0.5, so its top is at height 0. The extra 2 carry it under the
    // walls to their outer faces.
    AddBox("Ground", {0, -0.5f, 0}, {kWidth + 2, 1, kDepth + 2});
    for (const float side : {-1.0f, 1.0f}) {
        // The centre is at 21 / 2 = 10.5 and the wall is 1 thick, which puts the inner face at 10.
        // Along z it is 31 / 2 - 0.5 = 15.
        AddBox("Wall", {side * (kWidth + 1) / 2, 2, 0}, {1, 4, kDepth + 2});
        AddBox("Wall", {0, 2, side * (kDepth + 1) / 2}, {kWidth + 2, 4, 1});
    }
}

void Arena::AddHero() {
    hero = Instantiate(world_.Template(ReplaceAll(kHero, "$ANIMATOR", kAnimator)))->Get<PlayerControl>();
    hero->SetPlayerData(NewBattleData<DataStruct::PlayerBattleData>(hero, 100, 10, NewSkill()));
    hero->enableAttack = false;
    hero->Init(false, false);
    // Native code finds the hero through this service and the rules through the global; both hold
    // the same hero.
    Service<Data>().playerControl = hero;
    world_.lua().globals().Set("hero", hero);
}

Enemy Arena::AddEnemy(Vec3 position, const EnemyRecipe& recipe) {
    std::string json = ReplaceAll(ReplaceAll(kEnemy, "$ANIMATOR", kAnimator), "$KIND", recipe.kind);
    json = ReplaceAll(json, "$BODY", recipe.kind == "MoveEnemyControl" ? kSlidingBody : kPushedBody);
    const Handle<SceneObject> object = Instantiate(world_.Template(json), position, {});
    // The counter only grows, so a name isn't used again after its enemy has died. The name is
    // also the script global set below.
    object->name = fmt::format("enemy{}", ++enemies_);

    const Enemy enemy = object->Get<EnemyControl>();
    const SkillRef skill = recipe.skill ? recipe.skill : NewSkill(eAttackType::Line, "OtherBullet");
    enemy->id = recipe.id;
    enemy->battleData = NewBattleData<DataStruct::BattleData>(enemy, recipe.hp, recipe.attack, skill);
    // Only now, with the id and the battle data in place. The roster gets an enemy that is already
    // active.
    object->SetActive(true);
    roster->AddEnemy(enemy);
    world_.lua().globals().Set(object->name, enemy);
    return enemy;
}

Handle<SceneObject> Arena::AddBox(const std::string& layer, Vec3 center, Vec3 size) {
    const Handle<SceneObject> box = SceneObject::New(layer);
    // The name of the object doubles as the layer's name, so it must be one that `LayerNames`
    // knows.
    box->SetLayer(LayerNames::Number(layer));
    box->transform()->SetPosition(center);
    box->Add<BoxCollider>()->SetSize(size);
    return box;
}

SkillRef Arena::NewSkill(eAttackType type, const std::string& layer) {
    const auto skill = MakeRef<Skill>();
    skill->attackType = type;
    skill->effect = bullet_;
    skill->attr->attackTimes = 1;
    skill->attr->bulletSpeed = 10;
    skill->attr->bulletLayer = LayerNames::Number(layer);
    AddWave(skill, 0, 0);
    return skill;
}

void Arena::AddWave(const SkillRef& skill, int delay, int angle, int count) {
    // Refers to the entry itself, so a new wave is stored in the dictionary. Equal delay and angle
    // add up: a fresh skill has one bullet at 0 and 0, and `AddWave(skill, 0, 0, 2)` makes it
    // three.
    Ref<BulletInfo>& wave = (*skill->attr->bulletWaveDic)[delay];
    if (!wave) wave = MakeRef<BulletInfo>();
    (*wave->dic)[angle] += count;
    // Sorted again after each change, so that a wave added with an earlier delay takes its place.
    skill->attr->SortBulletWave();
}

void Arena::ArmHero(SkillRef skill) {
    // Replaces the whole list. Without a skill the hero keeps the straight shot from `AddHero`.
    if (skill) hero->battleData->mainSkills->items = {hero->battleData->curSkill = skill};
    hero->enableAttack = true;
}

void Arena::HoldStick(Vec2 direction, double seconds) {
    // The angle runs counterclockwise from z, within 0 to 360: z gives 0, x gives 360 - 90 = 270,
    // and -x gives 450, which wraps to 90. The direction must not be zero, as it is normalised
    // below.
    const float angle = std::fmod(360 - std::atan2(direction.x, direction.y) * kRadToDeg, 360.0f);
    // Rounded to whole frames, and the stick is reported afresh before each of them.
    for (int frame = RoundToInt(seconds / TestWorld::kFrame); frame > 0; --frame) {
        Service<EventCenter>().moveAction(glm::normalize(direction), angle, 100);
        world_.Step();
    }
}

// Takes no step, so the world moves on only with the next one.
void Arena::ReleaseStick() { Service<EventCenter>().endMove(); }

std::vector<std::string> Arena::TakeEvents() {
    // `Note` looks the global up on each call, so later events go into the new table.
    return world_.Script<std::vector<std::string>>("local events = Events; Events = {}; return events");
}

std::vector<Ref<Bullet>> Arena::Flying() {
    std::vector<Ref<Bullet>> bullets;
    for (const Ref<ScriptPoolBase>& script : Service<ScriptPoolManager>().scriptList->items) {
        // The runner also steps other pooled scripts; the cast gives null for these and they are
        // left out.
        if (const Ref<Bullet> bullet = script.As<Bullet>()) bullets.push_back(bullet);
    }
    return bullets;
}
