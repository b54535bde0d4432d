#include <arpa/inet.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "app/platform_start.h"
#include "engine/base/text.h"
#include "engine/device/analytics.h"
#include "engine/device/crash_reporter.h"
#include "engine/device/desktop.h"
#include "engine/device/device.h"
#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "engine/scene/clock.h"
#include "platform/analytics_events.h"
#include "platform/pay_manager.h"
#include "platform/platform_base.h"
#include "platform/sdk_call_back.h"
#include "platform/sdk_messages.h"
#include "support/game_test.h"
#include "support/web_server.h"

namespace {

using namespace Platform;
using Texts = std::vector<std::string>;

/// Notes each call as "class.method(arguments)".
struct RecordingBridge final : JavaBridge {
    JavaValue Call(const JavaCall& call) override {
        // An empty class name leaves just the leading dot, as in ".UserLogin 2"; a call that
        // creates an object first is marked with "new".
        std::string line = call.target == JavaCall::Target::NewInstance ? "new " : "";
        line += fmt::format("{}.{}", call.className, call.method);
        for (const JavaValue& argument : call.arguments) {
            // Arguments of other types are left out of the line.
            if (const int* number = std::get_if<int>(&argument)) line += fmt::format(" {}", *number);
            if (const bool* truth = std::get_if<bool>(&argument)) line += fmt::format(" {}", *truth);
            if (const auto* text = std::get_if<std::string>(&argument)) line += fmt::format(" '{}'", *text);
        }
        // Calls are joined without a separator, so comparing the whole text also proves that there
        // was no second call. The note is made before the throw, so failing calls are recorded
        // too.
        calls += line;
        if (failing) throw Error("down");
        return result;
    }

    std::string calls;
    JavaValue result;
    bool failing = false;
};

class PlatformTest : public GameTest {
protected:
    void RestartWith(std::string_view key, std::string value) {
        // The setting outlives the restart, so several calls add up.
        config.settings.Set(key, std::move(value));
        Restart();
    }

    static RecordingBridge& Record() {
        // Each call installs a fresh recorder with no calls, no result and no failure, so a test
        // sets these again after it.
        JavaBridge::Install(std::make_unique<RecordingBridge>());
        return static_cast<RecordingBridge&>(JavaBridge::Current());
    }

    void Listen() {
        SceneObject::New("sdk")->Add<SdkCallBack>();
        // Arguments are joined with bars, which makes the number and order of them visible,
        // including empty ones.
        Script(R"(
            heard, CallBackManager = {}, {}
            for _, name in ipairs { "CallBack", "PayCallBack", "VideoCallBack" } do
                CallBackManager[name] = function(...) table.insert(heard, table.concat({ name, ... }, "|")) end
            end
        )");
    }

    std::string HeardNextFrame() {
        // Posted messages are handed to the component on the next frame.
        Step();
        return Heard();
    }

    std::vector<Json> Events() const {
        std::vector<Json> events;
        const std::string file = Files::Read(writable / "analytics.jsonl");
        // There is one JSON object per line. Without trimming, the final line break would give an
        // empty last line that does not parse.
        for (const std::string_view line : Split(Trim(file), '\n')) events.push_back(Json::Parse(line));
        return events;
    }

