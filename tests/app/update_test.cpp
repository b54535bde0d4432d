#include <atomic>
#include <filesystem>
#include <random>
#include <set>
#include <thread>

#include "core/app_const.h"
#include "core/event_center.h"
#include "core/game_main.h"
#include "core/util/file_util.h"
#include "engine/base/text.h"
#include "engine/io/preferences.h"
#include "pack/packer.h"
#include "platform/platform_base.h"
#include "resources/update/down_progress.h"
#include "script/lua_manager.h"
#include "support/faulty_server.h"
#include "support/game_test.h"
#include "support/small_disk.h"
#include "support/static_server.h"
#include "support/test_user.h"

namespace {

using enum Fault;
using testing::Contains;
using testing::Not;

constexpr const UpdateTexts& kTexts = kEnglishUpdateTexts;

std::string Noise(size_t size) {
    std::string bytes;
    std::generate_n(std::back_inserter(bytes), size, std::mt19937());
    return bytes;
}

constexpr bool kSanitized = __has_feature(address_sanitizer);

/// A figure of this process's memory from /proc, in bytes.
int64_t MemoryFigure(std::string_view name) {
    const std::string status = Files::Read("/proc/self/status");
    const size_t at = status.find(fmt::format("\n{}:", name));
    return ParseInteger(Trim(Split(status.substr(at + name.size() + 2), 'k').front())).value() * 1024;
}

/// An installed game of its own, with the real update view, and a server with a newer edition of it.
class UpdateTest : public GameTest {
protected:
    /// So short that a busy machine does not look like a stalled server.
    static constexpr double kShortFrame = 0.0005;

    UpdateTest() {
        for (const char* file : {"template/ui.json", "template/View/DownProgress.json", "shader/update_vortex.json",
                                 "image/update_panel.json", "image/update_corners.png"}) {
            Files::Write(game / "builtin/" + file, Files::Read(SourcePath("content/builtin/") + file));
        }
        Files::Write(game / "builtin/scene/main.json", R"({"objects": [
            {"name": "SdkCallBack", "components": [{"kind": "SdkCallBack"}]},
            {"template": "template/ui", "name": "ui", "components": [{"kind": "GameMain", "config": "text/startup"}]}]})");
        Files::Write(game / "startup.json", R"({"ChannelID": "test", "abDown": true})");
        Files::Write(game / "scripts/common/common.lua", "");
        Files::Write(game / "assets/kept.txt", "the same in both editions");
        Install("shipped");
    }

    void PackEdition(const std::string& edition, const std::string& out, const std::string& assetUrl) {
        Files::Write(game / "scripts/Main.lua", fmt::format(R"(
            return {{Start = function(text) edition, versionText = "{}", text; print(edition); App.Quit(0) end}})",
                                                            edition));
        Pack({.content = {game.path()}, .out = out, .assetUrl = assetUrl});
    }

    void Install(const std::string& edition) { PackEdition(edition, packaged.path(), ""); }

    void Publish(size_t newBytes = 1000) {
        Files::Write(game / "assets/new.txt", Noise(newBytes));
        PackEdition("published", server.root.path(), server.url("/android"));
        config.settings.Set("versionUrl", server.url("/version.json"));
    }

    void EditVersionFile(const Json::Members& changes) {
        Json file = Json::Parse(Files::Read(server.root / "version.json"));
        for (const auto& [key, value] : changes) file.Set(key, value);
        Files::Write(server.root / "version.json", file.Dump());
    }

    void PublishList(const std::string& list) {
        Files::Write(server.root / "android/md5/md5", list);
        EditVersionFile({{"assetMd5", Util::md5(list)}});
    }

    /// Each of the three gives the edition that has started, or else the text in the message box.
    std::string Launch() {
        config.settings.Set("addressOpener", "true");
        Restart();
        Preferences::SetText("language", "en");
        Files::Delete(writable / "analytics.jsonl");
        App::LoadFirstScene("main");
        Step(2, kShortFrame);
        return Outcome();
    }

    std::string Press(const char* button = "okBtn") {
        // The middle of the background lies under the box.
        TestUser(*this).Click(button == std::string_view("okBtn") ? TestUser::PlaceOf(button) : Vec2(20, 20));
        return Outcome();
    }

    std::string Outcome() {
        const auto ended = [&] { return Lua::LuaManager::instance() || view()->MessageShow->activeSelf(); };
        const size_t seen = log.size();
        // Once a file has failed, time may fly.
        StepUntil(
            [&] {
                const auto failed = [](const std::string& line) { return ::Contains(line, "该资源下载错误"); };
                if (std::any_of(log.begin() + seen, log.end(), failed)) Step();
                return ended();
            },
            kShortFrame);
        return Lua::LuaManager::instance() ? Script<std::string>("return edition") : view()->body->text();
    }

    static Handle<DownProgress> view() { return SceneObject::FindComponent<DownProgress>(); }

    /// The update's events since the last launch.
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        const std::string lines = Files::Read(writable / "analytics.jsonl");
        for (const std::string_view line : Md5List::Lines(lines))
            names.push_back(Json::Parse(line).Find("event")->AsText());
        names.erase(names.begin(), std::ranges::find(names, "StartUnzipRes"));
        return names;
    }

    std::string ListIn(const TempFolder& folder) const { return Util::GetFileContent(folder / "android/md5/md5"); }

    static std::set<std::string> LinesOf(const std::string& list) {
        const std::vector<std::string_view> lines = Md5List::Lines(list);
        return {lines.begin(), lines.end()};
    }

    /// What a batch that has not ended leaves of the installed list: the lines that the server's list keeps.
    std::set<std::string> Kept() const {
        std::set<std::string> kept;
        std::ranges::set_intersection(LinesOf(ListIn(packaged)), LinesOf(ListIn(server.root)),
                                      std::inserter(kept, kept.end()));
        return kept;
    }

    /// No file in the update folder passes for another than the one that its line names.
    void ExpectNoFileInDisguise() const {
        const std::string list = ListIn(writable);
        for (const std::string_view line : Md5List::Lines(list)) {
            const std::vector<std::string_view> fields = Split(line, ':');
            const std::string file = writable / "android/" + std::string(fields[0]);
            const std::optional<std::string> bytes = Files::ReadIfExists(file);
            if (!bytes || std::to_string(bytes->size()) != fields[2] || Files::Exists(file + "__")) continue;
            EXPECT_EQ(Util::sha256(*bytes), fields[1]) << line;
        }
    }

    void ExpectTheServersFiles() const {
        const std::vector<std::string> names = Files::List(writable / "android");
        EXPECT_THAT(names, testing::IsSupersetOf({"md5/md5", "new.tex", "platform/gamelua64"}));
        for (const std::string& name : names) {
            EXPECT_TRUE(Files::Read(writable / "android/" + name) ==
                        Files::ReadIfExists(server.root / "android/" + name))
                << name;
        }
    }

    TempFolder game;
    FaultyServer server;
};

