/*
 * Runs the built programs as separate processes and checks their exit status, their output and
 * their log. Status 2 stands for unusable arguments, 1 for scripts that did not start, and a
 * script may choose its own. Some tests pack their own Lua scripts once and steer them through
 * environment variables; others damage a copy of the packed sample or use a server that
 * misbehaves. Each test works in a temporary folder that also takes the program's writable data.
 */
#include <filesystem>

#include "engine/base/text.h"
#include "engine/io/files.h"
#include "support/faulty_server.h"
#include "support/game_test.h"

using testing::AllOf;
using testing::Not;

namespace {

// Takes off one closing line break first, as the last line would otherwise be empty. Text without
// a line break is given whole: rfind then gives npos, and adding 1 wraps it to 0.
std::string LastLine(std::string_view output) {
    if (output.ends_with('\n')) output.remove_suffix(1);
    return std::string(output.substr(output.rfind('\n') + 1));
}

TEST(CommandLine, UnusableArgumentsGiveStatus2AndOneLine) {
    const TempFolder folder;
    Files::Write(folder / "good/settings.json", R"({"layers": []})");
    // A lone brace is a file that exists but cannot be parsed, while the folder "none" is not made
    // at all. The two must give different messages.
    Files::Write(folder / "bad/settings.json", "{");
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--fly"}, "--fly"},
        {{"--frames", "0"}, "--frames must be at least 1"},
        {{"--fixed-step", "nan"}, "--fixed-step must be"},
        {{"--packaged", folder / "none"}, "settings.json is missing"},
        {{"--packaged", folder / "bad"}, "settings.json: parse error at line 1"},
        {{"--packaged", folder / "good", "--set", "version"}, "KEY=VALUE"},
        {{"--packaged", folder / "good", "--set", "layers=x"}, "--set layers: parse error"},
        {{"--packaged", folder / "good", "--set", "scenes=5"}, "--set scenes: expected a list, found a whole number"},
        {{"--packaged", folder / "good", "--set", R"(ignoredCollisions={"Fly": "Block"})"},
         "--set ignoredCollisions, Fly: expected a list, found a text"},
        {{"--packaged", folder / "good", "--input", folder / "taps.json"}, "taps.json"},
    };
    // Copies each case, because the program and its common options are put in front of the
    // arguments.
    for (auto [arguments, message] : cases) {
        arguments.insert(arguments.begin(), {BuildPath("bin/vortmark"), "--headless", "--writable", folder / "data"});
        const ProgramResult result = RunProgram(arguments);
        EXPECT_EQ(result.status, 2) << message;
        EXPECT_THAT(result.output, HasSubstr(message));
        // One line break means one line: the message comes without a usage text or a second error.
        EXPECT_EQ(std::ranges::count(result.output, '\n'), 1) << result.output;
    }
}

TEST(CommandLine, ASettingThatNothingReadsIsWarnedOfWithTheNearestThatIsRead) {
    const TempFolder folder;
    // Two names are misspelt, one is right, and "zoom" is not close to any setting, so it gets the
    // warning without a suggestion.
    const ProgramResult result = RunProgram(
        {BuildPath("bin/vortmark"), "--headless", "--fixed-step", "0.02", "--frames", "30", "--writable", folder.path(),
         "--set", "scriptKy=0", "--set", "platfrom=desktop", "--set", "platform=desktop", "--set", "zoom=2"});
    EXPECT_THAT(result.output, HasSubstr("vortmark: warning: --set scriptKy: no setting has that name; did you mean "
                                         "scriptKey?\n"));
    EXPECT_THAT(result.output, HasSubstr("--set platfrom: no setting has that name; did you mean platform?\n"));
    EXPECT_THAT(result.output, HasSubstr("--set zoom: no setting has that name\n"));
    EXPECT_THAT(result.output, Not(HasSubstr("--set platform:")));
    // A warning does not make the arguments unusable, so the run goes ahead. How it ends otherwise
    // is not tested here.
    EXPECT_NE(result.status, 2) << result.output;
}

