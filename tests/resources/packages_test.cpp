/*
 * Tests how packages of bundles reach the device: DownManager works out what is lacking and
 * fetches it from a local server, Manager unpacks the packs shipped with the game, and code
 * patches run after that in scripts. The download tests fill state.md5objs with records of known
 * size, so the expected sums can be worked out by hand. Calls go mostly through the script
 * interface, with callbacks that note their arguments, and StepUntil runs frames until an answer
 * has come.
 */
#include <filesystem>

#include "core/event_center.h"
#include "core/util/file_util.h"
#include "engine/io/preferences.h"
#include "engine/io/zip.h"
#include "resources/manager.h"
#include "resources/packages/down_manager.h"
#include "resources/update/local_files.h"
#include "support/faulty_server.h"
#include "support/game_test.h"

namespace {

using namespace Res;

class PackageTest : public GameTest {
protected:
    PackageTest() {
        // The members, among them the server and the reference to the state, are set up before
        // this body runs, so the server's address can be used here.
        Service<Manager::Variables>().abdown = true;
        state.versionObj = VersionObject{.assetUrl = server.url()};
    }

    /// A file of 100 bytes on the server, of which the device has the first `have`.
    void AddRecord(const std::string& name, PackType type, size_t have = 0) {
        // The name is filled up with dashes to 100 bytes, so "f7" gets 98 of them. Files differ in
        // content and md5 but have the same size.
        const std::string bytes = fmt::format("{:-<100}", name);
        Files::Write(server.root / name, bytes);
        state.md5objs.push_back({name, Util::md5(bytes), 100, type});
        if (have == 0) return;
        Files::Write(Manager::MicroResPath() + name, bytes.substr(0, have));
        // The marker beside a partial copy holds the full size.
        Files::Write(Manager::MicroResPath() + name + "__", "100");
    }

    /// Runs a call in which `done` stands for a callback, and gives what that was called with.
    std::string Outcome(const std::string& call) {
        // The call is pasted in as script text, so it may be followed by further statements.
        // Because of tostring, even a callback without a value ends the wait.
        Script("outcome = nil; function done(value) outcome = tostring(value) end; Res.DownManager." + call);
        StepUntil([&] { return Script<bool>("return outcome ~= nil"); }, 0.001);
        return Script<std::string>("return outcome");
    }

