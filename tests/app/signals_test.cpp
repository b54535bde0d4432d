#include <csignal>

#include "engine/io/files.h"
#include "support/game_test.h"

using testing::AllOf;
using testing::Not;

namespace {

/// A signal ends a run within its deadline, whatever the script that it finds running does.
TEST(Signals, ASignalEndsARunWhoseScriptNeverReturns) {
    const TempFolder folder;
    Files::Write(folder / "content/scripts/Main.lua", R"(
        local function spin()
            print("ready")
            if os.getenv("LOOP") == "member" then
                local sum = 0
                while true do sum = sum + Util.GetRandom(0, 2) end
            end
            if os.getenv("LOOP") == "named" then loadstring("while true do end", "=spin")() end
            -- The stop is an error, which a careless script may catch.
            if os.getenv("LOOP") == "catching" then
                while true do pcall(function() while true do end end) end
            end
            while true do end
        end
        return {
            Start = function()
                if os.getenv("LOOP") ~= "compiled" and os.getenv("LOOP") ~= "member" then jit.off() end
                if os.getenv("WHERE") == "nowhere" then return print("ready") end
                if os.getenv("WHERE") == "update" then Frame.update:Add(spin) else spin() end
            end,
            OnApplicationQuit = function() print("said goodbye") end,
        })");
    const ProgramResult packed = RunProgram(
        {BuildPath("bin/vortmark-pack"), SourcePath("content"), folder / "content", "--out", folder / "packaged"});
    ASSERT_EQ(packed.status, 0) << packed.output;

    struct Case {
        const char* loop;
        const char* where;
        int signal;
        std::string said;
    };
    const Case cases[] = {
        // The compiler keeps the hook out of a loop that it has compiled; the watchdog ends the run.
        {"LOOP=compiled", "WHERE=start", SIGTERM,
         "quitting on SIGTERM without waiting any longer: a script was still running 3 s later, in Main.Start, in "
         "compiled code"},
        // Whichever way the calls of the bound member take, the line names the signal and the call.
        {"LOOP=member", "WHERE=update", SIGINT, "quitting on SIGINT"},
        {"LOOP=interpreted", "WHERE=update", SIGTERM,
         "quitting on SIGTERM: a script was running, in Frame.update, and was stopped at Main.lua:13"},
        // Between frames no script runs, and the quitting ones are not stopped.
        {"LOOP=none", "WHERE=nowhere", SIGTERM, "quitting on SIGTERM\nsaid goodbye\n"},
        {"LOOP=catching", "WHERE=start", SIGTERM,
         "a script was still running 3 s later, in Main.Start, and it went on after it was stopped at Main.lua:"},
        {"LOOP=named", "WHERE=update", SIGTERM, "in Frame.update, and was stopped at spin:1"},
        {"LOOP=interpreted", "WHERE=start", SIGINT,
         "quitting on SIGINT: a script was running, in Main.Start, and was stopped at Main.lua:13"},
    };
    for (const auto& [loop, where, signal, said] : cases) {
        const std::string data = folder / loop + where;
        RunningProgram run({"/usr/bin/env", loop, where, BuildPath("bin/vortmark"), "--headless", "--packaged",
                            folder / "packaged", "--writable", data});
        ASSERT_TRUE(run.AwaitOutput("ready\n", std::chrono::seconds(60))) << loop << " " << where;
        run.Signal(signal);
        // Far beyond the deadline, for a busy machine.
        const std::optional<ProgramResult> end = run.AwaitEnd(std::chrono::seconds(30));
        ASSERT_TRUE(end) << loop << " " << where << ": still running";
        EXPECT_EQ(end->status, 128 + signal) << loop << " " << where << "\n" << end->output;
        EXPECT_THAT(end->output, HasSubstr(said)) << loop << " " << where;
        EXPECT_THAT(Files::Read(data + "/log.txt"), AllOf(HasSubstr("ready\n"), HasSubstr(said)))
            << loop << " " << where;
    }

    // A second signal does not wait for the deadline. Two of one kind could merge into one.
    RunningProgram run({"/usr/bin/env", "LOOP=compiled", BuildPath("bin/vortmark"), "--headless", "--packaged",
                        folder / "packaged", "--writable", folder / "twice"});
    ASSERT_TRUE(run.AwaitOutput("ready\n", std::chrono::seconds(60)));
    run.Signal(SIGTERM);
    run.Signal(SIGINT);
    const std::optional<ProgramResult> end = run.AwaitEnd(std::chrono::seconds(30));
    ASSERT_TRUE(end);
    EXPECT_THAT(end->status, testing::AnyOf(128 + SIGINT, 128 + SIGTERM));
    EXPECT_THAT(end->output, Not(HasSubstr("without waiting any longer")));
}

}  // namespace
