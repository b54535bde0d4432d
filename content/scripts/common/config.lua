-- The design tables. The packer encrypts this file.
Configs = {}

local function rows(key, list)
    local keyed = {}
    for _, row in ipairs(list) do keyed[row[key]] = row end
    return keyed
end

Configs.role = rows("id", {
    { id = 1, attack = 30, hp = 200, crit = 15, crit_damage = 200, move_speed = 5, attack_speed = 560, skill_id = 1 },
})

Configs.weapons = rows("id", { { id = 1, back = 0.12, resMuzzle = "muzzle" } })
Configs.equipment = rows("id", { { id = 1, audio_shootGun = { "audio/shot" } } })

-- The first skills are the attacks, used in turn. restore_hp is a heal's size and chance, both in percent.
local heal = { 10, 18 }
local function monster(id, model, ai, hp, atk, blood, skills)
    return { id = id, name = model, model = model, ai = ai, type = 1, hp = hp, atk = atk, blood_color = blood,
        skill_id = skills, restore_hp = heal }
end
Configs.monster = rows("id", {
    monster(1, "slime", "slime", 70, 10, 0x4F8A3A, { 1000001 }),
    monster(2, "bigSlime", "slime", 200, 16, 0x4F8A3A, { 1000001, 1000002 }),
    monster(3, "beetle", "beetle", 130, 14, 0x8F3F58, { 1000003 }),
    monster(4, "watcher", "watcher", 100, 14, 0x5C45A0, { 1000004 }),
    monster(5, "toad", "toad", 130, 10, 0x9A7A48, { 1000005 }),
    monster(6, "wisp", "wisp", 110, 12, 0x5B8FB8, { 1000006 }),
    monster(7, "bat", "bat", 90, 10, 0x5C45A0, { 1000007 }),
    monster(8, "ram", "ram", 260, 20, 0x8F3F58, { 1000008 }),
    { id = 9, name = "Keeper of the Mark", model = "golem", ai = "golem", type = 2, hp = 3600, atk = 20,
        blood_color = 0x39426E, skill_id = { 1000009, 1000010, 1000011 } },
})

Configs.chapter = rows("id", {
    { id = 1, name = "The Sunken Keep", res = "1", stage_id = 101, number = 4,
        unlock_skill = { 101, 102, 103, 104, 105, 106, 107, 108, 111, 112, 113, 114, 115, 116, 117, 118, 121, 122, 123, 124 } },
})

-- type is the time of day; each group is a wave of monster ids; exp is given for each wave.
Configs.stage = rows("id", {
    { id = 101, map = { 1 }, type = 0, HP_coefficient = 100, exp = 100, group_1 = { 1, 1, 1 }, group_2 = { 4, 4, 3, 2 } },
    { id = 102, map = { 2 }, type = 1, HP_coefficient = 130, exp = 140, group_1 = { 5, 5, 4, 3 }, group_2 = { 6, 6, 7, 7 } },
    { id = 103, map = { 3 }, type = 2, HP_coefficient = 170, exp = 220, group_1 = { 8, 8, 2, 4 }, group_2 = { 5, 6, 8, 3, 7 } },
    { id = 104, map = { 4 }, type = 3, HP_coefficient = 100, exp = 0, boss = 1, group_1 = { 9 } },
})

Configs.level_battle = {}
for level = 1, 10 do
    Configs.level_battle[level] = { level_id = level, battle_exp = 60 + 15 * level }
end