TEST(CommandLine, ARunWhoseScriptsCouldNotStartFails) {
    const TempFolder folder;
    // The scripts ask the environment where to fail, so that one packed folder serves all the
    // cases.
    Files::Write(folder / "content/scripts/common/common.lua",
                 "if os.getenv('BREAK') == 'common' then error('no') end");
    Files::Write(folder / "content/scripts/Main.lua", R"(
        if os.getenv("BREAK") == "load" then error("no") end
        return { Start = function()
            print("started")
            if os.getenv("BREAK") == "start" then error("no") end
            local status = tonumber(os.getenv("QUIT") or "")
            if status then App.Quit(status) end
        end })");
    // The test's own content folder comes after the real one, so that its scripts take the place
    // of those with the same path.
    const ProgramResult packed = RunProgram(
        {BuildPath("bin/vortmark-pack"), SourcePath("content"), folder / "content", "--out", folder / "packaged"});
    // Without a packed folder each run below would fail for the wrong reason, so the test stops
    // here.
    ASSERT_EQ(packed.status, 0) << packed.output;

    struct Case {
        const char* breaking;
        const char* quit;
        int status;
        bool started;
    };
    // With an empty QUIT, tonumber gives nil and the run goes on to its last frame with status 0.
    // An error in Start comes after the print, so that case has started and still gives 1; the
    // other two fail before Start is called.
    const Case cases[] = {
        {"BREAK=none", "QUIT=", 0, true},  {"BREAK=none", "QUIT=7", 7, true},   {"BREAK=start", "QUIT=", 1, true},
        {"BREAK=load", "QUIT=", 1, false}, {"BREAK=common", "QUIT=", 1, false},
    };
    for (const auto& [breaking, quit, status, started] : cases) {
        // The env program sets both variables for this one run and leaves the test's own
        // environment alone.
        const ProgramResult run =
            RunProgram({"/usr/bin/env", breaking, quit, BuildPath("bin/vortmark"), "--headless", "--fixed-step", "0.02",
                        "--frames", "300", "--packaged", folder / "packaged", "--writable", folder / "data"});
        EXPECT_EQ(run.status, status) << breaking << " " << quit << "\n" << run.output;
        EXPECT_EQ(Contains(run.output, "started\n"), started) << run.output;
    }
    EXPECT_THAT(RunProgram({BuildPath("bin/vortmark"), "--help"}).output, HasSubstr("It is 1 when they never started"));
}

