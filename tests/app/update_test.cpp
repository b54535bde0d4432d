#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <random>
#include <regex>
#include <set>
#include <thread>

#include "core/app_const.h"
#include "core/event_center.h"
#include "core/game_main.h"
#include "core/util/file_util.h"
#include "engine/base/text.h"
#include "engine/io/preferences.h"
#include "engine/io/zip.h"
#include "engine/scene/clock.h"
#include "pack/packer.h"
#include "platform/platform_base.h"
#include "resources/update/down_progress.h"
#include "resources/update/install.h"
#include "script/lua_manager.h"
#include "support/faulty_server.h"
#include "support/game_test.h"
#include "support/small_disk.h"
#include "support/static_server.h"
#include "support/test_user.h"
#include "support/unchangeable.h"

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

    /// Adds an archive of these entries to the published edition, with its line; gives that line.
    std::string PublishArchive(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries,
                               const std::string& list) {
        const std::string bytes = Zip::Compose(entries, "");
        Files::Write(server.root / "android/" + name, bytes);
        const std::string line = fmt::format("{}:{}:{}:", name, Util::sha256(bytes), bytes.size());
        PublishList(list + line + "\n");
        return line;
    }

    /// The entries that the update folder holds and the asset manager serves, by name, with their contents.
    std::map<std::string, std::string> Unpacked(const std::vector<std::string>& names) {
        std::map<std::string, std::string> found;
        for (const std::string& name : names) {
            const std::optional<std::string> bytes = Files::ReadIfExists(writable / "android/" + name);
            const std::string served =
                Script<std::string>(fmt::format("return Res.Manager.bundlesInUpdateDir['{}'] or ''", name));
            EXPECT_EQ(served.empty() ? "" : writable / "android/" + name, served) << name;
            if (bytes) found[name] = *bytes;
        }
        return found;
    }

    /// Each of the three gives the edition that has started, or else the text in the message box.
    std::string Launch(const std::function<void()>& prepare = nullptr) {
        config.settings.Set("addressOpener", "true");
        Restart();
        if (prepare) prepare();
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

    // So is any other bundle, and the manifest: once opening or reading it has failed, it is deleted, and it is
    // missing until the next start fetches it.
    for (const char* name : {"new.tex", "main"}) {
        SCOPED_TRACE(name);
        const std::string file = writable / "android/" + name;
        std::string bytes = Files::Read(file);
        for (size_t i = bytes.size() - 12; i < bytes.size() - 4; ++i) bytes[i] ^= 0x5a;
        Files::Write(file, bytes);
        EXPECT_EQ(Launch(), "published");
        const std::string loadsNew = "return Res.Manager.Load('new', 'text') ~= nil";
        EXPECT_FALSE(Script<bool>(loadsNew));
        EXPECT_THAT(TakeErrors(), Contains(HasSubstr("the data is damaged")));
        EXPECT_FALSE(Files::Exists(file));
        EXPECT_EQ(Launch(), "published");
        EXPECT_TRUE(Script<bool>(loadsNew));
        ExpectTheServersFiles();
    }
}

TEST_F(UpdateTest, AScriptBundleGoesOnlyWhenItsOwnBytesAreDamaged) {
    Files::Write(game / "scripts/common/config.lua", "return 1");
    Install("shipped");
    Files::Write(game / "scripts/common/config.lua", "return 2");
    Publish();
    EXPECT_EQ(Launch(), "published");
    const std::string key = Settings::Text("scriptKey");
    std::map<std::string, std::string> sound;
    for (const char* name : {"platform/lua64", "platform/gamelua64"}) {
        sound[name] = Files::Read(writable / "android/" + name);
        server.TakeRequests(fmt::format("/android/{}", name));
    }
    const auto expectKept = [&] {
        for (const auto& [name, bytes] : sound)
            EXPECT_TRUE(Files::ReadIfExists(writable / "android/" + name) == bytes) << name;
    };

    // A disk that fails to give the file, as a failing flash chip does, shows nothing of its bytes.
    const ProgramResult run = RunProgram({"strace",
                                          "-f",
                                          "-qq",
                                          "-P",
                                          writable / "android/platform/gamelua64",
                                          "-e",
                                          "trace=openat",
                                          "-e",
                                          "inject=openat:error=EIO",
                                          BuildPath("bin/vortmark"),
                                          "--headless",
                                          "--packaged",
                                          packaged.path(),
                                          "--writable",
                                          writable.path(),
                                          "--frames",
                                          "100",
                                          "--set",
                                          "versionUrl=",
                                          "--set",
                                          "scriptKey=" + key});
    EXPECT_THAT(run.output, HasSubstr("Input/output error"));
    EXPECT_THAT(run.output, Not(HasSubstr("\npublished\n")));
    expectKept();

    // Nor does a key that does not open the scripts.
    config.settings.Set("scriptKey", std::string(64, 'e'));
    EXPECT_EQ(Launch(), kTexts.tipmes5);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("cannot decrypt")));
    expectKept();

    config.settings.Set("scriptKey", key);
    EXPECT_EQ(Launch(), "published");
    for (const auto& [name, bytes] : sound) EXPECT_THAT(server.TakeRequests("/android/" + name), IsEmpty()) << name;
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

