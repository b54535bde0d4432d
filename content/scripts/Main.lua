local Main = {}

function Main.Start()
    print(("%s %s has started"):format(AppConst.GameName, AppConst.version))
end

return Main
