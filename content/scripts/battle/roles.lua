-- Makes the hero and the monsters from their rows of the design tables.
local Effects = require("battle/effects")
local Skills = require("battle/skills")
local Tables = require("battle/tables")

local Roles = {}

local function attributes(values)
    local record = DataStruct.BattleAttributes.New()
    record.attackTimes = 1
    for name, value in pairs(values) do record[name] = value end
    return record
end

function Roles.SpawnHero(row)
    local hero = Res.Manager.LoadTemplate("role/hero"):Get("PlayerControl")
    hero.battleData = DataStruct.PlayerBattleData.New(attributes({
        Hp = row.hp, attack = row.attack, crit = row.crit, critDamage = row.crit_damage,
        moveSpeed = row.move_speed, fireRate = row.attack_speed, hitBackDis = Configs.weapons[1].back,
    }))
    hero.battleData.owner = hero
    hero:SetWeaponType(1)
    hero:SetEquipmentID(1)
    Skills.Learn(hero, row.skill_id, Tables.Place("role", row.id, "skill_id"))
    Data.playerControl = hero
    return hero
end

--- A monster's template is switched off, so that the monster has its battle data before it wakes. `place` tells where
--- the id was read. None when the monster's row cannot be used.
function Roles.SpawnMonster(id, position, hpPercent, place)
    local row = Tables.Monster(id, place)
    local template = row and Tables.MonsterTemplate(id, row)
    if not template or not Tables.MonsterTree(id, row) then return nil end
    local object = SceneObject.Instantiate(template, MapManager.stageObj.transform)
    local monster = object:Get("EnemyControl")
    monster.id = id
    monster.battleData = DataStruct.BattleData.New(attributes({
        Hp = math.floor(row.hp * hpPercent / 100), attack = row.atk, aimingHero = true,
    }))
    monster.battleData.owner = monster
    object.transform.position = position
    object.active = true

    for i, skillId in ipairs(row.skill_id) do
        Skills.Learn(monster, skillId, Tables.Place("monster", id, "skill_id", i))
    end
    MonsterManager.instance:AddEnemy(monster)
    monster:AddAI(row.ai, true)
    Effects.Play("fx/arrival", position)
    return monster
end

return Roles
