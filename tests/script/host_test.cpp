/*
 * Runs the script host from start to shutdown and checks what the Lua code sees and what reaches
 * the log. Most tests put Lua text into the one `LuaFileUtils` store, start the host with
 * `LuaManager::Init`, step some frames and compare the log, a script's result or an error. The
 * store must be filled before `Init`, which runs Main from it. The last tests need no Main and
 * question the store, the decryption or the loose files directly.
 */
#include "core/event_center.h"
#include "engine/base/text.h"
#include "engine/io/files.h"
#include "script/crypto_utils.h"
#include "script/hooks.h"
#include "script/lua_file_utils.h"
#include "script/lua_manager.h"
#include "script/script_function.h"
#include "support/game_test.h"

namespace {

using Lua::LuaManager;

class HostTest : public GameTest {
protected:
    // Bundle mode makes the host read its sources from this store and not from loose files. The
    // common source sets a global, so a test can tell that it ran before Main's `Start`.
    static void Register(const std::string& main) {
        LuaFileUtils& store = LuaFileUtils::Instance();
        store.beZip = true;
        store.AddSource("assets/_platform64/common/common.bytes", "Common = true");
        store.AddSource("assets/_platform64/Main.bytes", main);
    }
};

// `Start` gets the argument of `Init`. The frame lasts 0.25 and the scale is 0.125, so the update
// handler prints 0.25 * 0.125 = 0.03125 before the unscaled time. The focus line stands ahead of
// the frame's lines, so it doesn't come from the pause that follows the step; Main has no handler
// for a pause, and none is logged.
TEST_F(HostTest, MainHearsTheStartTheFramesAndTheApplicationMoments) {
    Register(R"(
        Frame.fixedUpdate:Add(function() print("fixed") end)
        Frame.update:Add(function(delta, unscaled) print(delta, unscaled) end)
        Frame.lateUpdate:Add(function() print("late") end)
        Time.scale = 0.125
        return {
            Start = function(notice) print(notice, Common) end,
            OnApplicationFocus = function(focused) print("focus", focused) end,
            OnApplicationQuit = function() print("quit") end,
        }
    )");
    LuaManager::Init("notice");
    Step(1, 0.25);
    App::SetPaused(true);
    Shutdown();
    EXPECT_THAT(log, ElementsAre("notice\ttrue", "focus\ttrue", "fixed", "0.03125\t0.25", "late", "quit"));
}

// The socket modules can be required only after `OpenLuaSocket`, the others from the start. The
// pattern matches one character and returns the position after it, 2, and `cjson.safe` returns nil
// on bad input where plain `cjson` would raise.
TEST_F(HostTest, LibrariesAreFoundWithoutSources) {
    Register("return {}");
    LuaManager::Init("");
    EXPECT_THAT(ScriptError("require 'socket.core'"), HasSubstr("not found"));
    LuaManager::OpenLuaSocket();
    Script(R"(
        assert(require("cjson").decode("[7]")[1] == 7 and require("cjson.safe").decode("[") == nil)
        assert(require("lpeg").P("a"):match("ab") == 2 and require("pb") == pb and require("struct") == struct)
        assert(require("socket.core").gettime() > 0 and require("mime.core").b64("a") == "YQ==")
    )");
}

TEST_F(HostTest, ShutdownSurvivesAFailingStepAndTheHostStartsAgain) {
    // `id = {}` is a slot that each start fills with its own number, to tell the two states apart.
    // The handler on `npcTalk` is there so that the shutdown has something to remove.
    const std::string main =
        "Rules = {Id = function() return id end}; EventCenter.npcTalk:Add(error); id = {}; return {}";
    // Made before any state exists and kept across both: it has to find the function in whichever
    // state is running when it is called.
    ScriptFunction id("Rules", "Id");
    Register(ReplaceAll(main, "id = {}", "id = 1"));
    LuaManager::Init("");
    EXPECT_EQ(id.Call<int>(), 1);

    // The step that loads the next scene shuts the host down, and this hook raises in the middle
    // of it. The steps after it must still run: the manager, the event handlers and bundle mode
    // are all gone afterwards.
    Service<ScriptHooks>().clearBattleRunner = [] { throw Error("failed"); };
    App::sceneSource() = [](const std::string&) -> Action { return [] {}; };
    App::LoadScene("next");
    Step();
    EXPECT_THAT(TakeErrors(), ElementsAre("failed"));
    EXPECT_FALSE(LuaManager::instance() || Service<EventCenter>().npcTalk || LuaFileUtils::Instance().beZip);
    EXPECT_THAT(ErrorOf([&] { id.Call(); }), HasSubstr("not running"));

    Service<ScriptHooks>().clearBattleRunner = nullptr;
    // The shutdown switched bundle mode off, so the sources are registered again before the second
    // start.
    Register(ReplaceAll(main, "id = {}", "id = 2"));
    LuaManager::Init("");
    EXPECT_EQ(id.Call<int>(), 2);
}

// The collector runs these finalisers inside the compiled loop of the handler, or of the frame's other scripts.
TEST_F(HostTest, AFinaliserThatRaisesDuringTheFramesIsLoggedAndTheFramesGoOn) {
    // Tables have no finalisers in this Lua, hence the proxies. Each keeps its resource alive
    // through the closure, and the missing `owner` makes the finaliser raise. The list is dropped
    // once it exceeds 400, on every eleventh frame with 440 entries, so that garbage appears while
    // frames run.
    Register(R"(
        assert(jit.status())
        frames, live = 0, {}
        Frame.update:Add(function()
            for i = 1, 40 do
                local resource = {}
                local p = newproxy(true)
                getmetatable(p).__gc = function() resource.owner.release(resource) end
                live[#live + 1] = p
            end
            if #live > 400 then live = {} end
            frames = frames + 1
        end)
        return {}
    )");
    LuaManager::Init("");
    Step(600);
    EXPECT_EQ(Script<int>("return frames"), 600);
    // Closing the state runs the rest.
    Shutdown();
    const std::vector<std::string> errors = TakeErrors();
    EXPECT_EQ(errors.size(), 600u * 40);
    EXPECT_THAT(errors,
                testing::Each(testing::StartsWith(
                    "a finaliser failed: Main.lua:8: attempt to index field 'owner' (a nil value)\nstack traceback:")));
}

TEST_F(HostTest, ErrorsNameTheModuleAndWhereItWasSought) {
    Register("\nreturn {Start = function() require('View.LoginView') end}");
    const std::string error = ErrorOf([] { LuaManager::Init(""); });
    EXPECT_THAT(error, HasSubstr("Main.lua:2"));
    EXPECT_THAT(error, HasSubstr("\n\tno file 'LoginView.lua' in lua_View.bundle"));
}

TEST_F(HostTest, StoreDecryptsTheConfigurationAndLetsLaterSourcesWin) {
    LuaFileUtils& store = LuaFileUtils::Instance();
    // The key of a source is what follows its last platform folder, in lower case and without the
    // extension: here "x/common/config". This source is decrypted as it is added, so plain text
    // for the configuration fails at once.
    store.AddSource("a/_platform32/b/_platform64/x/Common/Config.bytes", CryptoUtils::AESEncrypt(AsBytes("secret")));
    store.AddSource("main.bytes", "old");
    store.AddSource("/_platform32/main.bytes", "new");
    EXPECT_EQ(store.ReadZipFile("x/common/config"), "secret");
    EXPECT_EQ(store.ReadZipFile("Main"), "new");
    // Lookups ignore case but keep an extension, so this name matches no key.
    EXPECT_FALSE(store.ReadZipFile("Main.LUA"));
    EXPECT_THAT(ErrorOf([&] { store.AddSource("common/config.bytes", "plain"); }), HasSubstr("cannot decrypt"));

    config.settings.Remove("scriptKey");
    Restart();
    EXPECT_THAT(ErrorOf([] { CryptoUtils::AESDecrypt(AsBytes("x")); }), HasSubstr("\"scriptKey\" must hold 64"));
}

TEST_F(HostTest, LooseFilesServeOnlyOutsideBundleMode) {
    Files::Write(writable / "Android/Lua/a/loose.lua", "return 5");
    EXPECT_EQ(Script<int>("return require 'a.loose'"), 5);
    LuaFileUtils::Instance().beZip = true;
    // The file is still on disk, but bundle mode hides it.
    EXPECT_FALSE(LuaFileUtils::Instance().ReadFile("a/loose"));
}

}  // namespace
