-- The design tables. The packer encrypts this file.
Configs = {}

-- A table that the program reads needs every column in every row; `blanks` gives those that a row leaves out.
local function rows(list, blanks)
    local byId = {}
    for _, row in ipairs(list) do
        for columns, blank in pairs(blanks or {}) do
            for column in columns:gmatch("%S+") do row[column] = row[column] or blank end
        end
        byId[row.id] = row
    end
    return byId
end

Configs.role = rows({
    { id = 1, attack = 30, hp = 300, crit = 15, crit_damage = 200, move_speed = 5, attack_speed = 560, skill_id = 1 },
})

Configs.weapons = rows({ { id = 1, back = 0.12, resMuzzle = "muzzle" } },
    { ["min_interval coefficient fatal moveSpeed"] = 0, resShell = "", resBulletSound = {} })

Configs.equipment = rows({ { id = 1, name = "Blaster", audio_shootGun = { "audio/shot" } } }, {
    ["holdGunMotion quality need_level attack_speed att_type att_value str_growth tra_growth"] = 0,
    ["next_id group_id get reforge_id reforge"] = 0,
    ["imageRes modelRes des"] = "",
    ["add_id quality_id suit_id suit_weight audio_loadGun audio_reloadGun"] = {},
})

-- A monster uses its attack skills in turn. restore_hp is a heal's size and chance, both in percent.
Configs.monster = rows({
    { id = 1, model = "slime", ai = "slime", hp = 70, atk = 12, blood_color = 0x4F8A3A, skill_id = { 1000001 } },
    { id = 2, model = "bigSlime", ai = "slime", hp = 200, atk = 20, blood_color = 0x4F8A3A, skill_id = { 1000001, 1000002 } },
    { id = 3, model = "beetle", ai = "beetle", hp = 130, atk = 18, blood_color = 0x8F3F58, skill_id = { 1000003 } },
    { id = 4, model = "watcher", ai = "watcher", hp = 100, atk = 18, blood_color = 0x5C45A0, skill_id = { 1000004 } },
    { id = 5, model = "toad", ai = "toad", hp = 130, atk = 12, blood_color = 0x9A7A48, skill_id = { 1000005 } },
    { id = 6, model = "wisp", ai = "wisp", hp = 110, atk = 16, blood_color = 0x5B8FB8, skill_id = { 1000006 } },
    { id = 7, model = "bat", ai = "bat", hp = 90, atk = 12, blood_color = 0x5C45A0, skill_id = { 1000007 } },
    { id = 8, model = "ram", ai = "ram", hp = 260, atk = 24, blood_color = 0x8F3F58, skill_id = { 1000008 } },
    { id = 9, name = "Keeper of the Mark", type = 2, model = "golem", ai = "golem", hp = 4200, atk = 22,
        blood_color = 0x39426E, skill_id = { 1000009, 1000010, 1000011 } },
}, { name = "", ["type size push"] = 1, drop = {}, restore_hp = { 10, 18 } })

Configs.chapter = rows({
    { id = 1, name = "The Sunken Keep", res = "1", stage_id = 101, number = 4,
        unlock_skill = { 101, 102, 103, 104, 105, 106, 107, 108, 111, 112, 113, 114, 115, 116, 117, 118, 121, 122, 123, 124 } },
})

-- type is the time of day; each group is a wave of monster ids; exp is given for each wave.
Configs.stage = rows({
    { id = 101, map = { 1 }, type = 0, HP_coefficient = 100, exp = 100, group_1 = { 1, 1, 1, 1 }, group_2 = { 4, 4, 3, 2 } },
    { id = 102, map = { 2 }, type = 1, HP_coefficient = 130, exp = 140, group_1 = { 5, 5, 4, 3 }, group_2 = { 6, 6, 7, 7 } },
    { id = 103, map = { 3 }, type = 2, HP_coefficient = 170, exp = 220, group_1 = { 8, 8, 2, 4 }, group_2 = { 5, 6, 8, 3, 7 } },
    { id = 104, map = { 4 }, type = 3, HP_coefficient = 100, exp = 0, boss = 1, group_1 = { 9 } },
})

Configs.level_battle = {}
for level = 1, 10 do
    Configs.level_battle[level] = { level_id = level, battle_exp = 60 + 15 * level }
end