TEST_F(UpdateTest, WithoutAServerThePackagedVersionFileStartsTheScripts) {
    EXPECT_EQ(Launch(), "shipped");
    EXPECT_EQ(Script<std::string>("return versionText"), Files::Read(packaged / "version.json"));
    EXPECT_THAT(Events(), ElementsAre("StartUnzipRes", "checkVersion", "checkVersionURL", "checkVersionURLResult",
                                      "checkVersionURLOK", "checkVersionSuccess"));
    EXPECT_EQ(view()->progressTxt->text(), kTexts.initmes);
    Script("EventCenter.downLoadTextChange('from a script')");
    EXPECT_EQ(view()->progressTxt->text(), "from a script");
}

TEST_F(UpdateTest, TheScriptsWaitForThePlatformAndWithoutBundlesGetNoVersion) {
    Files::Write(game / "startup.json", R"({"abDown": false})");
    Install("shipped");
    Restart();
    App::LoadFirstScene("main");
    Step(3);
    Platform::Manager::Instance()->GetInitSDK = false;
    Step(20);
    EXPECT_FALSE(Lua::LuaManager::instance());
    Platform::Manager::Instance()->GetInitSDK = true;
    Step();
    Script("assert(edition == 'shipped' and versionText == '')");
    EXPECT_THAT(Events(), ElementsAre("StartUnzipRes"));
    // The built-in resources have no bundle index and no sprite map, which stops nothing.
    EXPECT_THAT(TakeErrors(), Contains("there is no bundle index"));
}

