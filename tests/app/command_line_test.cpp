#include "engine/base/text.h"
#include "engine/io/files.h"
#include "support/game_test.h"

namespace {

TEST(CommandLine, UnusableArgumentsGiveStatus2AndOneLine) {
    const TempFolder folder;
    Files::Write(folder / "good/settings.json", R"({"layers": []})");
    Files::Write(folder / "bad/settings.json", "{");
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--fly"}, "--fly"},
        {{"--frames", "0"}, "--frames must be at least 1"},
        {{"--fixed-step", "nan"}, "--fixed-step must be"},
        {{"--packaged", folder / "none"}, "settings.json is missing"},
        {{"--packaged", folder / "bad"}, "settings.json: parse error at line 1"},
        {{"--packaged", folder / "good", "--set", "version"}, "KEY=VALUE"},
        {{"--packaged", folder / "good", "--set", "layers=x"}, "--set layers: parse error"},
        {{"--packaged", folder / "good", "--input", folder / "taps.json"}, "taps.json"},
    };
    for (auto [arguments, message] : cases) {
        arguments.insert(arguments.begin(), {BuildPath("bin/vortmark"), "--headless", "--writable", folder / "data"});
        const ProgramResult result = RunProgram(arguments);
        EXPECT_EQ(result.status, 2) << message;
        EXPECT_THAT(result.output, HasSubstr(message));
        EXPECT_EQ(std::ranges::count(result.output, '\n'), 1) << result.output;
    }
}

TEST(CommandLine, ARunWhoseScriptsCouldNotStartFails) {
    const TempFolder folder;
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
    const ProgramResult packed = RunProgram(
        {BuildPath("bin/vortmark-pack"), SourcePath("content"), folder / "content", "--out", folder / "packaged"});
    ASSERT_EQ(packed.status, 0) << packed.output;

    struct Case {
        const char* breaking;
        const char* quit;
        int status;
        bool started;
    };
    const Case cases[] = {
        {"BREAK=none", "QUIT=", 0, true},  {"BREAK=none", "QUIT=7", 7, true},   {"BREAK=start", "QUIT=", 1, true},
        {"BREAK=load", "QUIT=", 1, false}, {"BREAK=common", "QUIT=", 1, false},
    };
    for (const auto& [breaking, quit, status, started] : cases) {
        const ProgramResult run =
            RunProgram({"/usr/bin/env", breaking, quit, BuildPath("bin/vortmark"), "--headless", "--fixed-step", "0.02",
                        "--frames", "300", "--packaged", folder / "packaged", "--writable", folder / "data"});
        EXPECT_EQ(run.status, status) << breaking << " " << quit << "\n" << run.output;
        EXPECT_EQ(Contains(run.output, "started\n"), started) << run.output;
    }
    EXPECT_THAT(RunProgram({BuildPath("bin/vortmark"), "--help"}).output,
                HasSubstr("it is 1 when they could not start"));
}

}  // namespace
