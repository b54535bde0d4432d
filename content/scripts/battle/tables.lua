-- Reads what the battle needs from the design tables and the assets that they name. A mistake is named where it is
-- met, with its table, row and column and what there is instead; the battle then goes on without that entry.
local Tables = {}

local FEW = 8

local told = {}
-- Skill ids by table, and those that are not there, which are not asked for again: the program logs each miss.
local found, missing = {}, {}

--- The first few, with how many more.
function Tables.List(names)
    if #names == 0 then return "none" end
    local shown = {}
    for i = 1, math.min(#names, FEW) do shown[i] = tostring(names[i]) end
    local list = table.concat(shown, ", ")
    return #names > FEW and ("%s and %d more"):format(list, #names - FEW) or list
end

local function keys(rows)
    local list = {}
    for key in pairs(rows) do list[#list + 1] = key end
    -- Numbers first and by value, anything else after them by its text.
    table.sort(list, function(a, b)
        local aNumber, bNumber = type(a) == "number", type(b) == "number"
        if aNumber ~= bNumber then return aNumber end
        if aNumber then return a < b end
        return tostring(a) < tostring(b)
    end)
    return list
end

--- "Configs.stage row 101, column group_2", and the entry of a list when it is given.
function Tables.Place(name, row, column, entry)
    local place = ("Configs.%s row %s, column %s"):format(name, tostring(row), column)
    return entry and ("%s, entry %d"):format(place, entry) or place
end

--- Logs each mistake once, however often it is met.
function Tables.Mistake(place, problem, ...)
    local message = ("%s: %s"):format(place, problem:format(...))
    if told[message] then return end
    told[message] = true
    Log.Error(message)
end

local KINDS = {
    number = { "a number", function(value) return type(value) == "number" end },
    text = { "a string", function(value) return type(value) == "string" end },
    list = { "a list", function(value) return type(value) == "table" end },
    numeral = { "a number or a string of one", function(value) return tonumber(value) ~= nil end },
}

-- The columns that the battle reads, with the kind of each.
local COLUMNS = {
    role = { hp = "number", attack = "number", crit = "number", crit_damage = "number", move_speed = "number",
        attack_speed = "number", skill_id = "number" },
    weapons = { back = "number" },
    chapter = { name = "text", res = "numeral", stage_id = "number", number = "number", unlock_skill = "list" },
    monster = { name = "text", model = "text", ai = "text", hp = "number", atk = "number", skill_id = "list" },
    stage = { map = "list", type = "number", HP_coefficient = "number", exp = "number" },
}

local function describe(value)
    if type(value) == "string" then return ('the string "%s"'):format(value) end
    if type(value) == "table" then return "a table" end
    return ("%s %s"):format(type(value) == "number" and "the number" or "the value", tostring(value))
end

--- Whether a column holds what the battle reads there; names it where it does not, with what is there instead.
local function checkColumn(name, id, row, column, kind, outcome)
    local value = row[column]
    local wanted, fits = KINDS[kind][1], KINDS[kind][2]
    if value ~= nil and fits(value) then return true end
    if value ~= nil then
        Tables.Mistake(Tables.Place(name, id, column), "is %s, where %s belongs; %s", describe(value), wanted, outcome)
        return false
    end
    -- All of them, for one of them may be the column misspelt.
    local others = {}
    for i, key in ipairs(keys(row)) do others[i] = tostring(key) end
    Tables.Mistake(Tables.Place(name, id, column), "is missing, where %s belongs (the row's other columns are %s); %s",
        wanted, #others > 0 and table.concat(others, ", ") or "none", outcome)
    return false
end

--- The row, when it has every column that the battle reads, each of its kind; otherwise every bad column is named
--- and none is returned. `outcome` says what is left out.
function Tables.Row(name, id, outcome)
    local rows = type(Configs[name]) == "table" and Configs[name] or {}
    local row, place = rows[id], ("Configs.%s row %s"):format(name, tostring(id))
    if row == nil then
        Tables.Mistake(place, "is missing; Configs.%s has the rows %s; %s", name, Tables.List(keys(rows)), outcome)
        return nil
    elseif type(row) ~= "table" then
        Tables.Mistake(place, "is %s, where a row belongs; %s", describe(row), outcome)
        return nil
    end
    local fine = true
    for _, column in ipairs(keys(COLUMNS[name])) do
        fine = checkColumn(name, id, row, column, COLUMNS[name][column], outcome) and fine
    end
    return fine and row or nil
end

--- The monster's row, once its columns have been checked; `place` tells where the id was read.
function Tables.Monster(id, place)
    if not Configs.monster[id] then
        Tables.Mistake(place, "there is no monster %s; Configs.monster has the rows %s; it is left out", tostring(id),
            Tables.List(keys(Configs.monster)))
        return nil
    end
    return Tables.Row("monster", id, "the monster is left out")
end

--- The hero's row and the chapter's, and the gun's row that the hero fires; false when the battle cannot begin.
function Tables.Battle(chapter)
    local outcome = "the battle does not begin"
    local fine = Tables.Row("role", 1, outcome) ~= nil
    fine = Tables.Row("weapons", 1, outcome) ~= nil and fine
    return Tables.Row("chapter", chapter.id, outcome) ~= nil and fine
end

--- The template that a monster's `model` names, among those of the chapters' "monsters".
function Tables.MonsterTemplate(id, row)
    local template = Util.GetMonsterObj(row.model)
    if template then return template end
    local names, monsters = {}, Util.GetMonstersByChapter(MapManager.chapter)
    for i = 1, monsters and #monsters or 0 do names[i] = monsters[i].name end
    Tables.Mistake(Tables.Place("monster", id, "model"),
        'no monster template is named "%s"; chapter/chapter%d lists the templates %s; the monster is left out',
        tostring(row.model), MapManager.chapter, Tables.List(names))
end

--- Whether the tree that a monster's `ai` names is there.
function Tables.MonsterTree(id, row)
    local name = "behavior/" .. row.ai
    local index = Res.Manager.assetBundleInfoDict
    -- Built-in resources have no index: a missing tree is then the loader's to name.
    if not Res.Manager.abdown or index[name] then return true end
    local trees = {}
    for asset in index:Items() do trees[#trees + 1] = asset:match("^behavior/([^/]+)$") end
    table.sort(trees)
    Tables.Mistake(Tables.Place("monster", id, "ai"), "there is no tree %s; behavior/ holds %s; the monster is left out",
        name, Tables.List(trees))
    return false
end

--- A copy of a skill record; ids up to 999999 are those of roleskill, larger ones those of monsterskill.
function Tables.Skill(id, place)
    local skill = type(id) == "number" and not missing[id] and SkillManager.GetRoleSkill(id)
    local tableName = type(id) == "number" and id > 999999 and "monsterskill" or "roleskill"
    if skill then
        found[tableName] = found[tableName] or {}
        found[tableName][id] = true
        return skill
    end
    missing[id or false] = true
    Tables.Mistake(place, "%s has no skill %s (of those looked up so far it has %s); it is left out", tableName,
        tostring(id), Tables.List(keys(found[tableName] or {})))
end

--- The stage's row, its level record and its waves of monster ids; none when it cannot be played.
function Tables.Stage(chapter, number)
    local id = chapter.stage_id + number - 1
    if not Configs.stage[id] then
        Tables.Mistake(Tables.Place("chapter", chapter.id, "stage_id"),
            "stage %d of %d would be row %d of Configs.stage, which has the rows %s; the stage is left out", number,
            chapter.number, id, Tables.List(keys(Configs.stage)))
        return nil
    end
    local row = Tables.Row("stage", id, "the stage is left out")
    if not row then return nil end
    local levels = Res.Manager.Load("mapObj/levelData", "dataasset")
    local map = row.map[1]
    local level = map and levels:GetDataByID(map)
    if not level then
        local maps = {}
        for _, known in levels.levels:Items() do maps[#maps + 1] = known.mapID end
        Tables.Mistake(Tables.Place("stage", id, "map"),
            "mapObj/levelData has no level of mapID %s; it has %s; the stage is left out", tostring(map),
            Tables.List(maps))
        return nil
    end
    return { id = id, row = row, level = level, waves = Tables.Waves(id, row, level) }
end

--- Each wave is a column group_1, group_2 and so on, and has the spawn points of the level's wave of that number.
function Tables.Waves(id, row, level)
    local waves, count = {}, level:GetMonsterWaves()
    for wave = 1, math.max(count, 10) do
        local column = "group_" .. wave
        local ids = row[column]
        if wave > count and ids then
            Tables.Mistake(Tables.Place("stage", id, column),
                "map %d has only %d waves in mapObj/levelData (its creatMonsterData); the wave is left out",
                level.mapID, count)
        elseif wave <= count and not ids then
            Tables.Mistake(Tables.Place("stage", id, column),
                "is missing, but map %d has %d waves in mapObj/levelData; wave %d is left out", level.mapID, count,
                wave)
        elseif wave <= count and type(ids) ~= "table" then
            Tables.Mistake(Tables.Place("stage", id, column), "is %s, where a list of monster ids belongs; wave %d is "
                .. "left out", describe(ids), wave)
        elseif wave <= count then
            waves[#waves + 1] = Tables.Spawns(id, column, ids, level.mapID, level:GetMonsterByWave(wave - 1).monsterPos)
        end
    end
    return waves
end

--- The wave's monsters and their spawn points, as many of them as there are points.
function Tables.Spawns(id, column, ids, mapID, places)
    local wave = { column = column, ids = {}, places = {} }
    for i, monster in ipairs(ids) do
        if i > #places then
            local left = #ids == i and ("entry %d is"):format(i) or ("entries %d to %d are"):format(i, #ids)
            Tables.Mistake(Tables.Place("stage", id, column),
                "lists %d monsters, but its wave of map %d has %d spawn points (monsterPos in mapObj/levelData); "
                    .. "%s left out", #ids, mapID, #places, left)
            break
        end
        wave.ids[i], wave.places[i] = monster, places[i]
    end
    return wave
end

return Tables