TEST_F(UpdateTest, AnUnreadableStartUpRecordBringsTheBoxBackUntilItCanBeRead) {
    Restart();
    Preferences::SetText("language", "sch");
    App::LoadFirstScene("main");
    const std::string record = std::exchange(GameMain::instance()->config->text, "{");
    Step(2);
    EXPECT_EQ(Outcome(), kChineseUpdateTexts.tipmes5);
    EXPECT_EQ(Press(), kChineseUpdateTexts.tipmes5);
    GameMain::instance()->config->text = record;
    EXPECT_EQ(Press(), "shipped");
    EXPECT_EQ(TakeErrors().size(), 2u);
}

TEST_F(UpdateTest, OnlyWhatHasChangedIsFetchedAndOnlyOnce) {
    Publish();
    Files::Write(writable / "android/md5/md5", "");
    Files::Write(server.root / "android/empty", "");
    PublishList(ListIn(server.root) + "empty:" + Util::md5("") + ":0:\r\nplatform/lua32:0:1:lua:\nshort:0:1\n");
    EXPECT_EQ(Launch(), "published");
    ExpectTheServersFiles();
    EXPECT_TRUE(Files::Exists(writable / "android/empty"));
    EXPECT_THAT(server.TakeRequests("/android/kept.tex"), IsEmpty());
    EXPECT_THAT(Events(), testing::IsSupersetOf({"checkMd5Success", "startDownAssets", "DownAssetsSuccess"}));
    EXPECT_EQ(Service<AppConst>().subVersion, server.url("/android").substr(std::size("http://127.0.0")));

    EXPECT_EQ(Launch(), "published");
    EXPECT_EQ(server.TakeRequests("/android/md5/md5").size(), 1u);
    // Cut short just before its last step, the update finds every file complete.
    Files::Write(writable / "android/md5/md5", ListIn(packaged));
    EXPECT_EQ(Launch(), "published");
    ExpectTheServersFiles();
    EXPECT_EQ(server.TakeRequests("/android/new.tex").size(), 1u);
}

TEST_F(UpdateTest, TheVersionFileIsTriedTwiceAndAnEarlierRecordServes) {
    Publish();
    server.Misbehave("/version.json", {Broken, WrongBody, NotFound, None});
    server.Misbehave("/android/md5/md5", {Broken, None});
    EXPECT_EQ(Launch(), kTexts.tipmes1);
    EXPECT_THAT(Events(),
                testing::IsSupersetOf({"checkVersionURLError", "checkVersionURLParseError", "checkVersionFail"}));
    EXPECT_EQ(Press(), kTexts.tipmes5);
    EXPECT_THAT(Files::Read(writable / "analytics.jsonl"), HasSubstr(R"("Times":"2")"));

    server.Misbehave("/version.json", {WrongBody});
    EXPECT_EQ(Press(), "published");
    Script("assert(versionText == '')");
    TakeErrors();
}

TEST_F(UpdateTest, ADevelopmentBuildWithALocalServerTriesOnce) {
    Files::Write(game / "startup.json",
                 R"({"abDown": true, "versionType": 0, "remoteFun": "desk", "buildType": "dev"})");
    Install("shipped");
    Files::Write(packaged / "version.json", "no JSON");
    EXPECT_EQ(Launch(), kTexts.tipmes1);
    EXPECT_THAT(TakeErrors(), ElementsAre("本地配置的buildType = dev", "version解析失败:no JSON"));
    EXPECT_TRUE(Logged("开始连接本地配置:http://desk/vortmark/test/android/config"));
}

TEST_F(UpdateTest, OnlyAKeyThatTheUpdateReadsMustHaveItsType) {
    Publish();
    // While the versions agree, nothing reads the offers.
    EditVersionFile({{"port", 8080},
                     {"notice", 5},
                     {"ip", Json::Array{"one", "two"}},
                     {"shopUrl", 1},
                     {"shopUrlMes", 2},
                     {"apkUrl", 3},
                     {"apkMd5", false},
                     {"apkSize", "big"}});
    EXPECT_EQ(Launch(), "published");

    const auto refused = [&](const Json::Members& changes) {
        EditVersionFile(changes);
        return Launch() == kTexts.tipmes1 && Events().back() == "checkVersionFail" && TakeErrors().size() == 2;
    };
    // For another version the store's keys are read, and without a store the installer's, one at a time.
    EXPECT_TRUE(refused({{"version", "9"}}));
    EXPECT_TRUE(refused({{"shopUrl", "https://shop.invalid"}}));
    EditVersionFile({{"shopUrlMes", "Come along"}});
    EXPECT_EQ(Launch(), "Come along");
    EXPECT_TRUE(refused({{"shopUrl", ""}, {"apkUrl", server.url("/game.apk")}}));
    EXPECT_TRUE(refused({{"apkMd5", ""}}));
    EditVersionFile({{"apkSize", 2048}});
    EXPECT_EQ(Launch(), std::string(kTexts.androidUpdate) + "2.0KB");
    EXPECT_TRUE(refused({{"version", 1}}));
    EXPECT_TRUE(refused({{"version", ""}, {"assetUrl", 1}}));
}