/// Wherever a script calls it, `os.exit` ends that script, and the run quits in good order with its status.
TEST(CommandLine, OsExitQuitsAsAppQuitDoesWhereverItIsCalled) {
    const TempFolder folder;
    // STATUS picks the argument of os.exit: "none" passes nothing and gives 0, "true" gives 0,
    // "false" gives 1, and a number is passed on. "went on" would be printed if the call returned.
    // For the finaliser, the proxy is dropped and collected at once, so that quit runs inside the
    // garbage collector.
    Files::Write(folder / "content/scripts/Main.lua", R"(
        local where, status = os.getenv("WHERE"), os.getenv("STATUS")
        local function quit()
            if status == "none" then os.exit() end
            if status == "true" or status == "false" then os.exit(status == "true") end
            os.exit(tonumber(status))
            print("went on")
        end
        if where == "load" then quit() end
        return {
            Start = function()
                print("started")
                if where == "start" then quit() end
                if where == "frame" then
                    Frame.update:Add(function() if Time.frameCount > 5 then quit() end end)
                end
                if where == "coroutine" then coroutine.wrap(quit)() end
                if where == "caught" then print("caught", pcall(quit)) end
                if where == "event" then
                    EventCenter.npcTalk:Add(quit)
                    EventCenter.npcTalk()
                end
                if where == "view" then require("view").Show("LobbyView", true) end
                if where == "finaliser" then
                    local proxy = newproxy(true)
                    getmetatable(proxy).__gc = quit
                    proxy = nil
                    collectgarbage()
                end
                print("started on")
            end,
            OnApplicationQuit = function() print("said goodbye") end,
        })");
    // A view's script, whose errors the view manager logs itself.
    Files::Write(folder / "content/scripts/View/LobbyView.lua", R"(
        if os.getenv("WHERE") == "view" then os.exit(tonumber(os.getenv("STATUS"))) end
        return {})");
    const ProgramResult packed = RunProgram(
        {BuildPath("bin/vortmark-pack"), SourcePath("content"), folder / "content", "--out", folder / "packaged"});
    ASSERT_EQ(packed.status, 0) << packed.output;

    struct Case {
        const char* where;
        const char* status;
        int expected;
        /// Start went on after the call: it was made later, or caught.
        bool startedOn = false;
        /// Main gave its table, whose OnApplicationQuit is called.
        bool goodbye = true;
    };
    // "started on" appears where the call did not cut Start short: in a later frame, under pcall,
    // in a view or in a finaliser. When Main ends while it loads, it has given no table, so there
    // is no goodbye either.
    const Case cases[] = {
        {"WHERE=start", "STATUS=3", 3},
        {"WHERE=start", "STATUS=none", 0},
        {"WHERE=load", "STATUS=false", 1, false, false},
        {"WHERE=frame", "STATUS=4", 4, true},
        {"WHERE=coroutine", "STATUS=5", 5},
        {"WHERE=event", "STATUS=true", 0},
        {"WHERE=caught", "STATUS=6", 6, true},
        {"WHERE=view", "STATUS=9", 9, true},
        // The finaliser's error is logged, as any other error of a finaliser.
        {"WHERE=finaliser", "STATUS=8", 8, true},
    };
    for (const auto& [where, status, expected, startedOn, goodbye] : cases) {
        // Each case has its own data folder, such as "WHERE=startSTATUS=3", so that the log read
        // below comes from this run alone.
        const std::string data = folder / where + status;
        const ProgramResult run =
            RunProgram({"/usr/bin/env", where, status, BuildPath("bin/vortmark"), "--headless", "--fixed-step", "0.02",
                        "--frames", "300", "--packaged", folder / "packaged", "--writable", data});
        EXPECT_EQ(run.status, expected) << where << " " << status << "\n" << run.output;
        EXPECT_THAT(run.output, Not(HasSubstr("went on")));
        EXPECT_EQ(Contains(run.output, "started on\n"), startedOn) << where;
        const std::string log = Files::ReadIfExists(data + "/log.txt").value_or("");
        // The log names the final status as a number, even where the script passed a boolean or
        // nothing.
        EXPECT_THAT(log, HasSubstr(fmt::format("os.exit({}): quitting\n", expected))) << where;
        EXPECT_EQ(Contains(log, "said goodbye\n"), goodbye) << where;
        // Ending a script this way must not look like a failure. The finaliser is left out because
        // its error is logged.
        if (!Contains(where, "finaliser")) EXPECT_THAT(run.output, Not(HasSubstr("error"))) << where;
    }
}

