#include <filesystem>
#include <random>
#include <set>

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
    // Cut short just before its switch, the update finds every file complete in the staging folder.
    Files::Write(writable / "android/md5/md5", ListIn(packaged));
    for (const std::string& name : Files::List(writable / "android")) {
        if (name != "md5/md5") Files::Write(writable / "staging/" + name, Files::Read(writable / "android/" + name));
    }
    std::filesystem::remove_all(writable / "android");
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

TEST_F(UpdateTest, TheFilesOfAnUnfinishedUpdateWaitInTheStagingFolder) {
    // Scripts of the installed ones' size, so that only the list can tell them apart.
    Files::Write(game / "assets/new.txt", Noise(1000));
    PackEdition("shopped", server.root.path(), server.url("/android"));
    config.settings.Set("versionUrl", server.url("/version.json"));
    const std::string scripts = "platform/gamelua64";
    ASSERT_EQ(Files::Read(server.root / "android/" + scripts).size(),
              Files::Read(packaged / "android/" + scripts).size());
    server.Misbehave("/android/new.tex", {NotFound});
    EXPECT_EQ(Launch(), kTexts.tipmes4);
    EXPECT_EQ(Files::Read(writable / "staging/" + scripts), Files::Read(server.root / "android/" + scripts));
    EXPECT_THAT(Files::List(writable / "android"), ElementsAre("md5/md5"));
    EXPECT_EQ(ListIn(writable), ListIn(packaged));
    TakeErrors();

    // The server goes back to the installed edition, which simply stays, and what was staged for the other goes.
    Files::Delete(game / "assets/new.txt");
    PackEdition("shipped", server.root.path(), server.url("/android"));
    EXPECT_EQ(Press(), "shipped");
    EXPECT_FALSE(std::filesystem::exists(writable / "staging"));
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
    EXPECT_EQ(ListIn(writable), ListIn(packaged));

    server.Misbehave("/android/new.tex", {Cut, None});
    EXPECT_EQ(Press(), "published");
    ExpectTheServersFiles();
    EXPECT_THAT(view()->speedTxt->text(), testing::MatchesRegex("[0-9]+\\.[0-9]KB"));
    TakeErrors();
}

TEST_F(UpdateTest, ADiskThatRefusesEndsInTheBox) {
    Publish();
    // The list is written under this name first, at the end of the switch, which the next start finishes.
    Files::Write(writable / "android/md5/md5", ListIn(packaged));
    std::filesystem::create_directory(writable / "android/md5/md5.new");
    EXPECT_EQ(Launch(), kTexts.tipmes5);
    EXPECT_THAT(Events(), Not(Contains("DownAssetsSuccess")));
    EXPECT_EQ(Press(), kTexts.tipmes5);
    EXPECT_THAT(server.TakeRequests("/android/md5/md5"), testing::SizeIs(1));
    std::filesystem::remove(writable / "android/md5/md5.new");
    EXPECT_EQ(Press(), "published");
    EXPECT_THAT(server.TakeRequests("/android/md5/md5"), IsEmpty());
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

}  // namespace