TEST_F(UpdateTest, AVersionFileFromTheWebMayNameOnlyAddressesOnTheWeb) {
    Publish();
    const std::string onThisDevice = FileUrl(server.root.path() + "/android");
    EditVersionFile({{"assetUrl", onThisDevice}});
    EXPECT_EQ(Launch(), kTexts.tipmes1);
    EXPECT_THAT(Events(), Contains("checkVersionURLParseError"));
    EditVersionFile({{"assetUrl", server.url("/android")}, {"version", "9"}, {"apkUrl", FileUrl("/etc/hostname")}});
    EXPECT_EQ(Launch(), kTexts.tipmes1);
    EXPECT_THAT(TakeErrors(), testing::Each(HasSubstr("version解析失败:")));
    EXPECT_FALSE(std::filesystem::exists(writable / "android"));

    // The packaged one may name the package's own files.
    PackEdition("shipped", packaged.path(), FileUrl(packaged.path() + "/android"));
    config.settings.Set("versionUrl", "");
    EXPECT_EQ(Launch(), "shipped");
}

TEST_F(UpdateTest, AVersionFileOfMoreThanAFewMegabytesIsRefusedAndOneThatIsNoJsonIsLoggedInPart) {
    Publish();
    EditVersionFile({{"notice", std::string(5 << 20, 'n')}});
    EXPECT_EQ(Launch(), kTexts.tipmes1);
    EXPECT_THAT(Events(), Contains("checkVersionURLError"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("longer than"), HasSubstr("longer than")));

    Files::Write(server.root / "version.json", "[" + std::string(1 << 20, '{'));
    EXPECT_EQ(Launch(), kTexts.tipmes1);
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], testing::StartsWith("version解析失败:[{{{"));
    EXPECT_THAT(errors[0], testing::EndsWith("… (1048577 bytes in all)"));
    EXPECT_LT(errors[0].size(), 400u);
}

TEST_F(UpdateTest, AServersListWithoutEndIsCutAtItsCapAndTheBoxOffersATry) {
    Publish();
    server.Misbehave("/android/md5/md5", {Endless});
    // The peak of the memory goes back to what is in use now.
    Files::Write("/proc/self/clear_refs", "5");
    const int64_t before = MemoryFigure("VmRSS");
    EXPECT_EQ(Launch(), kTexts.tipmes5);
    EXPECT_LT(server.endlessBytes, 2 * Md5List::kLongest);
    // The sanitizer keeps what was freed for a while.
    if (!kSanitized) EXPECT_LT(MemoryFigure("VmHWM") - before, 3 * Md5List::kLongest);
    EXPECT_THAT(TakeErrors(), ElementsAre(AllOf(HasSubstr("/android/md5/md5: "),
                                                HasSubstr(fmt::format("longer than {} bytes", Md5List::kLongest)))));

    server.Misbehave("/android/md5/md5", {None});
    EXPECT_EQ(Press(), "published");
}

TEST_F(UpdateTest, APatchThatAnUpdateWithdrawsNoLongerRuns) {
    const std::string patchRuns = "Util.LoadCodePatches(); return patched == true";
    Files::Write(game / "assets/patches/main.lua", "patched = true");
    Install("shipped");
    Launch();
    EXPECT_TRUE(Script<bool>(patchRuns));

    Files::Delete(game / "assets/patches/main.lua");
    Publish();
    EXPECT_EQ(Launch(), "published");
    EXPECT_FALSE(Script<bool>(patchRuns));
}