    FaultyServer server;
    DownManager::Variables& state = Service<DownManager::Variables>();
};

TEST_F(PackageTest, WithoutRecordsEverythingIsAnsweredAtOnce) {
    // The answers are checked in the same script run, with no frame between, so both callbacks
    // must be called before the calls return.
    Script(R"(
        local answers = {}
        local function note(value) answers[#answers + 1] = tostring(value) end
        Res.DownManager.PackageRequireDownSize_new(PackType.all, note, true)
        Res.DownManager.DownPackage(PackType.IntToEnum(6), nil, note, nil, false, 1000)
        assert(table.concat(answers, " ") == "0 true"))");
}

TEST_F(PackageTest, EveryWayOfAskingGivesTheSameSize) {
    const auto fill = [&] {
        DownManager::Init();
        for (int i = 0; i < 20; ++i) {
            // The device has 0, 50 or 100 bytes in turn. Among the 18 needed files, six lack 100
            // bytes and six lack 50, which makes 900. The two fonts would add 150, but they do not
            // count even for PackType.all.
            AddRecord(fmt::format("f{}", i), i < 18 ? PackType::need : PackType::font, i % 3 * 50);
        }
    };
    for (const int workers : {0, 3, 9}) {
        fill();
        // The number of workers is brought into the range 1 to 5, so 0 becomes 1 and 9 becomes 5.
        // With 5 workers, each gets 20 / 5 = 4 records.
        state.CalDownSize_Thread_Count = workers;
        EXPECT_EQ(Outcome("PackageRequireDownSize_new(PackType.all, done, true)"), "900");
        // The six files that are already complete are struck off the list while the size is worked
        // out, and 14 remain.
        EXPECT_EQ(state.md5objs.size(), 14u);
        EXPECT_EQ(state.CalDownSize_Thread_Count, std::clamp(workers, 1, 5));
    }
    EXPECT_TRUE(Logged("启用线程数量：5, md5objs.Count():20, seg_len : 4"));
    EXPECT_TRUE(Logged("Sorted remove md5 obj idx list : 2,5,8,11,14,17"));

    fill();
    EXPECT_EQ(Outcome("PackageRequireDownSize_new(PackType.first, done, false)"), "0");
    EXPECT_EQ(Outcome("PackageRequireDownSize_new(PackType.need, done, false)"), "900");
    EXPECT_EQ(state.md5objs.size(), 14u);

    fill();
    int size = 0;
    // The routine is run directly here and looks at one record in each frame: after 19 of the 20
    // frames there is no answer, and the last one brings it.
    state._Md5RequireInfo = Md5RequireInfo{.resultCallback = [&](int sum) { size = sum; }};
    StartServiceRoutine(DownManager::SyncCalMd5SizeCo());
    Step(19);
    EXPECT_EQ(size, 0);
    Step();
    EXPECT_EQ(size, 900);
    EXPECT_TRUE(Logged("need下载all_size:900"));
}

TEST_F(PackageTest, QuestionsMayOverlapAndOutliveTheListAndTheGame) {
    // Every fourth file is a font, so there are 30 needed files and 10 fonts. Each lacks 70 bytes,
    // which gives 2100 and 700.
    for (int i = 0; i < 40; ++i) AddRecord(fmt::format("f{}", i), i % 4 ? PackType::need : PackType::font, 30);
    state.CalDownSize_Thread_Count = 5;
    std::vector<int> sizes;
    const auto ask = [&](PackType type) {
        DownManager::PackageRequireDownSize_new(
            type, [&](int size) { sizes.push_back(size); }, true);
    };
    ask(PackType::need);
    ask(PackType::font);
    // The list is taken away while both questions are open, and the answers must still be
    // complete. Their order is left open, as either may finish first.
    const std::vector<Md5Obj> records = std::exchange(state.md5objs, {});
    StepUntil([&] { return sizes.size() == 2; });
    EXPECT_THAT(sizes, testing::UnorderedElementsAre(2100, 700));

    state.md5objs = records;
    ask(PackType::all);
    // No frame is stepped after the last question, so the game is closed without waiting for an
    // answer.
    Shutdown();
}

TEST_F(PackageTest, APackageIsFetchedAndAChangedOneIsTold) {
    AddRecord("sub/a", PackType::need, 50);
    AddRecord("b", PackType::first);
    AddRecord("c", PackType::font);
    // Keeps the first share, but the latest missing size.
    Script("function note(share, missing) firstShare, lacking = firstShare or share, missing end");
    EXPECT_EQ(Outcome("DownPackage(6, note, done, nil, false, 1e9)"), "true");
    // Of the 200 bytes in this package 50 are on the device, so the progress starts at 50 / 200 =
    // 0.25 and 150 are lacking. The number 6 takes in the needed and the first files but not the
    // font, which stays on the list.
    Script("assert(firstShare >= 0.25 and lacking == 150)");
    EXPECT_EQ(Files::Read(Manager::MicroResPath() + "sub/a"), Files::Read(server.root / "sub/a"));
    EXPECT_EQ(state.md5objs.size(), 1u);
    EXPECT_THAT(Files::Read(writable / "analytics.jsonl"), HasSubstr(R"("type":"6","Count":"2")"));

    server.Misbehave("/c", {Fault::Stall});
    // `error` stands in for a callback that must not be called, since it would raise at once.
    // Clear ends the stalled download, and that is told as false.
    EXPECT_EQ(Outcome("DownPackage(PackType.font, nil, done, error, false, 1e9); Res.DownManager.Clear()"), "false");
    server.Misbehave("/c", {Fault::WrongBody});
    // Here the roles are swapped: a body with the wrong md5 must be told through the fourth
    // argument, and the callback for the end must stay silent even when Clear follows.
    Script("Res.DownManager.DownPackage(PackType.font, nil, error, function() changed = true end, false, 1e9)");
    StepUntil([&] { return Logged("md5不对"); });
    DownManager::Clear();
    Advance(1);
    Script("assert(changed)");

    state.md5objs.push_back({"../../escape", "", 1, PackType::other1});
    // A name that leads out of the folder raises an error in the script before any size is given.
    EXPECT_THAT(ScriptError("Res.DownManager.PackageRequireDownSize_new(32, print, true)"), HasSubstr("leads out"));
}

TEST_F(PackageTest, AChapterIsItsBundleAndItsDependencies) {
    Supply({{"assets/chapter/chapter1.json", R"({"kind": "ObjectResData", "cellList": [{"key": "a", "obj": "fx"}]})"},
            {"assets/fx.json", R"({"name": "fx"})"}});
    AddRecord("chapter_chapter1.scr", PackType::chapter, 40);
    AddRecord("fx.pre", PackType::chapter);
    AddRecord("chapter_chapter2.scr", PackType::chapter);
    // The chapter lacks 60 bytes and its dependency fx lacks 100. Chapter 2 is of the same type
    // but is not counted.
    EXPECT_EQ(Script<int>("return Res.DownManager.ChapterRequireDownSize(1)"), 160);
    EXPECT_EQ(Outcome("DownChapterPackage(1, nil, done, nil, 1e9)"), "true");
    // The download leaves the finished records on the list. The next question about the size
    // strikes them off, so only chapter 2 remains.
    EXPECT_EQ(state.md5objs.size(), 3u);
    EXPECT_EQ(DownManager::ChapterRequireDownSize(1), 0);
    EXPECT_EQ(state.md5objs.size(), 1u);
}

class PackExportTest : public GameTest {
protected:
    PackExportTest() {
        // The two lines with text go with pack0.ab and pack1.ab. The blank line between them must
        // not count as a pack, and both line endings occur.
        Files::Write(packaged / "md5", "first\r\n\r\nsecond\n");
        Files::Write(packaged / "bundlemd5", "list");
        Files::Write(packaged / "pack0.ab", Zip::Compose({{"lua64", "scripts"}, {"sub/a", "a"}}, "qurim"));
        Files::Write(packaged / "pack1.ab", Zip::Compose({{"b", "b"}}, "qurim"));
        Service<Manager::Variables>()._assetbundlesavepath = save;
        Service<EventCenter>().downLoadProgressChange = [this](float share) { shares.push_back(share); };
    }

    void Export() {
        shares.clear();
        const RoutineHandle running = StartServiceRoutine(Manager::ExportStreamingAssets());
        StepUntil([&] { return !running.IsRunning(); });
    }

    const std::string save = writable / "save/";
    std::vector<float> shares;
};

TEST_F(PackExportTest, UnpacksOnceForEachList) {
    Export();
    // The list is stored as bundlemd5/md5, and lua64 is also put into the platform folder.
    EXPECT_THAT(Files::List(save), ElementsAre("b", "bundlemd5/md5", "lua64", "platform/lua64", "sub/a"));
    EXPECT_THAT(std::span(shares).first(2), ElementsAre(0.1f, 0.2f));
    Export();
    // No progress is reported, which shows that the second run had nothing to unpack.
    EXPECT_THAT(shares, IsEmpty());

    Script("Res.Manager.ClearAllAbBundle(); Res.Manager.PackClear()");
    EXPECT_FALSE(std::filesystem::exists(save));
    Export();
    EXPECT_EQ(Files::Read(save + "platform/lua64"), "scripts");
}

TEST_F(PackExportTest, ABadPackEndsTheExportAsFailed) {
    // The four cases are a pack that is not there, one that is no archive, one composed with
    // another password and one with an entry that leads out of the folder.
    const std::optional<std::string> packs[] = {std::nullopt, "no archive", Zip::Compose({{"b", "b"}}, "other"),
                                                Zip::Compose({{"../b", "b"}}, "qurim")};
    for (const std::optional<std::string>& pack : packs) {
        if (pack) {
            Files::Write(packaged / "pack1.ab", *pack);
        } else {
            Files::Delete(packaged / "pack1.ab");
        }
        Files::Write(save + "platform/lua64", "old");
        Export();
        EXPECT_EQ(TakeErrors().size(), 1u);
        // The old script bundle is gone and no md5 is noted, so a failed export cannot pass for a
        // finished one.
        EXPECT_FALSE(Files::Exists(save + "platform/lua64") || Preferences::Has("_packmd5"));
    }
    // This is where "../b" would have ended up, one level above the save folder.
    EXPECT_FALSE(Files::Exists(writable / "b"));

    // As when the scripts are started anew.
    Manager::PackCompressSuccess();
    Files::Write(packaged / "pack1.ab", Zip::Compose({{"b", "b"}}, "qurim"));
    Export();
    EXPECT_TRUE(Files::Exists(save + "platform/lua64"));
}

TEST_F(PackExportTest, WithoutASaveFolderOrAListNothingIsTouched) {
    Files::Delete(packaged / "md5");
    Export();
    // A list that cannot be fetched is logged but is no error: the check below expects only the
    // one about the save folder.
    EXPECT_TRUE(Logged("isDone:True-----wwwReponse.isHttpError:False-----wwwReponse.isNetworkError:True---"));

    Service<Manager::Variables>()._assetbundlesavepath.reset();
    EXPECT_EQ(Manager::SavedMd5ListPath(), std::nullopt);
    Export();
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("no save folder")));
    Manager::ClearAllAbBundle();
    EXPECT_TRUE(Logged("清空出错"));
}

using CodePatchTest = GameTest;

TEST_F(CodePatchTest, PatchesRunInOrderAndMayReplaceBoundMembers) {
    // With no patches present, the call has to do nothing and raise nothing.
    Script("Util.LoadCodePatches()");
    // The patch keeps the old function in a local before it replaces the member, or the new one
    // would call itself. An md5 in hex has 32 characters.
    Supply({{"assets/patches/main.lua", "local md5 = Util.md5; Util.md5 = function(text) return #md5(text) end"}});
    Script("Util.LoadCodePatches(); assert(Util.md5('a') == 32)");

    // main has to run first. Otherwise `order` would be nil and the message would be about joining
    // strings.
    Supply({{"assets/patches/main.lua", "order = 'main'"}, {"assets/patches/firstpass.lua", "error(order .. '!')"}});
    EXPECT_THAT(ScriptError("Util.LoadCodePatches()"), HasSubstr("patches/firstpass:1: main!"));
}

}  // namespace
