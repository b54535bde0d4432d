#include <filesystem>

#include "core/util/file_util.h"
#include "engine/io/zip.h"
#include "engine/scene/clock.h"
#include "resources/web/batches.h"
#include "resources/web/requests.h"
#include "support/faulty_server.h"
#include "support/game_test.h"
#include "support/tcp_peer.h"

namespace {

using enum Fault;
using Web::DownItem;

template <class T>
Routine Keep(RoutineOf<T> routine, std::optional<T>* result) {
    *result = co_await routine;
}

class DownloadTest : public GameTest {
protected:
    static constexpr int kNever = INT32_MAX;

    DownloadTest() {
        for (int i = 0; content.size() < 1000; ++i) content += fmt::format("{:04}", i);
        Files::Write(server.root / "file", content);
    }

    Ref<DownItem> Item(const std::string& check, const std::string& name = "file") {
        return MakeRef<DownItem>(server.url("/file"), writable / name, 1000, check);
    }

    void LeavePartial(size_t length, std::string_view marker = "1000") {
        Files::Write(path, content.substr(0, length));
        Files::Write(path + "__", marker);
    }

    template <class T>
    T Await(RoutineOf<T> routine, double frameLength = kFrame) {
        std::optional<T> result;
        StartServiceRoutine(Keep(std::move(routine), &result));
        StepUntil([&] { return result.has_value(); }, frameLength);
        return *result;
    }

    void Attempt(const Ref<DownItem>& item) {
        const RoutineHandle attempt = StartServiceRoutine(item->Start());
        StepUntil([&] { return !attempt.IsRunning(); });
    }