TEST_F(UpdateTest, AListThatCannotBeTrustedIsRefused) {
    Publish();
    const std::string sound = ListIn(server.root);
    const auto expectRefusal = [&] {
        EXPECT_EQ(Launch(), kTexts.tipmes5);
        EXPECT_EQ(Events().back(), "checkMd5Failed");
        EXPECT_THAT(Files::List(writable / "android"), ElementsAre("md5/md5"));
        EXPECT_EQ(ListIn(writable), ListIn(packaged));
        EXPECT_EQ(TakeErrors().size(), 1u);
    };
    for (const char* line :
         {"../a:0:1:", "a/../../b:0:1:", "/tmp/a:0:1:", "..\\a:0:1:", "a:0:big:", "a:0:-1:", "a:0:2147483648:",
          "more64::1:lua:", "platform/lua64::1:", "patches_main.tex::1:", ".:0:1:", "sub/:0:1:", "a/./b:0:1:",
          "a//b:0:1:", "md5:0:1:", "md5/md5:0:1:", "md5\\a:0:1:", "platform:0:1:"}) {
        SCOPED_TRACE(line);
        PublishList(sound + line);
        expectRefusal();
    }
    PublishList("");
    expectRefusal();

    PublishList(sound);
    EditVersionFile({{"assetMd5", ""}});
    expectRefusal();
    server.Misbehave("/android/md5/md5", {WrongBody, None});
    PublishList(sound);
    expectRefusal();
    std::string digest = Util::md5(sound);
    std::ranges::transform(digest, digest.begin(), ::toupper);
    EditVersionFile({{"assetMd5", digest}});
    EXPECT_EQ(Press(), "published");
}

TEST_F(UpdateTest, TheFilesOfAnUnfinishedUpdateWaitForAListThatNamesThem) {
    // Scripts of the installed ones' size, so that only the list can tell them apart.
    Files::Write(game / "assets/new.txt", Noise(1000));
    PackEdition("shopped", server.root.path(), server.url("/android"));
    config.settings.Set("versionUrl", server.url("/version.json"));
    const std::string scripts = "android/platform/gamelua64";
    ASSERT_EQ(Files::Read(server.root / scripts).size(), Files::Read(packaged / scripts).size());
    server.Misbehave("/android/new.tex", {NotFound});
    EXPECT_EQ(Launch(), kTexts.tipmes4);
    EXPECT_EQ(Files::Read(writable / scripts), Files::Read(server.root / scripts));
    EXPECT_EQ(LinesOf(ListIn(writable)), Kept());
    TakeErrors();

    // The server goes back to the installed edition, whose scripts run, not the newer ones on the device.
    Files::Delete(game / "assets/new.txt");
    PackEdition("shipped", server.root.path(), server.url("/android"));
    EXPECT_EQ(Press(), "shipped");
    EXPECT_EQ(Launch(), "shipped");
    EXPECT_EQ(ListIn(writable), ListIn(packaged));

    server.Misbehave("/android/new.tex", {None});
    Publish();
    EXPECT_EQ(Launch(), "published");
    ExpectTheServersFiles();
}

TEST_F(UpdateTest, AFileDamagedAfterTheUpdateIsFetchedAgain) {
    Publish();
    EXPECT_EQ(Launch(), "published");
    server.TakeRequests("/android/md5/md5");
    server.TakeRequests("/android/new.tex");

    Files::Write(writable / "android/new.tex", "cut short");
    EXPECT_EQ(Launch(), "published");
    Files::Delete(writable / "android/new.tex");
    EXPECT_EQ(Launch(), "published");
    EXPECT_EQ(server.TakeRequests("/android/new.tex").size(), 2u);
    EXPECT_THAT(server.TakeRequests("/android/md5/md5"), IsEmpty());
    EXPECT_THAT(server.TakeRequests("/android/kept.tex"), IsEmpty());
    ExpectTheServersFiles();

    // Spoilt at its own size, the scripts can only be found out when they are opened or read.
    const std::string scripts = writable / "android/platform/gamelua64";
    const std::string sound = Files::Read(scripts);
    for (const auto& [spoilt, error] : {std::pair(std::string(sound.size(), 'x'), "cannot open the bundle"),
                                        {sound.substr(0, sound.size() - 1) + '\xff', "cannot read"}}) {
        SCOPED_TRACE(error);
        Files::Write(scripts, spoilt);
        EXPECT_EQ(Launch(), kTexts.tipmes5);
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr(error)));
        EXPECT_EQ(Press(), "published");
        ExpectTheServersFiles();
    }
}

