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

}  // namespace
