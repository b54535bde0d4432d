-- The passing note behind UI.UIManager.ShowFloatMessage.
local FloatView = require("view").Class("FloatView")

function FloatView:Set(message)
    self:SetText("message", message)
    local group = self.sceneObject:Get("FadeGroup")
    if self.fade then self.fade:Kill() end
    group.alpha = 1
    self.fade = group:TweenAlpha(0, 0.4):SetDelay(1.5):SetUnscaled(true)
    self.fade:OnComplete(function() self.sceneObject:Destroy() end)
end
