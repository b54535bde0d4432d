local PauseView = require("view").Class("PauseView")

function PauseView:_Init()
    GlobalManager.pause = true
    self:OnClick("box/leave", function()
        UI.UIManager.ShowConfirmMessageView("Give up?", "Your powers will be lost.", "Give up", BattleManager.Leave, "Stay")
    end)
    self:OnClick("box/resume", function()
        GlobalManager.pause = false
        self:Close()
    end)
    for path, volume in pairs({ ["box/music"] = "bgmVolume", ["box/sound"] = "soundVolume" }) do
        local slider = self:Part(path, "Slider")
        slider.value = AudioManager[volume]
        slider.onValueChanged:Add(function(value) AudioManager[volume] = value end)
    end
end
