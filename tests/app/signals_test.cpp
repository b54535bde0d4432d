#include <csignal>

#include "engine/base/text.h"
#include "engine/io/files.h"
#include "support/game_test.h"

using testing::AllOf;
using testing::Not;

namespace {

/// Packs a game that prints "ready" and then spins in the way that LOOP names, in the call that WHERE names.
void PackSpinner(const TempFolder& folder) {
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
            -- A careless script that quits in its own way once it has been stopped.
            if os.getenv("LOOP") == "quitting" then
                pcall(function() while true do end end)
                return App.Quit(0)
            end
            if os.getenv("LOOP") == "command" then os.execute("sleep 60") end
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
}

/// A signal ends a run within its deadline, whatever the script that it finds running does.
TEST(Signals, ASignalEndsARunWhoseScriptNeverReturns) {
    const TempFolder folder;
    PackSpinner(folder);
    ASSERT_FALSE(testing::Test::HasFatalFailure());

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
         "quitting on SIGTERM: a script was running, in Frame.update, and was stopped at Main.lua:19"},
        // Between frames no script runs, and the quitting ones are not stopped.
        {"LOOP=none", "WHERE=nowhere", SIGTERM, "quitting on SIGTERM\nsaid goodbye\n"},
        {"LOOP=catching", "WHERE=start", SIGTERM,
         "a script was still running 3 s later, in Main.Start, and it went on after it was stopped at Main.lua:"},
        {"LOOP=named", "WHERE=update", SIGTERM, "in Frame.update, and was stopped at spin:1"},
        {"LOOP=interpreted", "WHERE=start", SIGINT,
         "quitting on SIGINT: a script was running, in Main.Start, and was stopped at Main.lua:19"},
        // The status is the signal's, whatever the script asks for after the stop.
        {"LOOP=quitting", "WHERE=update", SIGTERM, "quitting on SIGTERM: a script was running, in Frame.update"},
        // The wait for a command does not keep the program from hearing SIGINT.
        {"LOOP=command", "WHERE=update", SIGINT,
         "quitting on SIGINT: a script was running, in Frame.update, and was stopped at Main.lua:19"},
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
}

TEST(Signals, TwoSignalsOfOneMomentAreOneAndASecondEndsTheRunAtOnceWithItsLog) {
    const TempFolder folder;
    PackSpinner(folder);
    ASSERT_FALSE(testing::Test::HasFatalFailure());

    // A second signal does not wait for the deadline, and says so in the log.
    RunningProgram run({"/usr/bin/env", "LOOP=compiled", BuildPath("bin/vortmark"), "--headless", "--packaged",
                        folder / "packaged", "--writable", folder / "twice"});
    ASSERT_TRUE(run.AwaitOutput("ready\n", std::chrono::seconds(60)));
    run.Signal(SIGTERM);
    run.Signal(SIGINT);
    const std::optional<ProgramResult> end = run.AwaitEnd(std::chrono::seconds(30));
    ASSERT_TRUE(end);
    // Either may come first.
    const bool intFirst = Contains(end->output, "quitting on SIGTERM at once: it came after SIGINT\n");
    EXPECT_EQ(end->status, 128 + (intFirst ? SIGTERM : SIGINT));
    EXPECT_THAT(end->output, Not(HasSubstr("without waiting any longer")));
    EXPECT_THAT(
        Files::Read(folder / "twice/log.txt"),
        AllOf(HasSubstr("ready\n"), HasSubstr(intFirst ? "quitting on SIGTERM at once: it came after SIGINT\n"
                                                       : "quitting on SIGINT at once: it came after SIGTERM\n")));

    // At its time-out, `timeout` signals the program and then its whole process group, which the program is in:
    // two of one moment, which are one. SIGALRM tells it that the time is up.
    for (int trial = 0; trial < 4; ++trial) {
        const std::string data = folder / fmt::format("timeout{}", trial);
        RunningProgram timed({"/usr/bin/env", "LOOP=interpreted", "WHERE=update", "/usr/bin/timeout",
                              "--preserve-status", "600", BuildPath("bin/vortmark"), "--headless", "--packaged",
                              folder / "packaged", "--writable", data});
        ASSERT_TRUE(timed.AwaitOutput("ready\n", std::chrono::seconds(60)));
        timed.Signal(SIGALRM);
        const std::optional<ProgramResult> ended = timed.AwaitEnd(std::chrono::seconds(30));
        ASSERT_TRUE(ended);
        EXPECT_EQ(ended->status, 128 + SIGTERM) << ended->output;
        EXPECT_THAT(Files::Read(data + "/log.txt"),
                    HasSubstr("quitting on SIGTERM: a script was running, in Frame.update, and was stopped at "
                              "Main.lua:19\nsaid goodbye\n"))
            << trial;
    }
}

}  // namespace