TEST_F(UpdateTest, ALargeDownloadAsksOnceAndAFailedOneKeepsWhatItDidNotChange) {
    Publish(5'300'000);
    server.Misbehave("/android/new.tex", {NotFound});
    EXPECT_EQ(Launch(), std::string(kTexts.downMes) + "5.1MB。");
    EXPECT_EQ(Press("bgBtn"), std::string(kTexts.downMes) + "5.1MB。");
    EXPECT_EQ(Press(), kTexts.tipmes4);
    EXPECT_EQ(Events().back(), "DownAssetsFailed");
    EXPECT_EQ(LinesOf(ListIn(writable)), Kept());

    server.Misbehave("/android/new.tex", {Cut, None});
    EXPECT_EQ(Press(), "published");
    ExpectTheServersFiles();
    EXPECT_THAT(view()->speedTxt->text(), testing::MatchesRegex("[0-9]+\\.[0-9]KB"));
    TakeErrors();
}

TEST_F(UpdateTest, AFailedBatchOfManyBundlesNamesOnlyAFew) {
    Publish();
    std::string list = ListIn(server.root);
    for (int i = 0; i < 25; ++i) list += fmt::format("gone/{}.tex:{}:1:\n", i, Util::md5(""));
    PublishList(list);
    EXPECT_EQ(Launch(), kTexts.tipmes4);
    const auto count = [&](std::string_view part) {
        return std::ranges::count_if(log, [&](const std::string& line) { return ::Contains(line, part); });
    };
    // With the 4 bundles that the edition changes: the missing ones take every slot, so none of the 29 is fetched.
    EXPECT_EQ(count("DownAsset 需要下载资源："), 10);
    EXPECT_EQ(count("… and 19 more"), 2);
    // Each attempt has logged its error too; the batch's own account is the rest.
    const std::vector<std::string> errors = TakeErrors();
    const auto attempts =
        std::ranges::count_if(errors, [](const std::string& line) { return ::Contains(line, "该资源下载错误"); });
    EXPECT_EQ(count("该资源下载错误") - attempts, 10);
}

TEST_F(UpdateTest, ADiskThatRefusesEndsInTheBox) {
    Publish();
    Files::Write(writable / "android", "in the folder's way");
    EXPECT_EQ(Launch(), kTexts.tipmes5);
    Files::Delete(writable / "android");

    // The list is written under this name first.
    Files::Write(writable / "android/md5/md5", ListIn(packaged));
    std::filesystem::create_directory(writable / "android/md5/md5.new");
    EXPECT_EQ(Press(), kTexts.tipmes5);
    EXPECT_THAT(Events(), Not(Contains("DownAssetsSuccess")));
    std::filesystem::remove(writable / "android/md5/md5.new");
    EXPECT_EQ(Press(), "published");
    ExpectTheServersFiles();
    TakeErrors();
}

TEST_F(UpdateTest, AnotherVersionIsOfferedInTheStore) {
    Publish();
    EditVersionFile({{"version", nullptr}, {"shopUrl", "https://shop.invalid"}, {"apkUrl", "unused"}});
    const std::string offer = std::string(kTexts.shopUpdate) + "\n<color=#67d>https://shop.invalid</color>";
    EXPECT_EQ(Launch(), offer);
    EditVersionFile({{"shopUrlMes", "Come along"}});
    EXPECT_EQ(Press(), "Come along");
    EditVersionFile({{"version", ""}});
    EXPECT_EQ(Press("bgBtn"), "shipped");
    EXPECT_THAT(Events(), testing::IsSupersetOf({"goShopShow", "goShop", "goShopUrl", "checkVersionEmpty"}));
}

TEST_F(UpdateTest, AnotherVersionIsFetchedAsAnInstaller) {
    Publish();
    const std::string installer = Noise(2048);
    Files::Write(server.root / "game.apk", installer);
    EditVersionFile(
        {{"version", "9"}, {"apkUrl", server.url("/game.apk")}, {"apkSize", 2048}, {"apkMd5", Util::md5(installer)}});
    server.Misbehave("/game.apk", {Cut, Broken});
    EXPECT_EQ(Launch(), std::string(kTexts.androidUpdate) + "2.0KB");
    EXPECT_EQ(Press(), kTexts.tipmes3);
    EXPECT_EQ(view()->progressTxt->text(), "50.0%");

    server.Misbehave("/game.apk", {None});
    EXPECT_EQ(Press(), kTexts.tipmes2);
    EXPECT_EQ(server.TakeRequests("/game.apk").back().range, "bytes=1024-");
    EXPECT_EQ(Files::Read(writable / "1.apk"), installer);
    EXPECT_EQ(Events().back(), "updateApkSuccess");
    TakeErrors();
}

