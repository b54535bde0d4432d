local ResultView = require("view").Class("ResultView")

function ResultView:Set(won, data)
    self:SetText("box/title", won and "<color=#FFB83D>Victory</color>" or "<color=#FF5A5F>Defeat</color>")
    self:SetText("box/figures", ("%d\n%d\n%d"):format(data.curLevel, data.monsterKillCount, data.gold))
    self:OnClick("box/home", BattleManager.Leave)
end
