-- Monsters drop coins, which fly to the hero after the wave and fill the experience bar.
local Flow = require("flow")

local Coins = {}

local lying, batch = {}, 0

local function scatter() return Util.GetRandomFloat(-0.9, 0.9) end

EventCenter.monsterDie:Add(function(_, position)
    for _ = 1, 3 do
        local coin = Res.Manager.LoadTemplate("effect/battle/coin", MapManager.stageObj).transform
        coin.position = position
        Tween.Move(coin, position + Vec3(scatter(), 0, scatter()), 0.4)
        lying[#lying + 1] = coin
    end
end)

local function fly(coin, hero, delay)
    Tween.Move(coin, hero:GetPos() + Vec3(0, 0.6, 0), 0.35):SetEase(Ease.InQuad):SetDelay(delay):OnComplete(function()
        coin.sceneObject:Destroy()
        hero.battleData.gold = hero.battleData.gold + 1
        AudioManager.PlaySound("audio/coin")
        EventCenter.OnSingleCoinCollect(batch)
    end)
end

--- Returns when the bar has come to rest.
function Coins.Collect(hero, experience)
    Flow.Await(EventCenter.OnAllPlayerExpBarAnimaComplete, function()
        batch = batch + 1
        hero.battleData:AddExp(experience, false)
        EventCenter.OnBeforeCoinCollect(#lying, batch)
        for i, coin in ipairs(lying) do fly(coin, hero, i * 0.03) end
        Coins.Forget()
    end)
end

function Coins.Forget() lying = {} end

return Coins
