-- Keeps living specimens of every bound class, and some destroyed ones.
local Stock = { destroyed = {} }

local kShelfSize = 24
local classes, shelves, known = nil, {}, {}

--- Parameters name a class without its namespace.
local function short(name) return name:find("[<(]") and name or name:match("[^.]*$") end

function Stock.Of(name) return shelves[short(name)] end

--- The class of a specimen, then its base classes.
function Stock.Lineage(specimen)
    local names = { getmetatable(specimen) }
    while classes[names[#names]] and classes[names[#names]].parent do names[#names + 1] = classes[names[#names]].parent end
    return names
end

--- Takes in an object, or those of an array. True for one that is new and among the first of its class.
function Stock.Add(value)
    if type(value) == "table" then
        for _, item in ipairs(value) do Stock.Add(item) end
    end
    if type(value) ~= "userdata" or known[value] then return false end
    known[value] = true
    for _, name in ipairs(Stock.Lineage(value)) do
        local shelf = Stock.Of(name) or {}
        shelves[short(name)] = shelf
        -- The first are part of the battle and stay; the last place is for whatever came last.
        shelf[math.min(#shelf + 1, kShelfSize)] = value
    end
    Stock[#Stock + 1] = value
    return #Stock.Of(getmetatable(value)) < kShelfSize
end

local function sortedKeys(map)
    local keys = {}
    for key in pairs(map) do keys[#keys + 1] = key end
    table.sort(keys)
    return keys
end

--- One component of each kind, on a widget under the battle view or on a plain object.
local function addComponents(view, sprite)
    for _, name in ipairs(sortedKeys(classes)) do
        local kind = classes[name].kind
        if kind and not Stock.Of(name) then
            local object = SceneObject.NewWidget(kind, view.transform)
            if kind:find("Renderer") or kind:find("Collider") and kind ~= "UICollider" then object = SceneObject.New(kind) end
            local ok, component = pcall(object.Add, object, kind)
            if ok then Stock.Add(component) end
        end
    end
    Stock.Of("SpriteRenderer")[1].sprite = sprite
end

local function addBuffs(skills)
    for buffType = 0, 8 do
        local event, buff = SkillEvent.New(), EventBuffModel.New()
        buff.buffType, buff.duration, buff.intervalTime, buff.times, buff.strength = buffType, 600, 100, 3, 1
        buff.effect = skills[1].effect
        event.buffModel, event.eventID, event.type = buff, buffType, buffType
        skills[buffType + 1].excuteEventList:Add(event)
        Stock.Add(event)
        table.insert(Stock.events, event)
    end
end

local function addRoles(skills)
    Stock.roles = { hero, enemy1, enemy2, enemy3, enemy4 }
    Stock.skills = skills
    Stock.events = {}
    Stock.Add { Stock.roles, roster, skills }
    hero.battleData.maxHp, hero.battleData.curHp = 5000, 5000
    hero:SetWeaponType(1)
    hero:SetEquipmentID(1)
    for _, skill in ipairs(skills) do
        skill.random.amout, skill.random.radius, skill.randomBomb.amout, skill.randomBomb.radius = 2, 3, 2, 3
        skill.boomRange, skill.bulletSpeed = 2, 10
        local pattern = SkillEvent.New()
        pattern.type, pattern.bulletAttr = 3, EventBulletModel.New()
        pattern.bulletAttr.bulletNum, pattern.bulletAttr.dirNum, pattern.bulletAttr.bulletWaves = 2, 1, 1
        skill.initEventList:Add(pattern)
        skill.activeInitArea, skill.activeExcuteArea = true, true
        skill.DOT, skill.showLineTime, skill.lineWidth, skill.colliderRadius = 1, 100, 0.1, 0.2
        skill.DOTeffect, skill.hitEffect, skill.warningEffect = skill.effect, skill.effect, skill.effect
        hero.battleData:AddSkill(skill)
    end
    hero.battleData.surroundSkills:Add(skills[eAttackType.Surround + 1])
    for _, attach in ipairs { "attachSurroundBullet", "attachSurroundDefense", "attachSurroundLightsaber" } do
        hero[attach](hero, hero.battleData)
    end
    enemy1:AddAI("chase", true)
    enemy2:AddAI("chase", true)
    addBuffs(skills)
end

local function addPathFinders()
    local stars = AStarManager.Instance
    stars:IniteAStarMapData(6, 6, { 1, 1 }, 1)
    stars.aStarMap, stars.mapSizeX, stars.mapSizeY = stars:SetMapSize(6, 6), 6, 6
    pcall(stars.SetAStarData, stars, enemy1.sceneObject, Vec3(1, 0, 1), {})
    Stock.Add { stars, AStarPoint.New(1, 1, 1), stars:GetAStarData(enemy1.sceneObject), FindPathMgr.Instance }
    FindPathMgr.Instance:SetMapSize(20, 30)
    FindPathMgr.Instance:AddFindPathNode(enemy1.sceneObject, Vec3(0, 0, 5), Vec3(), false)
end

function Stock.Prepare(allClasses, skills, view, records)
    classes = allClasses
    addRoles(skills)
    addPathFinders()
    local cabinet = Res.Manager.LoadTemplate("cabinet")
    local connection = Torvane.NetworkInterfaceTCP.New()
    Stock.Add { records, cabinet, view, cabinet:GetAllInChildren("Transform"), Camera.main, GameMain.instance }
    for _, root in ipairs { cabinet, hero.sceneObject, UI.UIManager.uiRoot.sceneObject } do
        for _, name in ipairs(sortedKeys(classes)) do
            local found = classes[name].kind and root:GetAllInChildren(classes[name].kind, true) or {}
            Stock.Add { found[1], found[2] }
        end
    end
    for _, shape in ipairs { "Circle", "Rect" } do
        Stock.Add(Res.Manager.LoadTemplate("guide/" .. shape .. "Overlay", view):Get(shape .. "GuidanceController"))
    end
    Stock.Of("LineRenderer")[1].positionCount = 4
    local sprite = Res.Manager.Load("dot", "Sprite")
    addComponents(view, sprite)
    Stock.Add { sprite, Res.Manager.Load("levels", "LevelData"), Res.Manager.Load("note", "TextAsset") }
    Stock.Add { cabinet:Add("LuaBehaviour"), cabinet:Add("LuaUpdateBehavior") }
    -- The stored volume outlives a round, and an earlier one may have silenced it.
    AudioManager.soundVolume = 1
    Stock.Add { Stock.Of("Animation")[1]:Clip("open"), AudioManager.PlaySound("shot").clip }
    Stock.Add { connection, Torvane.PacketReceiverTCP.New(connection), Torvane.PacketSenderTCP.New(connection) }
    Stock.Add { Bytes(16), Bytes("\3\0\0\0abc\0\255\255\255\255\255\255\255\127"), Util.UtcToDateTime(0, true) }
    Stock.Add { Bounds(Vec3(), Vec3(1, 1, 1)), Rect(0, 0, 1, 1), Physics.Raycast(Vec3(5, 9, -9), Vec3(0, -1, 0), 20) }
    Stock.Add { Tween.Move(cabinet.transform, Vec3(), 5), roster:Run(Util.DelayCall(function() end, 5)) }
    Stock.Add { ScriptPoolManager.GenLightningScript(), RoleListPoolUtil.FromPool(), Vec4(), Color(1, 1, 1) }
    Stock.Add { DataStruct.BattleData.New(hero.battleData.orgAttr), Util.DelayCall(function() end, 0) }

    local doomed = SceneObject.Instantiate(enemy1.sceneObject)
    local widget = SceneObject.NewWidget("doomed")
    Stock.destroyed = { doomed, doomed.transform, doomed:Get("EnemyControl"), doomed:Get("Rigidbody"), widget.transform, widget:Add("Image") }
    doomed:Destroy()
    widget:Destroy()
end

function Stock.ClassTable(name)
    local found = _G
    for part in name:gmatch("[^.]+") do found = rawget(found, part) end
    return found
end

local function items(container)
    local found = {}
    for _, item in container:Items() do found[#found + 1] = item end
    return found
end

function Stock.AddProjectiles() Stock.Add(items(ScriptPoolManager.scriptList)) end

--- Adds all that can be reached by constructors, getters and containers.
function Stock.Gather(members)
    local function take(ok, value) return ok and Stock.Add(value) end
    local function read(object, name) return object[name] end
    local getters = {}
    for _, member in ipairs(members) do
        if member.role == "get" then
            getters[member.owner] = getters[member.owner] or {}
            table.insert(getters[member.owner], member.name)
        elseif member.role == "static get" then
            take(pcall(read, Stock.ClassTable(member.owner), member.name))
        elseif member.role == "function" and member.name == "New" then
            take(pcall(Stock.ClassTable(member.owner).New))
        end
    end
    local seen, position = {}, 1
    while Stock[position] do
        local specimen = Stock[position]
        local class = getmetatable(specimen)
        seen[class] = (seen[class] or 0) + 1
        if seen[class] < kShelfSize then
            for _, name in ipairs(Stock.Lineage(specimen)) do
                for _, getter in ipairs(getters[name] or {}) do take(pcall(read, specimen, getter)) end
            end
            if class:find("<") then take(pcall(items, specimen)) end
        end
        position = position + 1
    end
end

return Stock
