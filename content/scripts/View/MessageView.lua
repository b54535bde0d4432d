-- The box behind UI.UIManager.ShowMessageView and its kin.
local MessageView = require("view").Class("MessageView")

function MessageView:SetButton(path, text, action)
    local button = self:Part(path, "Button")
    button.sceneObject.active = text ~= ""
    self:SetText(path .. "/label", text)
    button.onClick = function()
        self:Close()
        if action then action() end
    end
end

function MessageView:Set(title, body, okText, onOk, cancelText, onCancel, icon, iconText)
    self:SetText("title", title)
    self:SetText("body", body)
    local picture = self:Part("icon", "Image")
    picture.sceneObject.active, picture.sprite = icon ~= nil, icon
    self:SetText("icon/label", iconText or "")
    self:SetButton("buttons/ok", okText, onOk)
    self:SetButton("buttons/cancel", cancelText, onCancel)
end
