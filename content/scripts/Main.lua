local View = require("view")
require("battle/manager")

local Main = {}

function Main.Start()
    print(("%s %s has started"):format(AppConst.GameName, AppConst.version))
    FloatDamage.using_new_float_txt = true
    View.Show("LobbyView", true)
end

return Main
