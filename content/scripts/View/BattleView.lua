-- The template's own component keeps the bars, arrows and damage numbers, and its stick moves the hero.
local View = require("view")

local BattleView = View.Class("BattleView")

function BattleView:_Init()
    self:OnClick("pause", function() View.Show("PauseView") end)
    self.showCoins = function() self:SetText("coins/coinCount", tostring(Data.playerControl.battleData.gold)) end
    EventCenter.OnSingleCoinCollect:Add(self.showCoins)
end

function BattleView:_OnDestroy() EventCenter.OnSingleCoinCollect:Remove(self.showCoins) end

function BattleView:SetStage(title) self:SetText("stageName", title) end

function BattleView:SetBossHealth(share) self:Part("bossBlood/Image/Progress", "Image").fillAmount = share end

function BattleView:WarnOfBoss(name, isShown)
    self:SetText("bossBlood/bossName", name)
    self.transform:Find("bossWarning").sceneObject.active = isShown
    EventCenter.OnShowBeforeBossWarning(isShown)
end
