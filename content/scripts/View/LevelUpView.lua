local LevelUpView = require("view").Class("LevelUpView")

--- Sets `choice` when the player has picked one of the skills.
function LevelUpView:Set(level, skills)
    AudioManager.PlaySound("audio/levelUp")
    self:SetText("title", "Level " .. level)
    for i = #skills + 1, 3 do self.transform:Find("card" .. i).sceneObject.active = false end
    for i, skill in ipairs(skills) do
        local card = "card" .. i
        self:Part(card .. "/badge/icon", "Image").sprite = skill.icon
        self:SetText(card .. "/name", skill.name)
        self:SetText(card .. "/effect", skill.desc)
        self:OnClick(card, function()
            self.choice = skill
            self:Close()
        end)
    end
end