TEST_F(UpdateTest, TheComparisonGivesTheFrameBackAlsoAmongLinesThatNeedNothing) {
    constexpr int kLines = 300;
    std::string list = ListIn(packaged);
    for (int i = 0; i < kLines; ++i) {
        const std::string name = fmt::format("held/{}.tex", i);
        Files::Write(writable / "android/" + name, "x");
        list += fmt::format("{}:{}:1:\n", name, Util::md5("x"));
    }
    Files::Write(writable / "android/md5/md5", list);
    Publish();
    // Another list by its bytes alone, so that every line is compared and none needs anything.
    PublishList(list + "\n");
    // Each look at the wall finds it 20 ms on.
    std::set<int> frames;
    double wall = 0;
    EXPECT_EQ(Launch([&] {
                  Service<Clock>().wall = [&] {
                      frames.insert(Time::FrameCount());
                      return wall += 0.02;
                  };
              }),
              "shipped");
    EXPECT_GE(frames.size(), kLines / 3);
    EXPECT_EQ(ListIn(writable), list + "\n");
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
    // The list's folder takes no new name, which stops the switch at its last step; the next start finishes it.
    Files::Write(writable / "android/md5/md5", ListIn(packaged));
    std::optional<Unchangeable> refusing(writable / "android/md5");
    if (!refusing->refusal.empty()) GTEST_SKIP() << "no folder can be made unchangeable here: " << refusing->refusal;
    EXPECT_EQ(Launch(), kTexts.tipmes5);
    EXPECT_THAT(Events(), Not(Contains("DownAssetsSuccess")));
    EXPECT_EQ(Press(), kTexts.tipmes5);
    EXPECT_THAT(server.TakeRequests("/android/md5/md5"), testing::SizeIs(1));
    refusing.reset();
    EXPECT_EQ(Press(), "published");
    EXPECT_THAT(server.TakeRequests("/android/md5/md5"), IsEmpty());
    ExpectTheServersFiles();
    TakeErrors();
}

TEST_F(UpdateTest, ADeviceLeftInTheEarlierLayoutComesOutWhole) {
    Publish();
    EXPECT_EQ(Launch(), "published");
    // A marker whose deletion a power cut undid hides no good bundle, even from a start that checks nothing.
    const std::string scripts = writable / "android/platform/gamelua64";
    Files::Write(scripts + "__", std::to_string(Files::Read(scripts).size()));
    const std::string versionFile = Files::Read(server.root / "version.json");
    EditVersionFile({{"version", ""}});
    EXPECT_EQ(Launch(), "published");
    Files::Write(server.root / "version.json", versionFile);

    // An update cut short as the earlier layout left it: the changed lines out of the list, and a partial file with
    // its size marker in the update folder.
    const Md5List::LinesByName published = Md5List::Index(ListIn(server.root));
    const std::string shipped = ListIn(packaged);
    std::string withdrawn;
    for (const std::string_view line : Md5List::Lines(shipped)) {
        if (published.Find(line.substr(0, line.find(':'))) == line) withdrawn.append(line).append("\n");
    }
    Files::Write(writable / "android/md5/md5", withdrawn);
    const std::string fresh = writable / "android/new.tex";
    Files::Write(fresh, Files::Read(fresh).substr(0, 100));
    Files::Write(fresh + "__", std::to_string(Files::Read(server.root / "android/new.tex").size()));

    EXPECT_EQ(Launch(), "published");
    ExpectTheServersFiles();
    TakeErrors();
}

TEST_F(UpdateTest, WhatStandsInTheWayOfTheInstallIsRemoved) {
    Publish();
    EXPECT_EQ(Launch(), "published");
    const TempFolder outside;
    Files::Write(outside / "gamelua64", "not the game's");
    const auto folderAt = [&](const std::string& name) {
        std::filesystem::remove_all(writable / name);
        Files::Write(writable / name + "/inside", "");
    };
    const auto fileAt = [&](const std::string& name) {
        std::filesystem::remove_all(writable / name);
        Files::Write(writable / name, "");
    };
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a folder for a bundle", [&] { folderAt("android/new.tex"); }},
        {"a folder for the scripts", [&] { folderAt("android/platform/gamelua64"); }},
        {"a folder for the list", [&] { folderAt("android/md5/md5"); }},
        {"a file for the list's folder", [&] { fileAt("android/md5"); }},
        {"a file for the scripts' folder", [&] { fileAt("android/platform"); }},
        {"a file for the update folder", [&] { fileAt("android"); }},
        {"a link out of the writable folder",
         [&] {
             std::filesystem::remove_all(writable / "android/platform");
             std::filesystem::create_directory_symlink(outside.path(), writable / "android/platform");
         }},
        {"a file for the staging folder",
         [&] {
             Files::Delete(writable / "android/new.tex");
             fileAt("staging");
         }},
        {"a folder for a staged bundle and its marker",
         [&] {
             Files::Delete(writable / "android/new.tex");
             folderAt("staging/new.tex");
             folderAt("staging/new.tex__");
         }},
        {"a folder for the record of a switch",
         [&] {
             Files::Delete(writable / "android/new.tex");
             folderAt("staging/md5/md5");
         }},
        {"a folder for the draft of the record",
         [&] {
             Files::Delete(writable / "android/new.tex");
             folderAt("staging/md5/md5.new");
         }},
        {"a folder for the draft of the list",
         [&] {
             Files::Delete(writable / "android/new.tex");
             folderAt("android/md5/md5.new");
         }},
    };
    for (const auto& [obstacle, plant] : cases) {
        SCOPED_TRACE(obstacle);
        plant();
        EXPECT_EQ(Launch(), "published");
        ExpectTheServersFiles();
        EXPECT_FALSE(std::filesystem::exists(writable / "staging"));
        TakeErrors();
    }
    EXPECT_EQ(Files::Read(outside / "gamelua64"), "not the game's");
}

