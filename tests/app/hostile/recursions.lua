-- Ways to recurse without end, or through something that is cyclic or very deep. Each may raise an error.
local kVeryDeep = 100000

--- Calls `action` with the script's stack all but full, and then with a little more room each time.
local function withFullStack(action)
    local left = 60
    local function descend()
        pcall(descend)
        left = left - 1
        if left > 0 then pcall(action) end
    end
    descend()
end

local function reachScriptsAgain() hero:OnHit(enemy1) EventCenter.monsterDie(1, Vec3(), enemy1) end

return {
    function()
        EventCenter.npcTalk = function() EventCenter.npcTalk() end
        EventCenter.npcTalk()
    end,
    function()
        EventCenter.npcTalk = function() coroutine.wrap(function() EventCenter.npcTalk() end)() end
        EventCenter.npcTalk()
    end,
    function()
        AfterHit = function(attacker, victim) victim:OnHit(attacker) end
        pcall(enemy1.OnHit, enemy1, hero)
        AfterHit = nil
    end,
    function()
        local toggle = SceneObject.NewWidget("toggle"):Add("Toggle")
        toggle.onValueChanged:Add(function(isOn) toggle.isOn = not isOn end)
        toggle.isOn = not toggle.isOn
    end,
    function()
        Res.Manager.ResLoadAction = function() Res.Manager.LoadTemplate("cabinet", nil, false) end
        pcall(Res.Manager.ResLoadAction, "")
        Res.Manager.ResLoadAction = nil
    end,
    function()
        local object = SceneObject.New("blinker")
        local function blink() object.active = not object.active end
        object:Add("LuaBehaviour"):SetLuaTable { OnEnable = blink, OnDisable = blink }
        blink()
    end,
    function()
        local function again() roster:Run(Util.DelayCall(again, 0)) end
        again()
    end,
    function()
        local function again() Sequence.New():AppendCallback(again):OnComplete(function() end) end
        again()
    end,
    function()
        local root = SceneObject.New("root").transform
        root:SetParent(SceneObject.New("child", root).transform)
    end,
    function()
        local parent
        for _ = 1, kVeryDeep do parent = SceneObject.New("link", parent).transform end
    end,
    function()
        local child = SceneObject.New("link").transform
        for _ = 1, kVeryDeep do
            local parent = SceneObject.New("link").transform
            child:SetParent(parent)
            child = parent
        end
    end,
    function()
        local first, second = Sequence.New():AppendInterval(1), Sequence.New():AppendInterval(1)
        pcall(first.Append, first, first)
        first:Append(second)
        second:Append(first)
    end,
    function()
        local inner = Sequence.New():AppendInterval(1)
        for _ = 1, kVeryDeep do inner = Sequence.New():Append(inner) end
    end,
    function()
        local outer = Sequence.New():AppendInterval(1)
        for _ = 1, kVeryDeep do
            local inner = Sequence.New():AppendInterval(1)
            outer:Append(inner)
            outer = inner
        end
    end,
    function()
        local callback = Torvane.NetworkInterfaceBase.ConnectCallback(print)
        for _ = 1, kVeryDeep do callback = Torvane.NetworkInterfaceBase.ConnectCallback(callback) end
    end,
    function()
        local ring = {}
        ring[1] = ring
        pcall(require("cjson").encode, ring)
        roster.enemys = ring
    end,
    function()
        local function expand(text) return (text:gsub("(%w+)", expand)) end
        expand("$name")
    end,
    function()
        local lpeg = require("lpeg")
        local nested
        nested = lpeg.Cmt(lpeg.P(1), function(s, i) return nested:match(s) and i end)
        nested:match("ab")
    end,
    function()
        local function again() return coroutine.resume(coroutine.create(again)) end
        again()
    end,
    function() withFullStack(reachScriptsAgain) end,
    function() withFullStack(function() coroutine.wrap(reachScriptsAgain)() end) end,
}
