/*
 * Covers the log file, callbacks from worker threads, singletons, event slots and start-up
 * settings. Log lines are queued and written in bursts as time advances, so those tests move the
 * clock and then read the file. Callbacks pushed by a worker run while the main thread steps. The
 * remaining tests check what scripts and native code see of the same slots and constants.
 */
#include <filesystem>

#include "core/app_const.h"
#include "core/event_center.h"
#include "core/log_file.h"
#include "core/start_param_parser.h"
#include "core/thread_messages.h"
#include "engine/base/text.h"
#include "engine/io/files.h"
#include "engine/io/jobs.h"
#include "script/markers.h"
#include "support/game_test.h"

namespace {

using ServicesTest = GameTest;

TEST_F(ServicesTest, LogLinesWaitHalfASecondAtMostAndTheRestIsWrittenAtQuit) {
    const std::string path = Util::LogPath();
    Files::Write(path, "from the last run\n");
    Util::WriteLogToFile(true);
    Log::Info("a");
    Advance(0.3);
    Log::Info("b");
    Advance(0.1);
    // The old file is already gone, but nothing new is written until half a second after the first
    // waiting line: a waits from 0, b joins at 0.3, and both are written at 0.5.
    EXPECT_FALSE(Files::Exists(path));
    Advance(0.1);
    EXPECT_EQ(Files::Read(path), "a\nb\n");

    // A line every third of a second, as from an error that repeats, never leaves half a second of quiet.
    std::string expected = "a\nb\n";
    for (int line = 0; line < 30; ++line) {
        Log::Info("line {}", line);
        expected += fmt::format("line {}\n", line);
        Advance(1.0 / 3);
        if (line == 27) EXPECT_EQ(Files::Read(path).substr(0, expected.size()), expected);
    }

    // Switching on what is already on must not start the file again: the earlier lines are still
    // expected at the end.
    Util::WriteLogToFile(true);
    // The flags stand for info, warning and error in that order.
    Util::LogSwitch(false, true, true);
    Log::Info("dropped");
    Log::Warning("c");
    Util::LogSwitch(true, true, false);
    Log::Error("dropped");
    // Only the shutdown can write c, since no time has passed for a burst.
    Shutdown();
    EXPECT_EQ(Files::Read(path), expected + "c\n");
}

TEST_F(ServicesTest, LogKeepsItsLinesWhileTheFileCannotBeWritten) {
    Util::WriteLogToFile(true);
    // A folder in the file's place makes the write fail. The line stays queued, and the error
    // about the failure is queued behind it, so both are written once the folder is gone.
    std::filesystem::create_directory(Util::LogPath());
    Log::Info("kept");
    Advance(0.5);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("cannot write")));
    std::filesystem::remove(Util::LogPath());
    Advance(0.5);
    EXPECT_THAT(Files::Read(Util::LogPath()), testing::StartsWith("kept\ncannot write"));
}

