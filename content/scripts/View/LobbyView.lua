local View = require("view")

local LobbyView = View.Class("LobbyView")

function LobbyView:_Init()
    local chapter = Configs.chapter[1]
    self.scenery = Res.Manager.LoadTemplate("map/lobby")
    GameMain.mainCamera.transform.parent.position = Vec3(0, 0, 0)
    self:SetText("chapter", chapter.name)
    self:SetText("version", ("v%s.%s"):format(AppConst.version, AppConst.subVersion))
    self:OnClick("start", function() BattleManager.Begin(chapter) end)
    self:OnClick("hero", function() self.scenery.transform:Find("stand/hero"):Get("Animator"):SetInteger("ClickId", 1) end)
    AudioManager.PlayBgm("audio/lobbyMusic")
end

function LobbyView:_Start()
    if Util.LoadPrefInt("guided", 0) == 1 then return end
    Util.SavePrefInt("guided", 1)
    local overlay = Res.Manager.LoadTemplate("guide/RectOverlay", self.sceneObject)
    overlay:Get("RectGuidanceController"):inite(self:Part("hole", "Image"))
end

function LobbyView:_OnDestroy()
    if Exists(self.scenery) then self.scenery:Destroy() end
end