/// Each way in which the scripts of the packed sample can fail to start within a run's frames, as a build tries it.
TEST(CommandLine, ARunWhoseScriptsNeverStartedFailsAndItsLastLineSaysWhy) {
    namespace fs = std::filesystem;
    const TempFolder folder;
    FaultyServer server;
    // The stalled file has real content, so it is the delay and not a bad answer that holds up the
    // update.
    Files::Write(server.root / "stalled.json", Files::Read(BuildPath("packaged/version.json")));
    server.Misbehave("/stalled.json", {Fault::Stall});
    const std::string stalled = server.url("/stalled.json");
    const std::string lua = "android/platform/gamelua64";
    const std::string unfit = "Resource detection failed, Please try again!";

    // The function that does the damage is a plain pointer, so its lambdas cannot capture and get
    // both paths as parameters.
    struct Case {
        const char* name;
        void (*breakIt)(const std::string& packaged, const std::string& lua);
        std::vector<std::string> options;
        int status;
        std::vector<std::string> said;
        /// Enough for what the case waits for, such as two requests that the wall clock times.
        int frames = 300;
    };
    // The first case changes nothing and shows that the sample starts, without which the failures
    // would prove little. The others damage the script file, the key, the version or the address
    // of the version file.
    const Case cases[] = {
        {"good", [](const std::string&, const std::string&) {}, {}, 0, {}},
        {"cut short",
         [](const std::string& packaged, const std::string& lua) {
             Files::Write(packaged + "/" + lua, Files::Read(packaged + "/" + lua).substr(0, 5000));
         },
         {},
         1,
         {unfit, "gamelua64: its length differs"}},
        {"missing",
         [](const std::string& packaged, const std::string& lua) { Files::Delete(packaged + "/" + lua); },
         {},
         1,
         {unfit, "gamelua64: No such file"}},
        {"wrong key",
         [](const std::string&, const std::string&) {},
         {"--set", "scriptKey=" + std::string(64, 'e')},
         1,
         {unfit, "lua64: cannot decrypt"}},
        {"store offer",
         [](const std::string& packaged, const std::string&) {
             // The version file is parsed and written back with two values changed, so that it
             // stays valid and the update offers the store and does not report an error.
             Json version = Json::Parse(Files::Read(packaged + "/version.json"));
             version.Set("version", "2.0.0");
             version.Set("shopUrl", "https://store.invalid/vortmark");
             Files::Write(packaged + "/version.json", version.Dump());
         },
         {},
         1,
         {"\"Please go to the store to update! <color=#67d>https://store.invalid/vortmark</color>\""}},
        {"no version file",
         [](const std::string&, const std::string&) {},
         {"--set", "versionUrl=" + server.url("/none.json")},
         1,
         {"\"Failed connect to the server, Please try again!\"", "; the last error: "},
         3000},
    };
    for (const Case& test : cases) {
        const std::string packaged = folder / test.name;
        // Each case works on its own copy, because the damage must not reach the built sample or
        // the next case.
        fs::copy(BuildPath("packaged"), packaged, fs::copy_options::recursive);
        test.breakIt(packaged, lua);
        const std::string frames = std::to_string(test.frames);
        std::vector<std::string> arguments = {BuildPath("bin/vortmark"),
                                              "--headless",
                                              "--fixed-step",
                                              "0.02",
                                              "--frames",
                                              frames,
                                              "--packaged",
                                              packaged,
                                              "--writable",
                                              folder / test.name + "-data"};
        // A case's own options come last, after those that all cases share.
        arguments.insert(arguments.end(), test.options.begin(), test.options.end());
        const ProgramResult run = RunProgram(arguments);
        EXPECT_EQ(run.status, test.status) << test.name << "\n" << run.output;
        const std::string last = LastLine(run.output);
        // The good case expects no words, so the loop below would check nothing for it.
        if (test.status == 0) EXPECT_THAT(last, Not(HasSubstr("never started"))) << test.name;
        for (const std::string& words : test.said) {
            // The reason must stand in the same last line as the statement that the scripts never
            // started, where someone reading a build's output looks first.
            EXPECT_THAT(last, AllOf(HasSubstr("the scripts never started in " + frames + " frames"), HasSubstr(words)))
                << test.name;
        }
    }

    // Frames that follow the wall clock end long before the server's time-out: the update is still at it.
    const ProgramResult slow =
        RunProgram({BuildPath("bin/vortmark"), "--headless", "--frames", "30", "--packaged", BuildPath("packaged"),
                    "--writable", folder / "slow-data", "--set", "versionUrl=" + stalled});
    EXPECT_EQ(slow.status, 1) << slow.output;
    EXPECT_THAT(LastLine(slow.output), HasSubstr("never started in 30 frames: the update was fetching the version "
                                                 "file " +
                                                 stalled));
}

}  // namespace