// An error at every frame, with its traceback, would otherwise fill the device's storage.
TEST_F(ServicesTest, LogFileCountsARepeatedErrorAndStopsAtItsCap) {
    const std::string path = Util::LogPath();
    Util::WriteLogToFile(true);
    for (int frame = 0; frame < 90; ++frame) {
        Log::Error("boom\nstack traceback:\n\tMain.lua:3");
        Advance(1.0 / 60);
    }
    // The same text as a warning is not a repeat of the error, and it ends the run: the error
    // after it is written in full again.
    Log::Warning("boom\nstack traceback:\n\tMain.lua:3");
    Log::Error("boom\nstack traceback:\n\tMain.lua:3");
    Log::Error("bang");
    Advance(0.5);
    // Each burst says how many came in it.
    const std::string counted = Files::Read(path);
    int repeats = 0;
    for (const std::string_view line : Split(counted, '\n')) {
        // The prefix is 21 characters long, so the number runs from there to " more".
        if (line.starts_with("the error above came "))
            repeats += static_cast<int>(*ParseInteger(line.substr(21, line.find(" more") - 21)));
    }
    // Of 90 errors the first is written in full; the counts of the separate bursts add up to the
    // other 89.
    EXPECT_EQ(repeats, 89);
    EXPECT_THAT(counted, testing::StartsWith("boom\nstack traceback:\n\tMain.lua:3\nthe error above came "));
    EXPECT_THAT(counted, testing::EndsWith(" more times\nboom\nstack traceback:\n\tMain.lua:3\n"
                                           "boom\nstack traceback:\n\tMain.lua:3\nbang\n"));

    // Over many bursts, as over a whole run.
    const std::string line(60'000, 'x');
    // 80 lines of 60,000 characters make 4.8 million, past the 4,194,304 bytes of the cap, which
    // is reached after about 69 lines. The closing notice has to fit under the cap as well.
    for (int burst = 0; burst < 80; ++burst) {
        Log::Info("{} {}", burst, line);
        Advance(0.5);
    }
    const std::string full = Files::Read(path);
    EXPECT_LE(full.size(), Util::kLogFileCap);
    EXPECT_GT(full.size(), Util::kLogFileCap - 2 * line.size());
    EXPECT_THAT(full, testing::EndsWith("xxx\nlater lines were left out: the log file stops at 4 MiB, and standard "
                                        "output has them\n"));

    // A new start of the file has the whole cap again.
    Util::WriteLogToFile(false);
    Util::WriteLogToFile(true);
    Log::Info("again");
    Advance(0.5);
    EXPECT_EQ(Files::Read(path), "again\n");
    TakeErrors();
}

TEST_F(ServicesTest, WorkerCallbacksRunOnTheMainThreadAndSurviveAnError) {
    ThreadsMsgPoll::Isntance();
    auto& queue = MultiThreadMsgMgr<int>::Instance();
    std::vector<int> seen;
    const auto note = [&](int value) { seen.push_back(value); };
    Job::Start([&] {
        // A callback that pushes another while the queue is being worked through must neither
        // block nor lose it.
        queue.PushCallback([&](int value) { queue.PushCallback(note, value); }, 1);
        queue.PushCallback([](int) { throw Error("failed"); }, 2);
        queue.PushCallback(note, 3);
    });
    StepUntil([&] { return seen.size() == 2; });
    // The value 1 goes through the queue twice, so its order relative to 3 is left open.
    EXPECT_THAT(seen, testing::UnorderedElementsAre(1, 3));
    EXPECT_THAT(TakeErrors(), ElementsAre("failed"));
}

TEST_F(ServicesTest, SingletonTakesTheOneInTheSceneAndIsNotMadeAgain) {
    const auto placed = SceneObject::New("placed")->Add<LuaDebugHotfix>();
    EXPECT_EQ(LuaDebugHotfix::InstanceThreadSafe(), placed);
    placed->sceneObject()->Destroy();
    Step();
    // Once the instance has been destroyed, asking for it gives null instead of a new one.
    EXPECT_FALSE(LuaDebugHotfix::Instance());
}

TEST_F(ServicesTest, OwnerOfASlotReplacesTheScriptsHandler) {
    // The handler added to InitMove would raise an error if it still ran after the native
    // assignment. npcTalk has no handler, and calling it must do nothing.
    Script("EventCenter.InitMove:Add(error); EventCenter.triggerEventBox = function(name) print(name, 1) end");
    Service<EventCenter>().InitMove = [] { Log::Info("owner"); };
    Script("EventCenter.InitMove(); EventCenter.npcTalk(); assert(Layers.trap == Layers.Trap and Layers.wall > 0)");
    // The script's function takes one parameter, so Lua drops the second argument.
    Service<EventCenter>().triggerEventBox("box", true);
    EXPECT_THAT(log, ElementsAre("owner", "box\t1"));
}

TEST_F(ServicesTest, StartUpRecordFillsTheConstants) {
    // The unknown key is ignored and missing ones take defaults, such as an empty buildType and a
    // false abDown. A value of the wrong type is an error that names its key.
    AppConst::Init(BaseConfig::Parse(R"({"ChannelID": "gp", "versionType": 1, "extra": 0})"));
    Script("assert(AppConst.isProduce and AppConst.ChannelID == 'gp' and AppConst.buildType == '')");
    EXPECT_EQ(log.size(), 7u);
    EXPECT_EQ(log[5], "============> AppConst Init abDown:False");
    EXPECT_THAT(ErrorOf([] { BaseConfig::Parse(R"({"abDown": 1})"); }), HasSubstr("abDown: expected true or false"));

    // Options are accepted with one dash or two, and the location is derived from the package
    // name.
    StartParamParser::Init(std::vector<std::string>{"--packageName", "com.x.huawei", "-useObb", "true"});
    EXPECT_EQ(Service<StartParamParser>().location, "Huawei");
    EXPECT_TRUE(Service<StartParamParser>().useObb);
}

}  // namespace