TEST_F(UpdateTest, NoStartReadsThroughALink) {
    Publish();
    EXPECT_EQ(Launch(), "published");
    const TempFolder outside;
    std::filesystem::copy(writable / "android", outside / "android", std::filesystem::copy_options::recursive);
    const std::string versionFile = Files::Read(server.root / "version.json");
    const auto linkFor = [&](const std::string& name) {
        std::filesystem::remove_all(writable / name);
        std::filesystem::create_symlink(outside / name, writable / name);
        return writable / name;
    };
    // What a start that checks nothing then runs: the package's edition without a list, and without a listed copy
    // the edition whose copy fails to open.
    const std::tuple<const char*, std::string, std::string> cases[] = {
        {"a link for the update folder", "android", "shipped"},
        {"a link for the list", "android/md5/md5", "shipped"},
        {"a link for a bundle", "android/new.tex", "published"},
        {"a link for the scripts' folder", "android/platform", std::string(kTexts.tipmes5)},
    };
    for (const auto& [link, name, unchecked] : cases) {
        SCOPED_TRACE(link);
        const std::string path = linkFor(name);
        EditVersionFile({{"version", ""}});
        EXPECT_EQ(Launch(), unchecked);
        EXPECT_FALSE(std::filesystem::is_symlink(path));
        Files::Write(server.root / "version.json", versionFile);
        linkFor(name);
        server.TakeRequests("/android/new.tex");
        EXPECT_EQ(Launch(), "published");
        EXPECT_FALSE(std::filesystem::is_symlink(path));
        ExpectTheServersFiles();
        TakeErrors();
    }
    EXPECT_EQ(Files::Read(outside / "android/md5/md5"), ListIn(server.root));
    EXPECT_EQ(Files::Read(outside / "android/new.tex"), Files::Read(server.root / "android/new.tex"));
}

TEST_F(UpdateTest, AnArchivesEntriesComeAndGoWithItsEdition) {
    using Entries = std::map<std::string, std::string>;
    const std::vector<std::string> names = {"loose.txt", "inner/data.txt", "other.txt", "sub/deep.txt"};
    Publish();
    const std::string published = ListIn(server.root);
    PublishArchive("extra.zip", {{"loose.txt", "loose 1"}, {"inner/data.txt", "data 1"}}, published);
    EXPECT_EQ(Launch(), "published");
    EXPECT_EQ(Unpacked(names), (Entries{{"loose.txt", "loose 1"}, {"inner/data.txt", "data 1"}}));
    EXPECT_TRUE(Files::Exists(writable / "android/extra.zip"));
    EXPECT_FALSE(std::filesystem::exists(writable / "staging"));

    // Another edition of the archive takes the place of the whole of the first, and an archive in a folder unpacks
    // into that folder.
    const std::string sub = PublishArchive("sub/more.zip", {{"deep.txt", "deep"}}, published);
    PublishArchive("extra.zip", {{"loose.txt", "loose 2"}, {"other.txt", "other"}}, ListIn(server.root));
    EXPECT_EQ(Launch(), "published");
    const Entries second{{"loose.txt", "loose 2"}, {"other.txt", "other"}, {"sub/deep.txt", "deep"}};
    EXPECT_EQ(Unpacked(names), second);
    server.TakeRequests("/android/extra.zip");

    // A missing entry, one cut short, or a damaged archive, is fetched again with its archive. A start that checks
    // nothing deletes a damaged archive when it indexes the install, and serves none of its entries.
    const std::string versionFile = Files::Read(server.root / "version.json");
    const auto damage = [&] {
        Files::Write(writable / "android/extra.zip",
                     std::string(Files::Read(writable / "android/extra.zip").size(), 'x'));
    };
    const auto checkNothing = [&] {
        damage();
        EditVersionFile({{"version", ""}});
        EXPECT_EQ(Launch(), "published");
        EXPECT_TRUE(Script<bool>("return Res.Manager.bundlesInUpdateDir['loose.txt'] == nil"));
        EXPECT_FALSE(Files::Exists(writable / "android/extra.zip"));
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("extra.zip")));
        Files::Write(server.root / "version.json", versionFile);
    };
    for (const auto& spoil : std::vector<std::function<void()>>{
             [&] { Files::Delete(writable / "android/other.txt"); },
             [&] { Files::Write(writable / "android/loose.txt", "cut"); }, damage, checkNothing}) {
        spoil();
        EXPECT_EQ(Launch(), "published");
        EXPECT_EQ(server.TakeRequests("/android/extra.zip").size(), 1u);
        EXPECT_EQ(Unpacked(names), second);
    }

    // Its line goes, and its entries with it; so do they when the server goes back to the packaged edition.
    PublishList(published + sub + "\n");
    EXPECT_EQ(Launch(), "published");
    EXPECT_EQ(Unpacked(names), (Entries{{"sub/deep.txt", "deep"}}));
    EXPECT_FALSE(Files::Exists(writable / "android/extra.zip"));
    Files::Delete(game / "assets/new.txt");
    PackEdition("shipped", server.root.path(), server.url("/android"));
    EXPECT_EQ(Launch(), "shipped");
    EXPECT_EQ(Unpacked(names), Entries());
    EXPECT_THAT(Files::List(writable / "android"), ElementsAre("md5/md5"));
    TakeErrors();
}

