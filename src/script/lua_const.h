#pragma once

#include <string>
#include <string_view>

#include "engine/scene/application.h"

/// The path settings of the script side: `Service<LuaConst>()`.
struct LuaConst {
    /// A source whose path ends like this is stored encrypted.
    static constexpr std::string_view configPath = "common/config.lua";
    static constexpr std::string_view osDir = "Android";

    /// The folder of loose script files, for a store that is not in bundle mode.
    std::string luaResDir = App::WritablePath() + "/" + std::string(osDir) + "/Lua";
    bool openLuaSocket = true;
    /// A module is named after the file that it was found in, where there is one.
    bool openLuaDebugger = true;
};
