-- Calls the bound members with sound, absurd and ill-typed arguments. Each `yield` lets a frame pass.
local Stock, members, seed = ...
local Walk = {}

local huge, nan = math.huge, 0 / 0
local tracing = os.getenv("VORTMARK_TEST_LOG")

-- Arguments.

local state = (seed * 7919 + 12345) % 2147483647
local function random(count)
    state = state * 48271 % 2147483647
    return state % count + 1
end
local function any(list) return list[random(#list)] end

local inf = Vec3(huge, huge, -huge)
-- No text here may name a folder that exists, such as "/" or "..".
local plain = {
    boolean = { sound = { true, false }, absurd = { true, false } },
    integer = { sound = { 0, 1, 1, 2, 3, 7, 20 }, absurd = { 0, -1, 31, 32, 200, 50000, 1e9, 2 ^ 31 - 1, -2 ^ 31 } },
    int64 = { sound = { 0, 1, 4, 8 }, absurd = { -1, 2 ^ 31, 2 ^ 40, 0x7fffffffffffffffLL, -2 ^ 63 } },
    number = { sound = { 0.1, 0.5, 1, 2, 30 }, absurd = { 0, -1, 1e-30, 1e6, 3e9, 3e38, -3e38, huge, -huge, nan } },
    string = {
        sound = { "hero", "cabinet", "door", "open", "dot", "chase", "flash", "damage", "fx/trail", "BattleView", "Image", "Text",
            "Sprite", "BoxCollider", "Rigidbody", "ParticleSystem", "EnemyControl", "Moving", "idle", "_Color", "#ff0000", "Default", "a" },
        absurd = { "", " ", "\0", "a\0b", "\255\254\192", "\240\159", "%s%n%{}{0", "a//b/", "#", "-1", "汉字😀", ("x "):rep(5000),
            "<size=99999999><b><color=#>a</b", ("<b>"):rep(2000) .. "a", "[0#99999999999]<a href=>" },
    },
    Vec2 = {
        sound = { Vec2(0.5, 0.5), Vec2(1, 0), Vec2(100, 200) },
        absurd = { Vec2(), Vec2(-1, -1), Vec2(1e-30, 1e-30), Vec2(1e9, 1e9), Vec2(3e38, -3e38), Vec2(huge, -huge), Vec2(huge, 1) * 0 },
    },
    Vec3 = {
        sound = { Vec3(1, 1, 1), Vec3(0, 0, 5), Vec3(-3, 1, 2), Vec3(0, -1, 0) },
        absurd = { Vec3(), Vec3(1e-30, 0, 1e-30), Vec3(1e6, 0, 1e6), Vec3(-1e12, 1e12, 1), Vec3(3e38, 3e38, -3e38), inf, inf * 0 },
    },
    Vec4 = { sound = { Vec4(1, 2, 3, 4) }, absurd = { Vec4(huge, -huge, 0, 3e38), Vec4(huge, huge, huge, huge) * 0 } },
    Color = { sound = { Color(1, 0.5, 0) }, absurd = { Color(-1, 1e9, huge, -huge), Color(huge, huge, huge, huge) * 0 } },
    Quat = {
        sound = { Quat(), Quat.Euler(10, 90, 0) },
        absurd = { Quat(0, 0, 0, 0), Quat(3e38, 3e38, 0, 1), Quat(huge, 0, 0, 1), Quat(huge, 0, 0, 1) * Quat(0, 0, 0, 0) },
    },
}
local enumeration = { sound = { 0, 1, 2 }, absurd = { -1, 3, 5, 8, 9, 11, 13, 32, 35, 2 ^ 31 - 1 } }
local aliases = {
    ["SceneObject or Component"] = { "SceneObject", "Component", "RectTransform" },
    ["Bytes or string"] = { "Bytes", "string" },
    ["string or integer"] = { "string", "integer" },
    ["object, string or number"] = { "SceneObject", "string", "number" },
    any = { "SceneObject", "string", "number", "table" },
    Tracked = { "SceneObject", "Component" },
}

local loop = {}
loop[1], loop.self = loop, loop
local illTyped = { false, nan, huge, -1, "", "a", {}, loop, print, 1LL, io.stdout, coroutine.create(print), Vec3(), Stock.destroyed[1], Stock.destroyed[3] }

local attempt, callAtRandom
--- How many more times callbacks may act before the next call or frame: a script can always loop by itself.
local fuel = 0
local function fuelled(cost, action)
    return function()
        fuel = fuel - cost
        if fuel > 0 then action() end
    end
end

local function callback(absurd, call)
    if not absurd then return function() end end
    return any {
        function() error("refused") end,
        fuelled(1, function() call.again() end),
        fuelled(30, function() callAtRandom() end),
        fuelled(30, function() callAtRandom(call[1]) end),
    }
end

--- The specimen of each class that was called last: what was just spoilt should be used.
local recent = {}

local function specimen(name)
    -- A sequence takes no more steps once it has begun.
    if name == "Sequence" and random(4) == 1 then recent[Stock.Of(name)] = Sequence.New() end
    if name == "Tween" and random(4) == 1 then
        local duration = any(random(3) == 1 and plain.number.absurd or plain.number.sound)
        local ok, tween = pcall(TweenUtil.DoMoveFloat, random(3) - 2, random(3) - 1, 0, 1, duration, 0, Ease.Linear, function() end)
        if ok then recent[Stock.Of(name)] = tween end
    end
    local shelf = Stock.Of(name)
    if not shelf then return nil end
    local choice = random(2) == 1 and recent[shelf] or any(shelf)
    return Exists(choice) and choice or any(shelf)
end

local function argument(type, absurd, call)
    type = type:gsub("%?$", "")
    if aliases[type] then type = any(aliases[type]) end
    local values = plain[type] or not Stock.Of(type) and (type == "PackType" or rawget(_G, type)) and enumeration
    if values and type ~= "table" then
        local value = any(absurd and values.absurd or values.sound)
        -- A copy, since a setter may change it.
        if _G.type(value) == "userdata" and type ~= "Quat" then return value * 1 end
        return value
    end
    if type:find("^function") then return callback(absurd, call) end
    if type == "table" then
        local method = callback(absurd, call)
        return setmetatable({}, { __index = function() return method end })
    end
    local item = type:match("^{(.*)}$") or random(2) == 1 and type:match("^List<(.*)>$")
    if item then
        local array = {}
        for i = 1, random(5) - 1 do array[i] = argument(item, absurd and random(2) == 1, call) end
        return array
    end
    if absurd and random(2) == 1 then return random(2) == 1 and any(Stock.destroyed) or nil end
    return specimen(type)
end

-- Calls.

local function takesObject(member)
    return member.role == "method" or member.role == "get" or member.role == "set" or
        member.role == "operator" and not plain[member.owner]
end

local function invoke(member, ...)
    local role, name = member.role, member.name
    local object, value = ...
    if role == "get" then return object[name] end
    if role == "set" then object[name] = value return end
    if role == "operator" then return debug.getmetatable(Stock.Of(member.owner)[1])[name](...) end
    local class = member.owner:find("[<(]") and Stock.Of(member.owner)[1] or Stock.ClassTable(member.owner)
    if role == "static get" then return class[name] end
    if role == "static set" then class[name] = ... return end
    return class[name](...)
end

local function trace(member, call)
    local texts = {}
    for i = 1, #member.parameters do
        local value = call[i]
        texts[i] = type(value) == "string" and ("%q"):format(value:sub(1, 30)) or select(2, pcall(tostring, value))
    end
    io.stderr:write(("call %s %s.%s(%s)\n"):format(member.role, member.owner, member.name, table.concat(texts, ", ")))
end

function attempt(member, call)
    -- Some members refuse even a nil beyond their last argument.
    local count = table.maxn(call)
    function call.again() return invoke(member, unpack(call, 1, count)) end
    if tracing then trace(member, call) end
    local ok, result = pcall(call.again)
    if not ok then return false end
    member.returned = true
    Stock.Add(result)
    if getmetatable(result) == "Routine" then pcall(Component.Run, specimen("Component"), result) end
    return true
end

--- Well-typed arguments, of which one in `odds` is absurd.
local function arguments(member, odds, object)
    local call = {}
    for i, type in ipairs(member.parameters) do
        if i == 1 and takesObject(member) then
            call[1] = object or specimen(member.owner)
        else
            call[i] = argument(type, random(odds) == 1, call)
        end
    end
    if takesObject(member) and call[1] then
        for _, name in ipairs(Stock.Lineage(call[1])) do recent[Stock.Of(name)] = call[1] end
    end
    return call
end

local actions, actionsByClass = {}, {}
for _, member in ipairs(members) do
    if not member.role:find("get") then
        actions[#actions + 1] = member
        actionsByClass[member.owner] = actionsByClass[member.owner] or {}
        -- Mostly methods, and none that would end the object before it has shown its faults.
        local isWanted = member.role == "set" and random(4) == 1 or member.role ~= "set" and member.name ~= "Destroy"
        if isWanted then table.insert(actionsByClass[member.owner], member) end
    end
end

--- One member of that object's class, or of any.
function callAtRandom(object)
    local isSpecimen = type(object) == "userdata" and Stock.Of(getmetatable(object))
    local choice = isSpecimen and actionsByClass[any(Stock.Lineage(object))]
    if not choice or #choice == 0 then choice, object = actions, nil end
    local member = any(choice)
    attempt(member, arguments(member, 4, object))
end

--- Keeps the battle going with whatever has been spoilt, and lets a frame pass.
local function play()
    fuel = 150
    local role, target, skill, event = any(Stock.roles), any(Stock.roles), specimen("Skill"), specimen("SkillEvent")
    local move = any {
        function() role:CreateBullteViaAttackType(target, role.battleData, target:GetPos(), skill) end,
        function() role:Attack(role == hero and target or skill, skill) end,
        function() role:AttachEventBuff(target, skill, event, 1) end,
        function() role:ApplyDamage(target, skill, event, nil, 1) end,
        function() FloatDamage.instance:Show("damage", role, target, "12") end,
        function() EventCenter.moveAction(Vec2(1, 0), 270, 100) end,
        function() EventCenter.endMove() end,
    }
    if tracing then io.stderr:write(("call play %s %s %d\n"):format(role, skill, debug.getinfo(move).linedefined)) end
    pcall(move)
    coroutine.yield(true)
end

local function callIllTyped(member)
    attempt(member, {})
    for position = 1, #member.parameters do
        for _, value in ipairs(illTyped) do
            local call = arguments(member, 1000)
            call[position] = value
            -- A field of something else is not this member.
            local isField = position == 1 and (member.role == "get" or member.role == "set")
            if not isField or not Exists(value) then attempt(member, call) end
        end
    end
end

--- Each absurd number, text and vector in each place, and then what the object makes of it.
local function callAbsurdly(member)
    for position, type in ipairs(member.parameters) do
        local values = plain[type:gsub("%?$", "")]
        for _, value in ipairs(values and (position > 1 or not takesObject(member)) and values.absurd or {}) do
            -- A refusal may be the fault of another argument.
            local call
            for _ = 1, 4 do
                call, fuel = arguments(member, 1000), 150
                call[position] = value
                if attempt(member, call) then break end
            end
            if takesObject(member) and not plain[member.owner] and random(3) == 1 then callAtRandom(call[1]) end
            if random(3) == 1 then play() end
        end
    end
end

--- Every kind of attack and every buff at once.
local function volley()
    local enemy = Stock.roles[1 + random(#Stock.roles - 1)]
    local attacker, victim = unpack(any { { hero, enemy }, { enemy, hero } })
    for i, skill in ipairs(Stock.skills) do
        pcall(function() attacker.battleData.randomVecsWaves[0] = { Vec3(1, 0, 1) } end)
        pcall(function() attacker:BulletLineShow(random(2) == 1, attacker.battleData, victim.transform, skill) end)
        pcall(function() attacker:CreateBullteViaAttackType(victim, attacker.battleData, victim:GetPos(), skill) end)
        pcall(function() victim:AttachEventBuff(attacker, skill, Stock.events[i], 1) end)
    end
    for _, attach in ipairs { "attachSurroundBullet", "attachSurroundDefense", "attachSurroundLightsaber" } do
        pcall(function() hero[attach](hero, hero.battleData) end)
    end
    pcall(hero.Attack, hero, enemy, any(Stock.skills))
    pcall(enemy.Attack, enemy, any(Stock.skills))
    pcall(Stock.AddProjectiles)
    for _ = 1, 4 do play() end
    pcall(ScriptPoolManager.Clear)
end

local extremes = {
    integer = { 2 ^ 31 - 1, -2 ^ 31, 0 },
    number = { huge, 3e38, -huge, 1e-30, 0 },
    boolean = { true, false },
    Vec3 = { inf, inf * 0, Vec3(1e30, 1e30, 1e30) },
}

local function extremesOf(member)
    return member.role == "set" and not plain[member.owner] and Stock.Of(member.owner) and extremes[member.parameters[2]]
end

--- Gives those fields of all specimens an extreme value while the battle rages, and puts the old ones back.
local function spoil(fields, choose)
    local undo = {}
    for _, field in ipairs(fields) do
        local value = choose(extremesOf(field))
        if tracing then io.stderr:write(("spoil %s.%s = %s\n"):format(field.owner, field.name, value)) end
        for _, object in ipairs(Stock.Of(field.owner)) do
            local ok, before = pcall(invoke, { role = "get", name = field.name }, object)
            if ok then undo[#undo + 1] = { field, object, before } end
            pcall(invoke, field, object, value)
        end
    end
    volley()
    for i = #undo, 1, -1 do pcall(invoke, unpack(undo[i])) end
end

local function spoilAlone(member)
    for _, value in ipairs(extremesOf(member) or {}) do spoil({ member }, function() return value end) end
end

--- Sums and products overflow only when several fields are extreme at once.
local function spoilMany(odds, choose)
    local fields = {}
    for _, member in ipairs(members) do
        if extremesOf(member) and member.name ~= "active" and member.name ~= "enabled" and random(odds) == 1 then
            fields[#fields + 1] = member
        end
    end
    spoil(fields, choose)
end

local function examine(member)
    local item = member.owner:match("^List<(.*)>$")
    for _, list in ipairs(item and Stock.Of(member.owner) or {}) do pcall(list.Add, list, argument(item)) end
    for _ = 1, 3 do attempt(member, arguments(member, 1000)) end
    callIllTyped(member)
    if member.role:find("get") then return end
    callAbsurdly(member)
    for _ = 1, 2 * #member.parameters do
        fuel = 150
        attempt(member, arguments(member, 2))
    end
    play()
end

local examined = {}

--- Gives a function that goes on to the next frame, and is false at the end. The rounds share all members among them.
function Walk.Start(round, rounds)
    for i = round + 1, #members, rounds do table.insert(examined, random(#examined + 1), members[i]) end
    return coroutine.wrap(function()
        AfterHit = fuelled(50, function() callAtRandom(specimen("RoleControlBase")) end)
        for _, member in ipairs(examined) do spoilAlone(member) end
        spoilMany(8, any)
        spoilMany(3, function(values) return values[1] end)
        spoilMany(3, any)
        for _, member in ipairs(examined) do examine(member) end
        volley()
        for _ = 1, 40 do
            for _ = 1, 10 do callAtRandom() end
            play()
        end
        return false
    end)
end

function Walk.ShareThatReturned()
    local count = 0
    for _, member in ipairs(examined) do
        if member.returned then count = count + 1 elseif tracing then io.stderr:write(("never returned: %s.%s\n"):format(member.owner, member.name)) end
    end
    return count / #examined
end

function Walk.ClassesWithoutSpecimen()
    local names, listed = {}, {}
    for _, member in ipairs(members) do
        if takesObject(member) and not Stock.Of(member.owner) and not listed[member.owner] then
            names[#names + 1], listed[member.owner] = member.owner, true
        end
    end
    return names
end

return Walk
