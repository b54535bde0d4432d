/*
 * Finds the script bundles, loads each in turn and hands it to the Lua file lookup, while keeping
 * a list of the paths that could not be loaded or added.
 */
#include "core/game_main.h"
#include "engine/base/log.h"
#include "engine/io/files.h"
#include "resources/manager.h"
#include "resources/update/local_files.h"
#include "resources/update/md5_list.h"
#include "script/lua_file_utils.h"

namespace Res::Manager {

namespace {

std::vector<std::string> ScriptBundleNames() {
    const std::optional<std::string> path = abdown() ? SavedMd5ListPath() : std::nullopt;
    const std::optional<std::string> list = path ? Files::ReadIfExists(*path) : std::nullopt;
    // The defaults serve when bundle mode is off or no list is saved; a saved list without script
    // lines gives no names.
    if (!list) return {std::begin(Md5List::kDefaultScriptBundles), std::end(Md5List::kDefaultScriptBundles)};

    std::vector<std::string> names;
    for (const std::string_view line : Md5List::Lines(*list)) {
        // The name is what stands before the first colon; one that is refused throws and ends the
        // whole run.
        if (line.ends_with(":lua:")) Md5List::RequireSafeName(names.emplace_back(line.substr(0, line.find(':'))));
    }
    return names;
}

struct LastRegistration {
    std::vector<std::string> unread;
};

}  // namespace

Routine ExportLuaBundle(Action fun) {
    std::vector<std::string>& unread = Service<LastRegistration>().unread;
    unread.clear();
    for (const std::string& name : ScriptBundleNames()) {
        if (!Md5List::FitsProcess(name)) continue;
        Log::Info("加载lua:{}", name);
        const Ref<Bundle> bundle = GetTexts(name);
        if (!bundle) unread.push_back(GetBundleFullPath(name));
        try {
            LuaFileUtils::Instance().AddSearchBundle(bundle);
        } catch (const std::exception&) {
            // Noted before the exception goes on, which skips the remaining bundles and fun.
            unread.push_back(GetBundleFullPath(name));
            throw;
        }
    }
    Log::Info("Lua 加载完毕");
    co_await NextFrame();
    if (fun) fun();
    co_await NextFrame();
}

// Holds the paths of the latest run, which empties the list as it starts.
const std::vector<std::string>& UnreadScriptBundles() { return Service<LastRegistration>().unread; }

void ExportLua(Action fun) { GameMain::instance()->StartRoutine(ExportLuaBundle(std::move(fun))); }

}  // namespace Res::Manager
