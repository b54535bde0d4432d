-- What the views have in common. A view is the template View/<name> and the global class table of that name.
local View = {}
View.__index = View

function View.Class(name)
    local class = setmetatable({ name = name }, View)
    class.__index = class
    function class.new() return setmetatable({}, class) end
    _G[name] = class
    return class
end

--- A view either replaces all others, or lies over them on a dark mask. Gives its table.
function View.Show(name, alone)
    return UI.UIManager.GetViewLua(UI.UIManager.Show(name, alone or false, not alone))
end

function View.Get(name) return UI.UIManager.GetViewLua(name) end

function View:Close() UI.UIManager.Clear(self.name) end

--- The component of that kind on the descendant at `path`.
function View:Part(path, kind) return self.transform:Find(path):Get(kind) end

function View:SetText(path, text) self:Part(path, "Text").text = text end

function View:OnClick(path, action)
    self:Part(path, "Button").onClick:Add(function()
        AudioManager.PlaySound("audio/click")
        action()
    end)
end

return View