    Texts TakeEventNames() const {
        Texts names;
        for (const Json& event : Events()) names.push_back(event.Find("event")->AsText());
        // Deleting the file makes the next call return only newer events.
        Files::Delete(writable / "analytics.jsonl");
        return names;
    }
};

std::string Result(std::string_view tag, int code, std::string_view data = "") {
    // The data is itself a text, so a JSON object passed in ends up as a string within the outer
    // object.
    return Json(Json::Members{{"callbackType", tag}, {"code", code}, {"data", data}}).Dump();
}

TEST_F(PlatformTest, EachOperationReachesItsJavaMethodAndFailsAsItsGuardSays) {
    // A guard is the prefix under which a failure is logged instead of raised. Without one, the
    // bridge's error has to reach the script.
    const struct {
        const char* variant;
        const char* call;
        std::string java;
        const char* guard = nullptr;
    } cases[] = {
        {"android", "Util.CopyToClipboard('a')", ".CopyTextToClipboard 'a'", "CopyToClipboard:"},
        {"android", "Util.Vibrate(7)", ".SetVibrate 7"},
        {"android", "Util.ShowRewardVideo('g', 's')", ".ShowRewardVideo 'g' 's'"},
        {"android", "Util.EventReport('a', 'b', 'c')", ".GameEventReport 'a' 'b' 'c'"},
        {"android", "Util.GoPay('p')", ".GoPay 'p'"},
        {"android", "p:SwitchLoginAccount()", ".Logout"},
        {"android", "p:LoginByBindType(2)", ".UserLogin 2", "loginError:"},
        {"android", "p:UnBindUser(2)", "new com.loginPay.plugin.MainActivity.UnBind 2", "loginError:"},
        {"android", "assert(not p:GoToGoogle())", "new com.loginPay.plugin.MainActivity.GoToGoogle 'pkg'",
         "loginError:"},
        {"huawei", "assert(not p:InstallApk('f'))", "com.zkt.plugin.MainActivity.installApk 'pkg' 'f'", "installApk:"},
        {"huawei", "p:TeaInit('a', 'c', eTeaDomain.AMERICA, true)",
         "com.zkt.plugin.MainActivity.TeaInit 'a' 'c' 2 true", "TeaInitError:"},
        {"huawei", "p:SendEvent('k', '{}')", "com.zkt.plugin.MainActivity.SendEvent 'k' '{}'", "TeaEventError:"},
        {"huawei", "p:LoginByBindType(2)", ".SignOut"},
    };
    // Set before the loop, because the restart inside it is what makes the value take effect.
    config.settings.Set("packageName", "pkg");
    for (const auto& [variant, call, java, guard] : cases) {
        SCOPED_TRACE(call);
        RestartWith("platform", variant);
        RecordingBridge& bridge = Record();
        // The bridge fails in each case, so one run shows both the call and the handling of its
        // error.
        bridge.failing = true;
        const std::string error = ScriptError(std::string("local p = Platform.Manager.Instance; ") + call);
        EXPECT_EQ(bridge.calls, java);
        // The two outcomes exclude each other: an unguarded error appears in the script and not in
        // the log, a guarded one in the log and not in the script.
        EXPECT_EQ(Contains(error, "down"), !guard) << error;
        EXPECT_EQ(error.empty(), guard != nullptr);
        EXPECT_EQ(TakeErrors(), guard ? Texts{guard + std::string("down")} : Texts{});
    }
}

TEST_F(PlatformTest, HuaweiPaymentsStayBehindTheirSwitch) {
    RecordingBridge& bridge = Record();
    bridge.failing = true;
    Script("Util.ConfirmPay('a'); Util.CheckOrder(); Util.CheckSubscriptionData(); Util.OpenSubscriptionData()");
    // With the switch off, the four script functions do not reach Java, so the failing bridge goes
    // unnoticed.
    EXPECT_EQ(bridge.calls, "");
    EXPECT_TRUE(Logged("华为: False"));
    // Called directly, the manager does not consult the switch; its failure is logged and not
    // raised.
    PayManager::Instance().OpenSubscriptionData();
    EXPECT_EQ(bridge.calls, ".OpenSubscroption");
    EXPECT_THAT(TakeErrors(), ElementsAre("HuaweiPay: down"));
}

TEST_F(PlatformTest, AnUnusableDeviceIdFallsBackToAStoredOne) {
    // Five characters are accepted as an id, four are not.
    Record().result = std::string("abcde");
    EXPECT_EQ(Manager::Instance()->GetUID(), "abcde");
    Record().result = std::string("abcd");
    // This stored value is no usable id either, so a new one must be made and must replace it.
    Preferences::SetText("_uid_", "----");
    const std::string made = Manager::Instance()->GetUID();
    EXPECT_THAT(made, testing::MatchesRegex("[0-9a-f]{32}"));
    // The id is stored with its 4 dashes, 36 characters in all, and returned as 32 without them.
    EXPECT_EQ(Preferences::GetText("_uid_").size(), 36u);
    Restart();
    Record().failing = true;
    // After a restart the stored id is found again, even when the bridge raises an error instead
    // of returning a short text.
    EXPECT_EQ(Manager::Instance()->GetUID(), made);
    // The short id and the failing call are logged differently, one entry for each.
    EXPECT_THAT(TakeErrors(), ElementsAre("GetUID:没有uuid", "GetUID:down"));
}

TEST_F(PlatformTest, EveryVariantBecomesReadyOnALaterFrameAndClaimsNoInstallation) {
    for (const char* variant : {"android", "huawei", "desktop"}) {
        SCOPED_TRACE(variant);
        RestartWith("platform", variant);
        Listen();
        Manager::Instance()->InitSDK();
        // The flag must not be set within the call itself, so that scripts can rely on readiness
        // arriving in a later frame.
        EXPECT_FALSE(Manager::Instance()->GetInitSDK);
        Step();
        EXPECT_TRUE(Manager::Instance()->GetInitSDK);
        // No recorder is installed here, so the built-in bridge serves all three variants.
        Script("Util.CopyToClipboard('字'); assert(Util.GetDeviceUID() == Util.GetDeviceUID())");
        EXPECT_EQ(Clipboard::Text(), "字");
        EXPECT_THAT(TakeErrors(), IsEmpty());
        // Nothing was installed, so the call must not claim success. Whatever it logs is dropped.
        EXPECT_FALSE(Manager::Instance()->InstallApk("a.apk"));
        TakeErrors();
    }
    // An unknown name stops the start with a message that lists what is possible.
    EXPECT_THAT(ErrorOf([&] { RestartWith("platform", "toaster"); }), HasSubstr("must be android"));
}

TEST_F(PlatformTest, TheStandInRefusesLoginsPurchasesAndVideos) {
    Listen();
    // Each request is answered in the next frame by a refusal, so a script that waits for a reply
    // does not hang.
    Script("Platform.Manager.Instance:AutoLoginSdk()");
    EXPECT_EQ(HeardNextFrame(), "CallBack|OverseasSDKLoginResult|False|");
    Script("Util.GoPay('gems')");
    EXPECT_EQ(HeardNextFrame(), "PayCallBack|PayResult|payCancel");
    Script("Util.ShowRewardVideo('a', 'b')");
    EXPECT_EQ(HeardNextFrame(), "VideoCallBack|VideoRewardedClosed|Closed");
}

TEST_F(PlatformTest, MessagesReachTheScriptsAndLoginDataStaysOutOfTheLog) {
    // The id has blanks around it that the expected argument below lacks, and the timestamp does
    // not fit into 32 bits but must come out whole.
    const std::string login = R"({"openid": " SECRET ", "timestamp": 1700000000000, "sign": "s"})";
    // Login fields are joined by "#~#", and absent ones stay empty. Successes that scripts do not
    // need are heard as nothing. The code 4294967296 is 2 to the power of 32 and would become 0 if
    // cut to 32 bits, so it is refused. The 100,000 brackets must end in an error and not exhaust
    // the stack.
    const struct {
        const char* message;
        std::string argument;
        const char* heard;
        bool isError = false;
    } cases[] = {
        {"OnSDKCallback", Result("login", 100, login),
         "CallBack|OverseasSDKLoginResult|True#~#SECRET#~##~##~#1700000000000#~#s#~##~#|"},
        {"HuaweiLogin", "SECRET", "CallBack|HuaweiLogin|SECRET|"},
        {"BindResult", "b", "CallBack|BindResult|b|"},
        {"PayProductOwned", "p", "PayCallBack|PayProductOwned|p"},
        {"HuaweiAdsNotReadyorFail", "", "VideoCallBack|VideoNotReady|NotReady"},
        {"OnSDKCallback", Result("buy", 1), "PayCallBack|PayResult|paySuccess"},
        {"OnSDKCallback", Result("AdShow", 204), "VideoCallBack|VideoRewarded|AdRewarded"},
        {"OnSDKCallback", Result("buy", 2), ""},
        {"OnSDKCallback", Result("AdShow", 202), ""},
        {"OnSDKCallback", Result("exitSDK", 0), ""},
        {"OnSDKCallback", Result("initSDK", 1), ""},
        {"OnSDKCallback", R"({"callbackType": "initSDK", "code": 0})", "", true},
        {"OnSDKCallback", R"({"callbackType": "initSDK", "code": 0, "data": 1})", "", true},
        {"OnSDKCallback", R"({"callbackType": "initSDK", "code": 4294967296, "data": ""})", "", true},
        {"OnSDKCallback", R"({"data": "{\"openid\": \"SECRET)", "", true},
        {"OnSDKCallback", Result("login", 100, R"({"openid": "SECRET)"), "", true},
        {"OnSDKCallback", Result("login", 100, R"({"openid": "SECRET", "sign": 1})"), "", true},
        {"OnSDKCallback", std::string(100'000, '['), "", true},
        {"Unknown", "SECRET", "", true},
    };
    Listen();
    for (const auto& [message, argument, heard, isError] : cases) {
        SCOPED_TRACE(argument.substr(0, 80));
        PostSdkMessage(message, argument);
        EXPECT_EQ(HeardNextFrame(), heard);
        // A message that cannot be used gives exactly one error, and the loop goes on with the
        // next.
        EXPECT_EQ(TakeErrors().size(), isError ? 1u : 0u);
    }
    // None of the initSDK messages above was a valid success, so the flag stays false.
    EXPECT_FALSE(Manager::Instance()->GetInitSDK);
    // This covers the malformed logins as well: their errors must not quote the text they could
    // not read.
    EXPECT_FALSE(Logged("SECRET"));

    // Without the Lua table the message is lost with an error, but the frame still completes.
    Script("CallBackManager = nil");
    PostSdkMessage("PayResult", "a");
    Step();
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("CallBackManager")));
}

TEST_F(PlatformTest, LaunchAndQuitAreReported) {
    const auto run = [&] {
        AddGameMain();
        // Starting twice shows which events are bound to the run: app_start appears once,
        // AppLaunch twice.
        StartPlatformServices();
        StartPlatformServices();
        // The closing events are written during shutdown, so the file is read after it.
        Shutdown();
        return TakeEventNames();
    };
    EXPECT_THAT(run(),
                ElementsAre("app_install", "app_start", "FirstRun", "AppLaunch", "AppLaunch", "AppQuit", "app_end"));
    // The install and first-run events are missing this time, because their marks survive the
    // restart. The notification that launched the game is reported once, despite the second start.
    RestartWith("launchNotification", "PUSH_gift");
    EXPECT_THAT(run(),
                ElementsAre("app_start", "AppLaunch", "StartByPushNotifition", "AppLaunch", "AppQuit", "app_end"));
}

TEST_F(PlatformTest, EventTextsAreEscapedAndKeepTheirSeparators) {
    // The results are compared as text and not as JSON, so the blank before the last name counts.
    // Quote, backslash and line break must each be escaped. The channel depends on the event.
    EXPECT_EQ(AnalyticsEvents::Compose("StartByPushNotifition", {{"startReason", "a\"\\\n"}, {"deviceId", "d"}}),
              R"({"startReason":"a\"\\\n","ChannelId":"gp_global_1", "deviceId":"d"})");
    EXPECT_EQ(AnalyticsEvents::Compose("updateApk"), R"({"ChannelId":"normal"})");
}

TEST_F(PlatformTest, EventsCarryTheAccountDurationsAndCommonProperties) {
    AnalyticsEvents::AttachVersions();
    // The timer starts here, and two seconds pass before the event of that name is sent.
    Analytics::TimeEvent("won");
    Advance(2);
    // The first two texts are a broken object and an array; each is logged and makes no event.
    Script(R"(
        local p = Platform.Manager.Instance
        p:SendEvent("lost", "{"); p:SendEvent("lost", "[]")
        p:SetUserUniqueID("ann"); p:SendEvent("won", '{"subVersion": 7}'); p:SendEvent("won", "{}")
    )");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Analytics:"), HasSubstr("Analytics:")));
    const std::vector<Json> events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(*events[0].Find("account"), "ann");
    EXPECT_NEAR(events[0].Find("duration")->AsNumber(), 2, 1e-3);
    // The event's own subVersion of 7 wins over the common property of the same name.
    EXPECT_EQ(
        *events[0].Find("properties"),
        Json(Json::Members{{"mainVersion", "1.0.0"}, {"subVersion", 7}, {"deviceId", Device::UniqueIdentifier()}}));
    // The first event has used up the timer, so the second carries no duration.
    EXPECT_FALSE(events[1].Find("duration"));
}