TEST_F(UpdateTest, KilledAgainAndAgainTheGameEndsWithTheServersFiles) {
    const StaticServer nginx(server.root.path(), "limit_rate 300k;");
    Files::Write(game / "assets/new.txt", Noise(1'500'000));
    PackEdition("published", server.root.path(), nginx.url("/android"));

    ProgramResult run{.status = -1};
    for (double seconds = 0.02; run.status != 0; seconds *= 1.25) {
        ASSERT_LT(seconds, 60) << run.output;
        run = RunProgram({"timeout", "--signal=KILL", std::to_string(seconds), BuildPath("bin/vortmark"), "--headless",
                          "--packaged", packaged.path(), "--writable", writable.path(), "--set",
                          "versionUrl=" + nginx.url("/version.json")});
        EXPECT_THAT(run.output, Not(HasSubstr("\nshipped\n")));
        if (ListIn(writable) == ListIn(server.root)) ExpectTheServersFiles();
        ExpectNoFileInDisguise();
    }
    EXPECT_THAT(run.output, HasSubstr("\npublished\n"));
    ExpectTheServersFiles();
    EXPECT_THAT(nginx.AccessLog(), HasSubstr("206 /android/new.tex"));
}

/// The update on a small disk of its own, which holds the writable folder.
class SmallDiskTest : public UpdateTest {
protected:
    static constexpr int64_t kDiskSize = 96 << 20;

    void SetUp() override {
        if (!disk_.refusal.empty()) GTEST_SKIP() << "no small disk can be mounted here: " << disk_.refusal;
    }

    ~SmallDiskTest() override { Shutdown(); }

    /// Watches the disk's free space on a thread of its own, and gives the least that it has seen.
    int64_t LeastFreeSpaceWhile(const std::function<void()>& work) const {
        std::atomic<bool> done = false;
        std::atomic<int64_t> least = Files::FreeSpace(writable.path());
        std::thread watch([&] {
            while (!done) {
                least = std::min<int64_t>(least, Files::FreeSpace(writable.path()));
                std::this_thread::yield();
            }
        });
        const ScopeExit joined([&] {
            done = true;
            watch.join();
        });
        work();
        return least;
    }

private:
    const SmallDisk disk_{writable.path(), kDiskSize};
};

TEST_F(SmallDiskTest, NoDownloadTakesTheDisksLastSpace) {
    // The little that another file leaves free refuses a bundle, and the box says why.
    Publish();
    Files::Write(writable / "filler",
                 std::string(Files::FreeSpace(writable.path()) - Web::DownItem::kDiskReserve + 4096, 'f'));
    EXPECT_EQ(Launch(), kTexts.tipmes6);
    EXPECT_EQ(Events().back(), "DownAssetsFailed");
    EXPECT_FALSE(Files::Exists(writable / "android/new.tex"));
    Files::Delete(writable / "filler");
    EXPECT_EQ(Press(), "published");

    // An installer of no given size that never ends stops above the reserve and leaves nothing behind.
    const std::string version = Json::Parse(Files::Read(server.root / "version.json")).Find("version")->AsText();
    const std::string installer = Noise(2048);
    Files::Write(server.root / "game.apk", installer);
    EditVersionFile({{"version", "9"}, {"apkUrl", server.url("/game.apk")}, {"apkMd5", Util::md5(installer)}});
    server.Misbehave("/game.apk", {Endless});
    EXPECT_EQ(Launch(), std::string(kTexts.androidUpdate) + "1KB");
    const int64_t least = LeastFreeSpaceWhile([&] { EXPECT_EQ(Press(), kTexts.tipmes6); });
    // Give or take what the log and the analytics add meanwhile.
    EXPECT_GT(least, Web::DownItem::kDiskReserve - (1 << 20));
    EXPECT_LT(least, Web::DownItem::kDiskReserve + (8 << 20));
    EXPECT_FALSE(Files::Exists(writable / "1.apk") || Files::Exists(writable / "1.apk__"));
    EXPECT_EQ(Events().back(), "updateApkFail");

    EditVersionFile({{"version", version}});
    EXPECT_EQ(Launch(), "published");
    TakeErrors();
}

}  // namespace