TEST_F(UpdateTest, AnArchiveMayTakeThePlaceOfNoOtherFileOfItsEdition) {
    Publish();
    const std::string published = ListIn(server.root);
    const std::string installed = ListIn(packaged);
    for (const char* entry : {"new.tex", "md5/md5", "md5", "platform", "new.tex/in", "a/./b", "a//b"}) {
        SCOPED_TRACE(entry);
        PublishArchive("extra.zip", {{entry, "in the way"}}, published);
        EXPECT_EQ(Launch(), kTexts.tipmes5);
        EXPECT_EQ(ListIn(writable), installed);
        EXPECT_THAT(Files::List(writable / "android"), ElementsAre("md5/md5"));
        EXPECT_THAT(TakeErrors(), Contains(HasSubstr(entry)));
    }
    // Two archives that unpack into one file.
    PublishArchive("two.zip", {{"same.txt", "b"}},
                   published + PublishArchive("extra.zip", {{"same.txt", "a"}}, published) + "\n");
    EXPECT_EQ(Launch(), kTexts.tipmes5);
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("same.txt")));
    PublishArchive("extra.zip", {{"fine.txt", "fine"}}, published);
    EXPECT_EQ(Launch(), "published");
    EXPECT_EQ(Unpacked({"fine.txt"}), (std::map<std::string, std::string>{{"fine.txt", "fine"}}));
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

/// Three editions of one game: the first packaged, the second installed over it, the third on its way. Each
/// one's scripts print their edition with the text of the edition's own content.
class EditionsTest : public UpdateTest {
protected:
    static constexpr std::string_view kNoEdition = "none";

    EditionsTest() {
        for (int edition : {2, 3}) PackNumbered(edition, server.root / fmt::format("e{}", edition));
        PackNumbered(1, packaged.path(), false);
        Json file = Json::Parse(Files::Read(server.root / "e3/version.json"));
        file.Set("version", "");
        Files::Write(server.root / "nothing.json", file.Dump());
        file = Json::Parse(Files::Read(server.root / "e3/version.json"));
        file.Set("assetUrl", "");
        Files::Write(server.root / "noassets.json", file.Dump());
    }