TEST_F(PlatformTest, ATimeServerMovesTheAnalyticsClock) {
    const int server = socket(AF_INET, SOCK_DGRAM, 0);
    const ScopeExit closer([&] { close(server); });
    // The port is left at zero, so the system picks a free one, which getsockname then reports.
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    auto* place = reinterpret_cast<sockaddr*>(&address);
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(server, place, size) + getsockname(server, place, &size), 0);
    Analytics::CalibrateTime(fmt::format("127.0.0.1:{}", ntohs(address.sin_port)));

    constexpr uint32_t kAhead = 100'000;
    uint32_t words[12];
    // A request is 12 words of 4 bytes. The call waits for it and overwrites the address with the
    // sender's, where the reply goes.
    ASSERT_EQ(recvfrom(server, words, sizeof words, 0, place, &size), 48);
    // In the NTP header this means version 4, server mode and stratum 1.
    words[0] = htonl(0x24010000);
    // A client recognises the reply by its own transmit time, which belongs in the originate
    // field. It has to be copied before the next statement overwrites it.
    std::copy_n(words + 10, 2, words + 6);
    // NTP counts seconds from 1900, and 2,208,988,800 of them lie before 1970. Receive and
    // transmit time are both put ahead, so the offset comes out as the full lead.
    words[8] = words[10] = htonl(static_cast<uint32_t>(time(nullptr)) + 2'208'988'800u + kAhead);
    sendto(server, words, sizeof words, 0, place, size);

    double lead = 0;
    // The reply is handled at some later frame. Until then an event's time agrees with the clock,
    // so a difference above one second shows that the correction has arrived.
    StepUntil([&] {
        Analytics::Track("tick", Json::Members());
        lead = Events().back().Find("time")->AsNumber() - Time::UnixNow();
        return std::abs(lead) > 1;
    });
    EXPECT_NEAR(lead, kAhead, 10);
}