    FaultyServer server;
    std::string content;
    const std::string path = writable / "file";
};

TEST_F(DownloadTest, WhatIsOnDiskDecidesWhereAnItemStarts) {
    const struct {
        size_t length;
        std::string marker;
        bool renewal;
        std::string check;
        int have;
        bool fileStays;
        std::optional<std::string> markerAfter;
    } cases[] = {
        {1000, "1000", true, Util::md5(content), 1000, true, std::nullopt},
        {1000, "1000", true, Util::sha256(content), 1000, true, std::nullopt},
        {1000, "1000", true, Util::md5("another"), 0, false, "1000"},
        {1000, "1000", true, "", 0, false, "1000"},
        {300, "1000", true, "", 300, true, "1000"},
        {300, "999", true, "", 0, false, "1000"},
        {300, "1000\n", true, "", 0, false, "1000"},
        {300, "1000", false, "", 0, false, std::nullopt},
    };
    for (int row = 0; const auto& [length, marker, renewal, check, have, fileStays, markerAfter] : cases) {
        SCOPED_TRACE(row++);
        LeavePartial(length, marker);
        Script(fmt::format("GlobalManager.renewal = {}", renewal));
        const Ref<DownItem> item = Item(check);
        EXPECT_EQ(item->Ok, have == 1000);
        EXPECT_EQ(item->haveDownSize, have);
        EXPECT_EQ(Files::Exists(path), fileStays);
        EXPECT_EQ(Files::ReadIfExists(path + "__"), markerAfter);
    }
}

TEST_F(DownloadTest, EveryPassingFaultEndsInTheRightFile) {
    const struct {
        Fault fault;
        bool checked;
        std::vector<std::string> ranges;
    } cases[] = {
        {None, true, {"bytes=300-"}},
        {Cut, true, {"bytes=300-", "bytes=650-"}},
        {Cut, false, {"bytes=300-", "bytes=650-"}},
        {NotFound, true, {"bytes=300-", "bytes=300-"}},
        {Broken, false, {"bytes=300-", "bytes=300-"}},
        {WrongBody, true, {"bytes=300-", ""}},
        {IgnoresRange, true, {"bytes=300-", ""}},
        {IgnoresRange, false, {"bytes=300-"}},
        {RefusesRange, true, {"bytes=300-", ""}},
    };
    for (int row = 0; const auto& [fault, checked, ranges] : cases) {
        SCOPED_TRACE(row++);
        LeavePartial(300);
        server.Misbehave("/file", {fault, None});
        EXPECT_TRUE(Await(Web::Manager::Down(Item(checked ? Util::sha256(content) : ""), nullptr, 0, kNever)));
        EXPECT_EQ(Files::Read(path), content);
        EXPECT_EQ(Files::Exists(path + "__"), !checked);

        std::vector<std::string> asked;
        for (const auto& [target, range] : server.TakeRequests("/file")) {
            EXPECT_EQ(target.starts_with("/file?"), !asked.empty());
            asked.push_back(range);
        }
        EXPECT_EQ(asked, ranges);
    }
    EXPECT_THAT(TakeErrors(), testing::Each(server.url("/file") + "该资源下载错误"));
}

TEST_F(DownloadTest, AFreshStartTruncatesAndAWrongFileIsDeleted) {
    Service<Web::Variables>().renewal = false;
    Files::Write(path, content + content);
    Attempt(Item(""));
    EXPECT_EQ(Files::Read(path), content);

    const Ref<DownItem> item = Item("ABC");
    Attempt(item);
    EXPECT_TRUE(item->IsChange && !item->Ok);
    EXPECT_FALSE(Files::Exists(path));
    EXPECT_TRUE(Logged("/file:md5不对：abc nowmd5:" + Util::md5(content)));
}

TEST_F(DownloadTest, ALastingFaultEndsTheBatchAsFailed) {
    for (const Fault fault : {Stall, NotFound, Broken, WrongBody}) {
        server.Misbehave("/file", {fault});
        const double start = Time::RealNow();
        EXPECT_FALSE(Await(Web::Manager::Down(Item(Util::md5(content)), nullptr, 2, 3000)));
        EXPECT_GT(Time::RealNow() - start, 3.5);
    }
    server.Misbehave("/file", {None});
    Files::Write(writable / "wall", "");
    EXPECT_FALSE(Await(Web::Manager::Down(Item(Util::md5(content), "wall/file"), nullptr, 2, 3000)));
    EXPECT_THAT(TakeErrors(), testing::Contains(HasSubstr("cannot write")));
}

TEST_F(DownloadTest, AnArchiveIsOkOnlyOnceItIsUnpacked) {
    const auto archive = [&](const std::string& entry) {
        const std::string bytes = Zip::Compose({{entry, "text"}}, "");
        Files::Write(server.root / "a.zip", bytes);
        return [=, this] {
            return MakeRef<DownItem>(server.url("/a.zip"), writable / "in/a.zip", int(bytes.size()), Util::md5(bytes));
        };
    };
    const auto escaping = archive("../out.txt");
    const Ref<DownItem> refused = escaping();
    Attempt(refused);
    EXPECT_FALSE(refused->Ok || escaping()->Ok || Files::Exists(writable / "out.txt"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("leads out of its folder")));

    const auto sound = archive("sub/a.txt");
    Attempt(sound());
    EXPECT_EQ(Files::Read(writable / "in/sub/a.txt"), "text");
    EXPECT_TRUE(sound()->Ok);
}

TEST_F(DownloadTest, BatchesKeepTheirLimitAndLeaveEachOtherAlone) {
    Script("GlobalManager.downMaxNum = 2");
    server.Misbehave("/file", {Stall});
    const Web::DownList list{Item("", "a"), Item("", "b"), Item("", "c")};
    float share = 0;
    std::optional<bool> older, newer;
    StartServiceRoutine(Keep(Web::Manager::Down(
                                 list, [&](float now) { share = now; }, 1, kNever),
                             &older));
    StepUntil([&] { return share > 0.33f; });
    EXPECT_EQ(list[0]->haveDownSize, 0);

    // An empty file, whose batch has nothing to divide by.
    Files::Write(server.root / "empty", "");
    std::vector<float> shares;
    const auto empty = MakeRef<DownItem>(server.url("/empty"), writable / "empty", 0, Util::md5(""));
    EXPECT_TRUE(Await(Web::Manager::Down(
        empty, [&](float now) { shares.push_back(now); }, 1, kNever)));
    EXPECT_EQ(shares.front(), 0);
    EXPECT_EQ(shares.back(), 1);

    StartServiceRoutine(Keep(Web::Manager::Down(Item(""), nullptr, 1, kNever), &newer));
    Web::Manager::Clear();
    Advance(1);
    EXPECT_EQ(newer, false);
    EXPECT_EQ(older, std::nullopt);
}

TEST_F(DownloadTest, TheWatchdogCutsAStallButNotATrickle) {
    TcpPeer peer;
    const std::string url = fmt::format("http://127.0.0.1:{}/", peer.port());
    std::optional<Ref<HttpRequest>> slow;
    StartServiceRoutine(Keep(Util::Down(url, 100, true), &slow));
    peer.Accept();
    peer.Send("HTTP/1.1 200 OK\r\nContent-Length: 99\r\n\r\n");
    for (int i = 0; i < 5; ++i) {
        peer.Send("x");
        // Frames of no length, so that the byte has all the time it needs.
        int frames = 0;
        StepUntil([&] { return ++frames > 200; }, 0);
        Step(2);
    }
    EXPECT_FALSE(slow);
    Step(300, 0.0005);
    ASSERT_TRUE(slow);
    EXPECT_FALSE(Util::DownOk(*slow));
}

TEST_F(DownloadTest, TextsAndHeaders) {
    AddGameMain();
    Script(fmt::format(R"(
        Util.WWW("{0}/file", function(text) length = #text end, 1e9)
        Util.WWW("{0}/none", function(text) failed = text == nil end, 1e9))",
                       server.url()));
    StepUntil([&] { return Script<bool>("return length == 1000 and failed == true"); });
    EXPECT_THAT(server.TakeRequests("/file").at(0).target, testing::MatchesRegex("/file\\?1[0-9]{17}"));

    EXPECT_THAT(Await(Util::DownHead(server.url("/file"), kNever, true)),
                testing::Optional(testing::Contains(testing::Pair("Content-Length", "1000"))));
    EXPECT_FALSE(Await(Util::DownHead(server.url("/none"), kNever, true)));
}

}  // namespace