    void PackNumbered(int edition, const std::string& out, bool served = true) {
        Files::Write(game / "assets/edition.txt", fmt::format("content {}", edition));
        std::string big;
        std::generate_n(std::back_inserter(big), 900'000, std::mt19937(edition));
        Files::Write(game / "assets/big.txt", big);
        // So that a switch from the third edition has a copy to delete.
        Files::Delete(game / "assets/extra.txt");
        if (edition == 3) Files::Write(game / "assets/extra.txt", "only in the third edition");
        // The entry of the archive that both served editions hold is told of only when it is another edition's.
        Files::Write(game / "scripts/Main.lua", fmt::format(R"(return {{Start = function()
            local content = Res.Manager.Load("edition", "text")
            local loose = Res.Manager.bundlesInUpdateDir["loose.txt"]
            loose = loose and Util.GetFileContent(loose) or "no loose entry"
            edition = "{0} with " .. (content and content.text or "nothing")
            if {1} and loose ~= "loose {0}" then edition = edition .. " but " .. loose end
            print(edition)
            App.Quit(0)
        end}})",
                                                            edition, served));
        const std::string folder = std::filesystem::path(out).filename();
        Pack({.content = {game.path()}, .out = out, .assetUrl = served ? nginx.url("/" + folder + "/android") : ""});
        if (served) AddArchive(out, edition);
    }

    /// An archive whose entries the next edition keeps, changes and drops, with its line in the list.
    static void AddArchive(const std::string& out, int edition) {
        const std::string bytes =
            Zip::Compose({{"loose.txt", fmt::format("loose {}", edition)},
                          {fmt::format("inner/only{}.txt", edition), std::string(50'000 * edition, 'a' + edition)}},
                         "");
        Files::Write(out + "/android/extra.zip", bytes);
        const std::string list = Files::Read(out + "/android/md5/md5") +
                                 fmt::format("extra.zip:{}:{}:\n", Util::sha256(bytes), bytes.size());
        Files::Write(out + "/android/md5/md5", list);
        Json file = Json::Parse(Files::Read(out + "/version.json"));
        file.Set("assetMd5", Util::md5(list));
        Files::Write(out + "/version.json", file.Dump());
    }

    std::vector<std::string> Vortmark(const std::string& versionFile) const {
        return {BuildPath("bin/vortmark"),
                "--headless",
                "--packaged",
                packaged.path(),
                "--writable",
                writable.path(),
                "--set",
                "versionUrl=" + nginx.url("/" + versionFile)};
    }

    /// A run that ends also where it waits in the message box, as one without its scripts does.
    std::vector<std::string> Unattended(const std::string& versionFile) const {
        std::vector<std::string> arguments = Vortmark(versionFile);
        arguments.insert(arguments.end(), {"--frames", "120"});
        return arguments;
    }

    /// The edition that a run printed, or `kNoEdition`.
    static std::string Ran(const ProgramResult& run) {
        for (const std::string_view line : Split(run.output, '\n')) {
            if (::Contains(line, " with ")) return std::string(line);
        }
        return std::string(kNoEdition);
    }

    /// The installed edition, from its list; every copy that it serves from the update folder is that edition's,
    /// and unless `whole` is false, each is there.
    std::string Installed(bool whole = true) const {
        // Without a list of its own the device serves the package.
        std::string list = ListIn(writable);
        if (list.empty()) list = ListIn(packaged);
        const Md5List::LinesByName shipped = Md5List::Index(ListIn(packaged));
        for (const std::string_view line : Md5List::Lines(list)) {
            const std::vector<std::string_view> fields = Split(line, ':');
            if (shipped.Find(fields[0]) == line) continue;
            const std::optional<std::string> copy = Files::ReadIfExists(writable / "android/" + std::string(fields[0]));
            EXPECT_TRUE(copy ? Util::sha256(*copy) == fields[1] : !whole) << line;
        }
        for (const int edition : {2, 3}) {
            if (list == Files::Read(server.root / fmt::format("e{}/android/md5/md5", edition))) {
                return fmt::format("{} with content {}", edition, edition);
            }
        }
        return std::string(kNoEdition);
    }

    /// Beside the copies of the installed list, the update folder holds the entries of its archives, each as its
    /// archive has it, and nothing else.
    void ExpectTheEntriesAndNothingElse() const {
        const Md5List::LinesByName shipped = Md5List::Index(ListIn(packaged));
        std::set<std::string> expected = {"md5/md5"};
        const std::string list = ListIn(writable);
        for (const std::string_view line : Md5List::Lines(list)) {
            const std::string name(line.substr(0, line.find(':')));
            if (shipped.Find(name) == line) continue;
            expected.insert(name);
            const std::optional<std::string> archive = Files::ReadIfExists(writable / "android/" + name);
            if (!archive || !name.ends_with(".zip")) continue;
            const TempFolder unpacked;
            Zip::Extract(AsBytes(*archive), unpacked.path(), "");
            for (const std::string& entry : Files::List(unpacked.path())) {
                expected.insert(entry);
                EXPECT_EQ(Files::ReadIfExists(writable / "android/" + entry), Files::Read(unpacked / entry)) << entry;
            }
        }
        const std::vector<std::string> present = Files::List(writable / "android");
        EXPECT_THAT(present, testing::IsSubsetOf(expected));
    }

    /// A start that checks nothing, and one that checks no bundles, run the installed edition, after finishing
    /// a switch that was under way.
    void ExpectOneEditionWhole() {
        const std::string first = Ran(RunProgram(Vortmark("nothing.json")));
        EXPECT_THAT(first, testing::AnyOf("2 with content 2", "3 with content 3"));
        EXPECT_EQ(Installed(), first);
        ExpectTheEntriesAndNothingElse();
        EXPECT_EQ(Ran(RunProgram(Vortmark("noassets.json"))), first);
    }

    /// What a power cut just after the last run would have left: every change to a folder since that folder last
    /// reached the disk is undone, the new names taken away and the deleted ones brought back, from `before` or, for
    /// a size marker or a list, from the list of `edition`, which was being fetched. A file's bytes are taken to be on
    /// the disk, and a folder that is gone is not taken to take its files with it, which is harsher than any disk.
    void CutThePower(const std::string& trace, const std::string& before, int edition) const {
        const std::vector<Call> calls = Calls(trace);
        CutThePower(calls, calls.size(), before, edition);
    }

    /// A call of a traced run that changes the install or puts a folder's entries on the disk: "create", "mkdir",
    /// "unlink" and "rename" name their paths, "sync" its folder.
    struct Call {
        std::string kind, from, to;
    };

    /// The calls of an strace record of openat, mkdir, unlink, unlinkat, rename and fsync, made with -f and -y.
    static std::vector<Call> Calls(const std::string& trace) {
        std::vector<Call> calls;
        const std::regex call(R"(^(\w+)\((.*)\) += \d+)");
        const std::regex quoted("\"([^\"]*)\"");
        std::map<std::string, std::string> unfinished;
        const std::string traced = Files::Read(trace);
        for (const std::string_view text : Split(traced, '\n')) {
            // A call that another thread's interrupted is written in two parts.
            const size_t space = text.find(' ');
            const std::string pid(text.substr(0, space));
            std::string line(Trim(text.substr(space + 1)));
            if (const size_t cut = line.find(" <unfinished ...>"); cut != std::string::npos) {
                unfinished[pid] = line.substr(0, cut);
                continue;
            }
            if (line.starts_with("<... ")) line = unfinished[pid] + line.substr(line.find("resumed>") + 8);
            std::smatch match;
            if (!std::regex_search(line, match, call)) continue;
            const std::string name = match[1], arguments = match[2];
            std::vector<std::string> paths;
            for (auto it = std::sregex_iterator(arguments.begin(), arguments.end(), quoted);
                 it != std::sregex_iterator(); ++it) {
                paths.push_back((*it)[1]);
            }
            const size_t open = arguments.find('<');
            const std::string described =
                open == std::string::npos ? "" : arguments.substr(open + 1, arguments.find('>') - open - 1);
            if (name == "fsync") calls.push_back({"sync", "", described});
            if (paths.empty()) continue;
            std::string path = paths[0];
            if (name == "unlinkat" && !path.starts_with('/')) path = described + "/" + path;
            if (name == "openat" && ::Contains(arguments, "O_CREAT")) calls.push_back({"create", "", path});
            if (name == "mkdir") calls.push_back({"mkdir", "", path});
            if ((name == "unlink" || name == "unlinkat") && !::Contains(arguments, "AT_REMOVEDIR"))
                calls.push_back({"unlink", "", path});
            if (name == "rename" && paths.size() == 2) calls.push_back({"rename", paths[0], paths[1]});
        }
        return calls;
    }

    /// What a power cut just after the first `steps` of a run's `calls` would have left, made from what the whole
    /// run left. The later changes are undone, and so is every change to a folder since that folder last reached the
    /// disk: the new names are taken away, a new folder with all that is in it, and the deleted ones are brought back
    /// from `before` or, for a size marker, a list or its MD5, from the list of `edition`, which was being fetched. A
    /// file's bytes are taken to be on the disk, and a folder that is gone is not taken to take its files with it,
    /// which is harsher than any disk.
    void CutThePower(const std::vector<Call>& calls, size_t steps, const std::string& before, int edition) const {
        const std::string fetched = Files::Read(server.root / fmt::format("e{}/android/md5/md5", edition));
        const std::string root = writable.path() + "/";
        const auto ofTheInstall = [&](const std::string& path) {
            return path.starts_with(root + "android/") || path.starts_with(root + "staging/") ||
                   path == root + "android" || path == root + "staging";
        };
        const auto inBefore = [&](const std::string& path) { return before + "/" + path.substr(root.size()); };
        // Back as `before` had it, or as the run had made it before it was deleted.
        const auto restore = [&](const std::string& path, bool deleted) {
            std::filesystem::remove_all(path);
            if (Files::Exists(inBefore(path))) {
                Files::Write(path, Files::Read(inBefore(path)));
            } else if (!deleted) {
            } else if (path.ends_with("md5/md5")) {
                Files::Write(path, fetched);
            } else if (path.ends_with("md5/assetMd5")) {
                Files::Write(path, Util::md5(fetched));
            } else if (path.ends_with("__")) {
                const std::string name = path.substr(path.find("/staging/") + 9);
                const Md5List::LinesByName lines = Md5List::Index(fetched);
                const auto line = lines.Find(name.substr(0, name.size() - 2));
                if (line) Files::Write(path, std::string(Split(*line, ':')[2]));
            }
        };
        const auto durable = [&](const std::string& path, size_t at) {
            const std::string folder = std::filesystem::path(path).parent_path();
            for (size_t i = at + 1; i < steps; ++i) {
                if (calls[i].kind == "sync" && calls[i].to == folder) return true;
            }
            return false;
        };
        for (size_t i = calls.size(); i-- > 0;) {
            const Call& change = calls[i];
            if (change.kind == "sync" || !ofTheInstall(change.to) || (i < steps && durable(change.to, i))) continue;
            if (change.kind == "rename" && Files::Exists(change.to)) {
                Files::Write(change.from, Files::Read(change.to));
                restore(change.to, false);
            } else if (change.kind == "create" || change.kind == "mkdir") {
                if (!std::filesystem::exists(inBefore(change.to))) std::filesystem::remove_all(change.to);
            } else if (change.kind == "unlink") {
                restore(change.to, true);
            }
        }
    }

    /// The files of the install, each with its bytes' digest.
    std::map<std::string, std::string> InstallFiles() const {
        std::map<std::string, std::string> files;
        for (const char* folder : {"android", "staging"}) {
            if (!std::filesystem::is_directory(writable / folder)) continue;
            for (const std::string& name : Files::List(writable / folder)) {
                files[fmt::format("{}/{}", folder, name)] = Util::md5(Files::Read(writable / folder + "/" + name));
            }
        }
        return files;
    }

    StaticServer nginx{server.root.path(), "limit_rate 300k;"};
};

TEST_F(EditionsTest, APowerCutAtAnyStepOfASwitchLeavesOneEditionWhole) {
    // The server can go back to the package's edition.
    std::filesystem::create_directories(server.root / "e1");
    std::filesystem::copy(packaged / "android", server.root / "e1/android", std::filesystem::copy_options::recursive);
    Json file = Json::Parse(Files::Read(server.root / "e2/version.json"));
    file.Set("assetUrl", nginx.url("/e1/android"));
    file.Set("assetMd5", Util::md5(ListIn(packaged)));
    Files::Write(server.root / "e1/version.json", file.Dump());
    // Which the update folder then serves nothing of.
    const auto installed = [&] {
        const std::string list = ListIn(writable);
        if (!list.empty() && list != ListIn(packaged)) return Installed();
        const std::vector<std::string> files = std::filesystem::exists(writable / "android")
                                                   ? Files::List(writable / "android")
                                                   : std::vector<std::string>();
        EXPECT_THAT(files, testing::IsSubsetOf({"md5/md5"}));
        return std::string("1 with content 1");
    };

    // Onto the package, from one update to another, and back to the package, each once traced to its end and then cut
    // off after each of its steps from the first change to the record's folder on. Many steps leave the same files.
    const TempFolder before, after, traces;
    const std::string trace = traces / "trace";
    int from = 1;
    for (const int to : {2, 3, 1}) {
        SCOPED_TRACE(fmt::format("from {} to {}", from, to));
        const std::string edition = fmt::format("{0} with content {0}", to);
        const std::string earlier = fmt::format("{0} with content {0}", from);
        std::filesystem::remove_all(before.path());
        std::filesystem::copy(writable.path(), before.path(), std::filesystem::copy_options::recursive);
        std::vector<std::string> arguments = {
            "strace", "-f", "-qq", "-y", "-o", trace, "-e", "trace=openat,mkdir,unlink,unlinkat,rename,fsync"};
        for (const std::string& argument : Vortmark(fmt::format("e{}/version.json", to))) arguments.push_back(argument);
        ASSERT_EQ(Ran(RunProgram(arguments)), edition);
        std::filesystem::remove_all(after.path());
        std::filesystem::copy(writable.path(), after.path(), std::filesystem::copy_options::recursive);

        const std::vector<Call> calls = Calls(trace);
        const std::string recordFolder = writable / "staging/md5/";
        size_t first = 0;
        while (first < calls.size() && !calls[first].to.starts_with(recordFolder)) ++first;
        ASSERT_LT(first, calls.size());
        std::set<std::map<std::string, std::string>> seen;
        for (size_t steps = first; steps <= calls.size(); ++steps) {
            std::filesystem::remove_all(writable.path());
            std::filesystem::copy(after.path(), writable.path(), std::filesystem::copy_options::recursive);
            CutThePower(calls, steps, before.path(), to);
            if (!seen.insert(InstallFiles()).second) continue;
            SCOPED_TRACE(fmt::format("after {} of {} steps", steps, calls.size()));
            const std::string ran = Ran(RunProgram(Unattended("nothing.json")));
            EXPECT_THAT(ran, testing::AnyOf(earlier, edition));
            EXPECT_EQ(installed(), ran);
            EXPECT_EQ(Ran(RunProgram(Unattended("noassets.json"))), ran);
        }
        EXPECT_GT(seen.size(), 2u);
        std::filesystem::remove_all(writable.path());
        std::filesystem::copy(after.path(), writable.path(), std::filesystem::copy_options::recursive);
        from = to;
    }
}

TEST_F(EditionsTest, ADamagedRecordOrStagingFolderLeavesNoBundleOfAnotherEdition) {
    ASSERT_EQ(Ran(RunProgram(Vortmark("e2/version.json"))), "2 with content 2");
    const TempFolder second;
    std::filesystem::copy(writable.path(), second.path(), std::filesystem::copy_options::recursive);
    const std::string third = Files::Read(server.root / "e3/android/md5/md5");
    const std::string staging = writable / "staging/";
    const std::string record = staging + "md5/md5";

    // The third edition staged and recorded, as a kill right after its record leaves it. The bundles of the same
    // size in both make a mix that no size tells.
    std::vector<std::string> staged;
    const auto stageTheThird = [&] {
        std::filesystem::remove_all(writable.path());
        std::filesystem::copy(second.path(), writable.path(), std::filesystem::copy_options::recursive);
        const Md5List::LinesByName installed = Md5List::Index(ListIn(writable));
        const Md5List::LinesByName shipped = Md5List::Index(ListIn(packaged));
        staged.clear();
        for (const std::string_view line : Md5List::Lines(third)) {
            const std::string name(line.substr(0, line.find(':')));
            if (installed.Find(name) == line || shipped.Find(name) == line) continue;
            Files::Write(staging + name, Files::Read(server.root / "e3/android/" + name));
            staged.push_back(name);
        }
        ASSERT_THAT(staged, testing::IsSupersetOf({"big.tex", "edition.tex", "extra.zip", "platform/gamelua64"}));
        // As the switch unpacks them, before its record.
        for (const Zip::Entry& entry : Zip::Entries(staging + "extra.zip")) staged.push_back(entry.path);
        Zip::Extract(AsBytes(Files::Read(staging + "extra.zip")), staging, "");
        Res::Manager::RecordSwitch(std::make_shared<const std::string>(third));
    };
    // As the switch would have, before the cut.
    const auto moveSome = [&] {
        for (const std::string& name : staged) {
            if (name != "big.tex") std::filesystem::rename(staging + name, writable / "android/" + name);
        }
    };
    const auto cutAtALineEnd = [&] {
        const std::string text = Files::Read(record);
        Files::Write(record, text.substr(0, text.rfind('\n', text.size() - 2) + 1));
    };
    const auto zero = [&] { Files::Write(record, std::string(Files::Read(record).size(), '\0')); };
    const auto loseAStagedBundle = [&] { Files::Delete(staging + "big.tex"); };
    // An entry of the same size in both editions, which no size tells either.
    const auto loseAStagedEntry = [&] { Files::Delete(staging + "loose.txt"); };
    const auto moveTheEntriesAlone = [&] {
        for (const std::string& name : {"loose.txt", "inner/only3.txt"}) {
            std::filesystem::create_directories(std::filesystem::path(writable / "android/" + name).parent_path());
            std::filesystem::rename(staging + name, writable / "android/" + name);
        }
    };

    const std::tuple<const char*, std::vector<std::function<void()>>, int> cases[] = {
        {"the record cut at a line end", {cutAtALineEnd}, 2},
        {"the record zeroed", {zero}, 2},
        {"the record cut after some moves", {moveSome, cutAtALineEnd}, 2},
        {"the record zeroed after some moves", {moveSome, zero}, 2},
        {"a staged bundle lost", {loseAStagedBundle}, 3},
        {"a staged bundle lost after some moves", {moveSome, loseAStagedBundle}, 3},
        {"a staged entry lost", {loseAStagedEntry}, 3},
        {"the record cut after the entries alone moved", {moveTheEntriesAlone, cutAtALineEnd}, 2},
    };
    for (const auto& [damage, steps, edition] : cases) {
        SCOPED_TRACE(damage);
        stageTheThird();
        for (const std::function<void()>& step : steps) step();
        // At worst a bundle is missing, and a start that checks fetches it.
        const std::string expected = fmt::format("{0} with content {0}", edition);
        // A missing entry of a listed archive reads as empty, and with the archive gone it is not served at all.
        EXPECT_THAT(
            Ran(RunProgram(Unattended("nothing.json"))),
            testing::AnyOf(expected, expected + " but ", expected + " but no loose entry", std::string(kNoEdition)));
        EXPECT_EQ(Installed(false), expected);
        EXPECT_FALSE(std::filesystem::exists(staging));
        EXPECT_EQ(Ran(RunProgram(Vortmark(fmt::format("e{}/version.json", edition)))), expected);
        EXPECT_EQ(Installed(), expected);
        ExpectTheEntriesAndNothingElse();
    }
}

TEST_F(EditionsTest, KilledOrCutOffAtAnyMomentAnUpdateLeavesOneEditionWhole) {
    ASSERT_EQ(Ran(RunProgram(Vortmark("e2/version.json"))), "2 with content 2");
    ASSERT_EQ(Installed(), "2 with content 2");

    // Failed by a bundle that the server does not have.
    const std::string big = server.root / "e3/android/big.tex";
    std::filesystem::rename(big, big + ".away");
    config.settings.Set("versionUrl", nginx.url("/e3/version.json"));
    EXPECT_EQ(Launch(), kTexts.tipmes4);
    TakeErrors();
    std::filesystem::rename(big + ".away", big);
    ExpectOneEditionWhole();
    EXPECT_EQ(Installed(), "2 with content 2");
    // The server back at the installed edition leaves it in place, and what was staged for the other goes.
    EXPECT_EQ(Ran(RunProgram(Vortmark("e2/version.json"))), "2 with content 2");
    EXPECT_FALSE(std::filesystem::exists(writable / "staging"));

    // Killed at random moments, and at each of the renames that a switch makes, each time with a power cut after.
    std::mt19937 random(24);
    std::vector<std::vector<std::string>> kills;
    for (int i = 0; i < 10; ++i) {
        const double seconds = std::uniform_real_distribution(0.05, 3.5)(random);
        kills.push_back({"timeout", "--signal=KILL", fmt::format("{:.3f}", seconds)});
    }
    for (int rename = 1; rename <= 13; ++rename) {
        kills.push_back({"-e", fmt::format("inject=rename:signal=KILL:when={}", rename)});
    }
    const TempFolder before, traces;
    const std::string trace = traces / "trace";
    std::string installed = Installed();
    int switches = 0;
    for (const std::vector<std::string>& kill : kills) {
        // Each update goes to the edition that is not installed, so that switches go both ways.
        const int target = installed.starts_with('2') ? 3 : 2;
        SCOPED_TRACE(fmt::format("to {}: {}", target, kill.back()));
        std::filesystem::remove_all(before.path());
        std::filesystem::copy(writable.path(), before.path(), std::filesystem::copy_options::recursive);
        std::vector<std::string> arguments = {"strace", "-f",  "-qq", "-y",
                                              "-o",     trace, "-e",  "trace=openat,unlink,unlinkat,rename,fsync"};
        arguments.insert(arguments.end(), kill.begin(), kill.end());
        for (const std::string& argument : Vortmark(fmt::format("e{}/version.json", target))) {
            arguments.push_back(argument);
        }
        const ProgramResult run = RunProgram(arguments);
        EXPECT_THAT(Ran(run), testing::AnyOf(fmt::format("{0} with content {0}", target), kNoEdition));
        CutThePower(trace, before.path(), target);
        ExpectOneEditionWhole();
        switches += Installed() != installed;
        installed = Installed();
    }
    EXPECT_GT(switches, 1);

    EXPECT_EQ(Ran(RunProgram(Vortmark("e3/version.json"))), "3 with content 3");
    EXPECT_EQ(Installed(), "3 with content 3");
    EXPECT_FALSE(std::filesystem::exists(writable / "staging"));
}

}  // namespace