TEST_F(PlatformTest, ACrashLeavesAStackTraceThatTheNextRunReports) {
    const auto crash = [] {
        CrashReporter::Init("0123456789");
        std::abort();
    };
    // The crash runs in a child process, so this one lives on and finds the file the child has
    // written.
    EXPECT_EXIT(crash(), testing::KilledBySignal(SIGABRT), "");
    EXPECT_THAT(Files::Read(writable / "crashes/crash.txt"), HasSubstr("ACrashLeavesAStackTrace"));
    // The next start in the same folder turns the leftover file into an event.
    StartPlatformServices();
    EXPECT_THAT(TakeEventNames(), testing::Contains("app_crash"));

    // An exception that is caught does not end the game, and goes to a file of its own with the
    // same text as the log.
    Guarded([] { throw Error("broken"); });
    EXPECT_THAT(Files::Read(writable / "crashes/exceptions.txt"), HasSubstr(TakeErrors().at(0)));
}

TEST_F(PlatformTest, NotificationsWaitUntilTheApplicationGainsFocus) {
    AddGameMain();
    Step();
    Script("Util.SendPushNotification('', 'title', 'text', 60)");
    // The file exists only while the application is out of focus: losing focus writes the pending
    // entries, and regaining it removes them.
    App::SetFocus(false);
    const Json entry = Json::Parse(Files::Read(writable / "notifications.json")).AsArray().at(0);
    EXPECT_EQ(*entry.Find("customData"), "PUSH_");
    EXPECT_NEAR(entry.Find("due")->AsNumber(), Time::UnixNow() + 60, 1);
    App::SetFocus(true);
    EXPECT_FALSE(Files::Exists(writable / "notifications.json"));
}

TEST_F(PlatformTest, AnAddressIsOneArgumentAndNeverAnOption) {
    const std::string opener = packaged / "open";
    Files::Write(opener, "#!/bin/sh\necho \"$#:$1\" >> \"$0.log\"\n");
    chmod(opener.c_str(), 0700);
    RestartWith("addressOpener", opener);
    // The first two calls must not start the opener. The third address has a leading dash and
    // shell characters.
    Script("Util.OpenURL(nil); Util.OpenURL(''); Util.OpenUrl('-a; $(b) c')");
    // The opener is a separate process, so the file may be missing or incomplete at first; the
    // line break marks its end.
    StepUntil([&] { return Files::ReadIfExists(opener + ".log").value_or("").ends_with('\n'); });
    // One argument means that no shell has split or expanded the address. The "./" in front keeps
    // the dash from being read as an option.
    EXPECT_EQ(Files::Read(opener + ".log"), "1:./-a; $(b) c\n");
}

TEST_F(PlatformTest, TheIdentityCheckNeedsATrustedCertificate) {
    const auto routes = [](httplib::Server& server) {
        server.Post("/eid/check", [](const httplib::Request& request, httplib::Response& response) {
            // Replying with an error status shows that the script still receives the body of such
            // an answer.
            response.status = 400;
            response.set_content(request.get_header_value("Authorization") + " " + request.body, "text/plain");
        });
    };
    const WebServer web(routes, WebServer::Scheme::Https);
    const char* check =
        "Util.CheckIdentityCard('code', '李 &a=+', '1&2', function(text) answer = text end); return answer";

    // The scheme is refused up front, so nothing needs to listen on this address.
    RestartWith("identityCheckUrl", "http://127.0.0.1:1");
    EXPECT_THAT(ScriptError(check), HasSubstr("must be an HTTPS address"));
    // The server's certificate is not known yet, so the request fails until the file is configured
    // below. The address set here stays in force for that restart.
    RestartWith("identityCheckUrl", web.url());
    EXPECT_THAT(ScriptError(check), HasSubstr("certificate"));
    RestartWith("certificateFile", web.certificateFile());
    // Ampersand, equals sign, plus and blank are escaped, or they would split or alter the form
    // fields; the Chinese character goes out as its three UTF-8 bytes. The answer is there when
    // the call returns.
    EXPECT_EQ(Script<std::string>(check), "APPCODE code idcard=1%262&name=%E6%9D%8E%20%26a%3D%2B");
    // The callback may be left out.
    Script("Util.CheckIdentityCard('code', 'a', '1')");
}

}  // namespace
