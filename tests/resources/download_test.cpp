/*
 * Runs the downloader inside a game stepped frame by frame, against local servers that answer
 * badly on request, and judges it by the files left on disk, the log and the requests the servers
 * received. The fixture serves a file of 1000 bytes, and most tests plant files first, then build
 * their items, because an item reads the disk while it is constructed. A routine is started as a
 * service and frames are stepped until its result appears in a local optional. Two tests leave
 * this pattern: one steps with the wall clock, and one runs the packaged game as a separate
 * process and reads a trace of its system calls.
 */
#include <filesystem>
#include <random>
#include <thread>

#include "core/util/file_util.h"
#include "engine/base/text.h"
#include "engine/io/zip.h"
#include "engine/scene/clock.h"
#include "pack/packer.h"
#include "resources/web/batches.h"
#include "resources/web/requests.h"
#include "support/faulty_server.h"
#include "support/game_test.h"
#include "support/small_disk.h"
#include "support/static_server.h"
#include "support/tcp_peer.h"

namespace {

using enum Fault;
using Web::DownItem;

// Turns the end of a routine into something a test can poll: the optional stays empty until the
// awaited routine has returned. It is written through a plain pointer, so it must outlive the
// routine.
template <class T>
Routine Keep(RoutineOf<T> routine, std::optional<T>* result) {
    *result = co_await routine;
}

class DownloadTest : public GameTest {
protected:
    // The largest time-out, for tests whose outcome must come from the server's answers and not
    // from the clock.
    static constexpr int kNever = INT32_MAX;

    // 250 blocks of four digits, 0000 to 0249, make exactly 1000 bytes. No block repeats, so a
    // download resumed at the wrong offset cannot end up equal to the content.
    DownloadTest() {
        for (int i = 0; content.size() < 1000; ++i) content += fmt::format("{:04}", i);
        Files::Write(server.root / "file", content);
    }

    // The size is always given as 1000, whatever the server will send. The constructor already
    // decides what on the disk counts, so files, markers and the renewal setting must be in place
    // before this is called.
    Ref<DownItem> Item(const std::string& check, const std::string& name = "file") {
        return MakeRef<DownItem>(server.url("/file"), writable / name, 1000, check);
    }

    // Imitates an interrupted download: the first bytes of the file, and beside it a marker, named
    // with two underscores at the end, that holds the full expected size as text.
    void LeavePartial(size_t length, std::string_view marker = "1000") {
        Files::Write(path, content.substr(0, length));
        Files::Write(path + "__", marker);
    }

    // Returns only after the routine has filled the local optional. Leaving earlier would let Keep
    // write into a stack slot that is gone.
    template <class T>
    T Await(RoutineOf<T> routine, double frameLength = kFrame) {
        std::optional<T> result;
        StartServiceRoutine(Keep(std::move(routine), &result));
        StepUntil([&] { return result.has_value(); }, frameLength);
        return *result;
    }

    // Makes one attempt with no batch around it, so nothing tries again after a failure and the
    // item shows what that single attempt found.
    void Attempt(const Ref<DownItem>& item) {
        const RoutineHandle attempt = StartServiceRoutine(item->Start());
        StepUntil([&] { return !attempt.IsRunning(); });
    }

    /// Steps frames as long as the wall clock's, as the game does, so that time-outs mean what they say.
    void StepInRealTime(const std::function<bool()>& done) {
        using namespace std::chrono;
        // Bounds the wait, so that a download that hangs fails the test instead of blocking it.
        const steady_clock::time_point deadline = steady_clock::now() + 40s;
        for (steady_clock::time_point last = steady_clock::now(); !done();) {
            if (steady_clock::now() > deadline) throw Error("gave up waiting");
            std::this_thread::sleep_for(10ms);
            const steady_clock::time_point now = steady_clock::now();
            // The exchange hands back the previous time and stores the new one, so each frame is
            // as long as the real time since the last, sleep included.
            Step(1, duration<double>(now - std::exchange(last, now)).count());
        }
    }

    // Names are relative to the writable folder and include those in subfolders, such as "a/18__".
    std::vector<std::string> Markers() const {
        std::vector<std::string> markers = Files::List(writable.path());
        std::erase_if(markers, [](const std::string& name) { return !name.ends_with("__"); });
        return markers;
    }

    FaultyServer server;
    std::string content;
    const std::string path = writable / "file";
};

TEST_F(DownloadTest, WhatIsOnDiskDecidesWhereAnItemStarts) {
    // Each row is a state of the disk and what the constructor makes of it. A file of full length
    // counts only if its check value matches, and without a check value it is dropped. A shorter
    // one counts only with renewal on and a marker that reads exactly "1000": 300 bytes then give
    // haveDownSize 300, while "999" or a trailing line break discards both file and marker.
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
        {1000, "1000", true, Util::md5("another"), 0, false, std::nullopt},
        {1000, "1000", true, "", 0, false, std::nullopt},
        {300, "1000", true, "", 300, true, "1000"},
        {300, "999", true, "", 0, false, std::nullopt},
        {300, "1000\n", true, "", 0, false, std::nullopt},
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
    // Faults are used up one per request, and the last one stays in force. A cut answer carries
    // half of what was asked for: from 300 on, 700 bytes remain, 350 arrive, and the next request
    // starts at 650. An empty range means that the partial file was given up and the fetch began
    // again from the first byte. A server that ignores the range needs no second request, because
    // its full answer is used as it comes.
    const struct {
        std::deque<Fault> faults;
        bool checked;
        std::vector<std::string> ranges;
    } cases[] = {
        {{None}, true, {"bytes=300-"}},
        {{Cut, None}, true, {"bytes=300-", "bytes=650-"}},
        {{Cut, None}, false, {"bytes=300-", "bytes=650-"}},
        {{NotFound, None}, true, {"bytes=300-", "bytes=300-"}},
        {{Broken, None}, false, {"bytes=300-", "bytes=300-"}},
        {{WrongBody, None}, true, {"bytes=300-", ""}},
        {{RefusesRange, None}, true, {"bytes=300-", ""}},
        // These servers never resume a file.
        {{IgnoresRange}, true, {"bytes=300-"}},
        {{IgnoresRange}, false, {"bytes=300-"}},
        {{WrongRange}, true, {"bytes=300-", ""}},
        {{WrongRange}, false, {"bytes=300-", ""}},
    };
    for (int row = 0; const auto& [faults, checked, ranges] : cases) {
        SCOPED_TRACE(row++);
        // Needed in each row, since the row before ended with a complete file and no marker.
        LeavePartial(300);
        server.Misbehave("/file", faults);
        EXPECT_TRUE(Await(Web::Manager::Down(Item(checked ? Util::sha256(content) : ""), nullptr, 0, kNever)));
        EXPECT_EQ(Files::Read(path), content);
        EXPECT_THAT(Markers(), IsEmpty());

        std::vector<std::string> asked;
        for (const auto& [target, range] : server.TakeRequests("/file")) {
            // The list is empty only for the first request, so the first must ask for the plain
            // address and every later one must carry a query.
            EXPECT_EQ(target.starts_with("/file?"), !asked.empty());
            asked.push_back(range);
        }
        EXPECT_EQ(asked, ranges);
    }
    // Read once after all rows: whatever the fault was, the error names the address without the
    // query of a repeated request.
    EXPECT_THAT(TakeErrors(), testing::Each(server.url("/file") + "该资源下载错误"));
}

TEST_F(DownloadTest, AServerThatIgnoresRangesAtAFewHundredKilobytesASecondStillDelivers) {
    constexpr int kSize = 2 << 20;
    const TempFolder site;
    std::string bytes;
    // A generator with its default seed gives the same bytes on every run; each value is cut down
    // to one char.
    std::generate_n(std::back_inserter(bytes), kSize, std::mt19937());
    Files::Write(site / "big", bytes);
    Files::Write(site / "small", content);
    // At 500 KiB a second the 2 MiB take about four seconds, longer than the time-out of 3000 ms.
    // In three seconds about 1.5 million bytes arrive, fewer than the 1,835,008 already on disk.
    const StaticServer slow(site.path(), "limit_rate 500k; max_ranges 0;");

    // Seven eighths fetched before the game was closed: more than a fetch from the start can make up for within the
    // time-out, unless they count. The small file goes first, so that the batch has counted them when it starts.
    Script("GlobalManager.downMaxNum = 1");
    Files::Write(writable / "big", bytes.substr(0, kSize / 8 * 7));
    Files::Write(writable / "big__", std::to_string(kSize));
    // A batch takes its items from the end of the list, so with one download at a time the small
    // file, listed last, is fetched first.
    const Web::DownList list{MakeRef<DownItem>(slow.url("/big"), writable / "big", kSize, Util::md5(bytes)),
                             MakeRef<DownItem>(slow.url("/small"), writable / "small", 1000, Util::md5(content))};
    ASSERT_EQ(list[0]->haveDownSize, kSize / 8 * 7);

    std::vector<float> shares;
    std::optional<bool> done;
    StartServiceRoutine(Keep(Web::Manager::Down(
                                 list, [&](float share) { shares.push_back(share); }, 2, 3000),
                             &done));
    // The server limits its rate by the wall clock, so frames of an invented length would use up
    // the time-out before the bytes could arrive.
    StepInRealTime([&] { return done.has_value(); });
    EXPECT_EQ(done, true);
    EXPECT_TRUE(Files::Read(writable / "big") == bytes);
    EXPECT_THAT(Markers(), IsEmpty());
    // Status 200 and not 206 shows that the range was ignored, and the single line for the big
    // file shows that one request was enough.
    EXPECT_EQ(slow.AccessLog(), "200 /small\n200 /big\n");
    // Progress must not fall back, even though the big file is sent again from its first byte.
    EXPECT_TRUE(std::ranges::is_sorted(shares));
}

// An installer whose version file gives no size.
TEST_F(DownloadTest, AFileOfNoKnownSizeIsJudgedByItsCheckValueAlone) {
    // The second round finds the good file of the first in place, and must still end with no file,
    // because its check value does not match.
    for (const auto& [check, fetched] : {std::pair(Util::md5(content), true), {Util::md5("another"), false}}) {
        const Ref<DownItem> item = MakeRef<DownItem>(server.url("/file"), path, 0, check);
        // Without this flag a size of 0 means a file that is really empty. It has to be set before
        // the batch starts.
        item->sizeUnknown = true;
        EXPECT_EQ(Await(Web::Manager::Down(item, nullptr, 0, 3000)), fetched);
        EXPECT_EQ(Files::ReadIfExists(path), fetched ? std::optional(content) : std::nullopt);
    }
}

TEST_F(DownloadTest, AFreshStartTruncatesAndAWrongFileIsDeleted) {
    // With renewal off, the 2000 bytes written next do not count as progress. If the fetch wrote
    // over them without truncating, the second half would remain.
    Service<Web::Variables>().renewal = false;
    Files::Write(path, content + content);
    Attempt(Item(""));
    EXPECT_EQ(Files::Read(path), content);

    const Ref<DownItem> item = Item("ABC");
    Attempt(item);
    EXPECT_TRUE(item->IsChange && !item->Ok);
    EXPECT_FALSE(Files::Exists(path));
    // The check value was given as "ABC" and is logged in lower case, so the comparison does not
    // depend on the case of the listed value.
    EXPECT_TRUE(Logged("/file:md5不对：abc nowmd5:" + Util::md5(content)));
}

TEST_F(DownloadTest, ALastingFaultEndsTheBatchAsFailed) {
    const struct {
        Fault fault;
        bool checked;
    } cases[] = {{Stall, true}, {NotFound, true}, {Broken, true}, {WrongBody, true}, {Short, true}, {Short, false}};
    for (const auto& [fault, checked] : cases) {
        SCOPED_TRACE(static_cast<int>(fault));
        server.Misbehave("/file", {fault});
        const Ref<DownItem> item = Item(checked ? Util::md5(content) : "");
        const double start = Time::RealNow();
        // Empties the log, so that the messages looked for below can only come from this row.
        log = {};
        EXPECT_FALSE(Await(Web::Manager::Down(item, nullptr, 2, 3000)));
        // A batch that gave up after its first failed attempt would also return false; the elapsed
        // time shows that it kept trying.
        EXPECT_GT(Time::RealNow() - start, 3.5);
        EXPECT_FALSE(item->Ok);
        // The batch may end while an attempt is under way, which has not yet judged its file, so what each
        // finished attempt found is read from the log.
        EXPECT_EQ(Logged(":md5不对："), fault == WrongBody);
        // A file one byte short is refused for its length, before its check value is looked at, so
        // this message comes with and without a check value and the md5 message does not.
        EXPECT_EQ(Logged("999 bytes where 1000 were listed"), fault == Short);
    }
    server.Misbehave("/file", {None});
    // An ordinary file stands where the item needs a folder, so the failure comes from the disk
    // while the server answers properly.
    Files::Write(writable / "wall", "");
    EXPECT_FALSE(Await(Web::Manager::Down(Item(Util::md5(content), "wall/file"), nullptr, 2, 3000)));
    EXPECT_THAT(TakeErrors(), testing::Contains(HasSubstr("cannot write")));
}

TEST_F(DownloadTest, ATransferEndsWhereItsFileShouldAndFails) {
    // A backstop: if the transfer did not stop at 1000 bytes, the loop below would end here
    // instead of filling the disk.
    constexpr int64_t kFarTooMuch = 1 << 20;
    server.Misbehave("/file", {Endless});
    for (const bool checked : {true, false}) {
        const Ref<DownItem> item = Item(checked ? Util::md5(content) : "");
        std::optional<bool> done;
        StartServiceRoutine(Keep(Web::Manager::Down(item, nullptr, 1, 3000), &done));
        StepUntil([&] { return done || item->LengthOnDisk().value_or(0) > kFarTooMuch; });
        Web::Manager::Clear();
        EXPECT_EQ(done, false);
        EXPECT_LE(item->LengthOnDisk().value_or(0), 1000);
        // An overlong answer fails only its own attempt, so the batch must have asked again.
        EXPECT_GE(server.TakeRequests("/file").size(), 2);
        EXPECT_TRUE(Logged("the answer is longer than the 1000 bytes that were expected"));
    }
}

TEST_F(DownloadTest, AFileOfNoKnownSizeEndsAtItsCapAndLeavesNothing) {
    if (__has_feature(thread_sanitizer)) GTEST_SKIP() << "a gigabyte takes too long under the thread sanitizer";
    // Room for the cap and the reserve, so that only the cap can end the transfer.
    const SmallDisk disk(writable.path(), DownItem::kLongestOfUnknownSize + 2 * DownItem::kDiskReserve);
    if (!disk.refusal.empty()) GTEST_SKIP() << "no disk of its own can be mounted here: " << disk.refusal;
    server.Misbehave("/file", {Endless});
    const Ref<DownItem> item = MakeRef<DownItem>(server.url("/file"), path, 0, Util::md5(content));
    item->sizeUnknown = true;
    // One attempt and no batch, since a batch would fetch everything up to the cap again after the
    // failure.
    Attempt(item);
    // Both flags must be off: the file was refused, and the cap ended it, not a lack of room.
    EXPECT_FALSE(item->Ok || item->diskFull);
    EXPECT_TRUE(Logged(fmt::format("longer than the {} bytes", DownItem::kLongestOfUnknownSize)));
    EXPECT_FALSE(Files::Exists(path) || Files::Exists(path + "__"));
}

TEST_F(DownloadTest, TheItemsOfAListShareItsTexts) {
    const std::string name = "sub/a b+.bin";
    std::filesystem::create_directories(server.root / "sub");
    Files::Write(server.root / name, content);
    std::string check = Util::md5(content);
    std::ranges::transform(check, check.begin(), [](unsigned char c) { return std::toupper(c); });
    // One line of a list: the name takes characters 0 to 11, a colon follows, and the check value
    // takes 13 to 44. It is in upper case here, while checkMd5() is expected in lower case.
    const auto list = std::make_shared<const std::string>(name + ":" + check + ":1000:\n");
    const auto texts = std::make_shared<const Web::DownTexts>(
        Web::DownTexts{.urlStart = server.url("/"), .pathStart = writable.path() + "/", .text = list});
    // The item is given views into this very buffer, not into copies, as the constructor requires
    // of its name.
    const std::string_view text = *list;

    const Ref<DownItem> item =
        MakeRef<DownItem>(texts, text.substr(0, name.size()), 1000, text.substr(name.size() + 1, 32));
    // The space is escaped, while the slash and the plus sign stay as they are.
    EXPECT_EQ(item->url(), server.url("/sub/a%20b+.bin"));
    EXPECT_EQ(item->savePath(), writable / name);
    EXPECT_EQ(item->checkMd5(), Util::md5(content));
    EXPECT_TRUE(Await(Web::Manager::Down(item, nullptr, 1, kNever)));
    EXPECT_EQ(Files::Read(writable / name), content);
    // A batch that has ended keeps none of its items, and so none of their texts.
    EXPECT_EQ(item->refCount(), 1);

    // A name of another text would outlive it.
    EXPECT_THROW(MakeRef<DownItem>(texts, std::string_view(name), 1000, ""), Error);
}

TEST_F(DownloadTest, OnlyAFileBeingFetchedHasAMarker) {
    Script("GlobalManager.downMaxNum = 2");
    // Each call builds new items, which look at the disk afresh. Every second one has no check
    // value, so both kinds are covered.
    const auto list = [&] {
        Web::DownList items;
        for (int i = 0; i < 20; ++i) items.push_back(Item(i % 2 ? Util::md5(content) : "", fmt::format("a/{}", i)));
        return items;
    };
    server.Misbehave("/file", {Stall});
    const Web::DownList stalling = list();
    EXPECT_THAT(Markers(), IsEmpty());
    float share = 0;
    std::optional<bool> ended;
    StartServiceRoutine(Keep(Web::Manager::Down(
                                 stalling, [&](float now) { share = now; }, 1, kNever),
                             &ended));
    // Two downloads run at a time and each stalls after 500 bytes, so the share is 1000 of 20,000,
    // or 0.05, once both have come as far as they can.
    StepUntil([&] { return share >= 0.05f; });
    EXPECT_THAT(Markers(), ElementsAre("a/18__", "a/19__"));
    Web::Manager::Clear();
    Step();

    // One partial file has gone, which leaves its marker with nothing to vouch for.
    Files::Delete(writable / "a/19");
    server.Misbehave("/file", {None});
    const Web::DownList fetched = list();
    EXPECT_THAT(Markers(), ElementsAre("a/18__"));
    // Item 18 has no check value; its marker alone vouches for the 500 bytes that are kept.
    EXPECT_EQ(fetched[18]->haveDownSize, 500);
    EXPECT_TRUE(Await(Web::Manager::Down(fetched, nullptr, 1, kNever)));
    EXPECT_THAT(Markers(), IsEmpty());
    EXPECT_EQ(Files::Read(writable / "a/0"), content);
}

TEST_F(DownloadTest, EveryFetchedBundleIsOnTheDiskBeforeTheRecordAndInPlaceBeforeTheList) {
    // The packaged script only quits. The published one also prints a word, which shows that the
    // game switched to the fetched content within the same run.
    SupplySample({{"scripts/Main.lua", "return {Start = function() App.Quit(0) end}"}});
    const TempFolder changes, site;
    const StaticServer web(site.path());
    Files::Write(changes / "scripts/Main.lua", "return {Start = function() print('published') App.Quit(0) end}");
    Files::Write(changes / "assets/new.txt", "a new asset");
    Pack({.content = {SourcePath("content"), changes.path()}, .out = site.path(), .assetUrl = web.url("/android")});

    const std::string trace = writable / "trace";
    // strace follows all threads and, with -y, prints the path behind each descriptor. That is how
    // an fsync, which takes only a number, can be matched to its file or folder.
    const ProgramResult run = RunProgram(
        {"strace", "-f", "-qq", "-y", "-o", trace, "-e", "trace=fsync,fdatasync,rename,renameat,renameat2,unlinkat",
         BuildPath("bin/vortmark"), "--headless", "--packaged", packaged.path(), "--writable", writable.path(), "--set",
         "versionUrl=" + web.url("/version.json")});
    ASSERT_THAT(run.output, HasSubstr("\npublished\n"));

    // Where calls stand in the trace. The list is written when it is seeded, and again at the end of the switch;
    // the record of the switch before that.
    const std::string traced = Files::Read(trace);
    // The pieces are views into the text of the trace, which must therefore stay alive as long as
    // they do.
    const std::vector<std::string_view> calls = Split(traced, '\n');
    // Gives the positions, from a given line on, of the lines that contain both texts. Including
    // ") = 0" in the argument leaves out calls that failed.
    const auto where = [&](std::string_view call, std::string_view argument, ptrdiff_t from = 0) {
        std::vector<ptrdiff_t> found;
        for (ptrdiff_t i = from; i < std::ssize(calls); ++i) {
            if (Contains(calls[i], call) && Contains(calls[i], argument)) found.push_back(i);
        }
        return found;
    };
    const std::string bundles = writable / "android/";
    const std::string staging = writable / "staging/";
    const std::vector<ptrdiff_t> listWritten = where("rename(", fmt::format(", \"{}md5/md5\") = 0", bundles));
    ASSERT_THAT(listWritten, testing::SizeIs(2));
    const std::vector<ptrdiff_t> recorded = where("rename(", fmt::format(", \"{}md5/md5\") = 0", staging));
    ASSERT_THAT(recorded, testing::SizeIs(1));
    // A path that was never synced gives the number of lines, which is larger than any position,
    // so the comparisons below fail instead of passing by accident.
    const auto synced = [&](const std::string& path, ptrdiff_t from = 0) {
        const std::vector<ptrdiff_t> found = where("fsync(", "<" + path + ">", from);
        return found.empty() ? std::ssize(calls) : found.front();
    };
    std::vector<std::string> fetched;
    const std::string served = web.AccessLog();
    for (const std::string_view line : Split(served, '\n')) {
        // "200 /android/" is 13 characters long, so what remains is the bundle's name below that
        // folder. The list itself is left out, because its writes are checked separately.
        if (line.starts_with("200 /android/") && !line.ends_with("/md5/md5")) fetched.emplace_back(line.substr(13));
    }
    ASSERT_THAT(fetched, testing::SizeIs(testing::Ge(2)));
    ptrdiff_t firstMove = std::ssize(calls);
    for (const std::string& name : fetched) {
        SCOPED_TRACE(name);
        // Both the file's bytes and its entry in the staging folder must be durable before the
        // record that vouches for them appears.
        EXPECT_LT(synced(staging + name), recorded[0]);
        EXPECT_LT(synced(std::filesystem::path(staging + name).parent_path()), recorded[0]);
        // Searched only from the record on, and exactly one move per bundle is expected there. The
        // folder it moves into is then synced before the list is written for the last time.
        const std::vector<ptrdiff_t> moved =
            where("rename(", fmt::format("\"{}{}\", \"{}{}\") = 0", staging, name, bundles, name), recorded[0]);
        ASSERT_THAT(moved, testing::SizeIs(1));
        firstMove = std::min(firstMove, moved[0]);
        EXPECT_LT(synced(std::filesystem::path(bundles + name).parent_path(), moved[0]), listWritten.back());
    }
    // A power cut keeps of each folder only what its own sync made durable, so every folder on the way to the record,
    // the ones that this run made among them, holds its entry before anything moves.
    for (const std::string& folder : {staging + "md5", writable / "staging", writable.path()}) {
        EXPECT_LT(synced(folder, recorded[0]), firstMove) << folder;
    }
    // And so does every folder on the way to the list before the record goes.
    const std::vector<ptrdiff_t> unrecorded = where("unlinkat(", fmt::format("<{}md5>, \"md5\", 0) = 0", staging));
    ASSERT_THAT(unrecorded, testing::SizeIs(1));
    for (const std::string& folder : {bundles + "md5", writable / "android", writable.path()}) {
        EXPECT_LT(synced(folder, listWritten.back()), unrecorded[0]) << folder;
    }
}

TEST_F(DownloadTest, AnArchiveIsOkOnlyOnceItIsUnpacked) {
    // Serves an archive with one entry and returns a maker of items for it. Each call of the maker
    // reads the disk anew, so a later item shows what an earlier attempt left. The bytes are
    // captured by copy because they are local to this lambda. Both archives share one address, so
    // the first must be fetched before the second is composed.
    const auto archive = [&](const std::string& entry) {
        const std::string bytes = Zip::Compose({{entry, "text"}}, "");
        Files::Write(server.root / "a.zip", bytes);
        return [=, this] {
            return MakeRef<DownItem>(server.url("/a.zip"), writable / "in/a.zip", int(bytes.size()), Util::md5(bytes));
        };
    };
    // Unpacking happens in "in", so this entry would land beside that folder, in the writable
    // folder itself.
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
    // Two of three items stall at 500 bytes: 1000 of 3000 is 0.333, just above the bound. The
    // first item has to wait for a free place, so it still has nothing.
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
    // Ends the batch that was started last, which reports false. The older one still has no result
    // a second later.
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
    // Promises 99 bytes, of which only five will come, so the request cannot finish by itself.
    peer.Send("HTTP/1.1 200 OK\r\nContent-Length: 99\r\n\r\n");
    for (int i = 0; i < 5; ++i) {
        peer.Send("x");
        // Frames of no length, so that the byte has all the time it needs.
        int frames = 0;
        StepUntil([&] { return ++frames > 200; }, 0);
        Step(2);
    }
    EXPECT_FALSE(slow);
    // 300 frames of half a millisecond make 150 ms without a byte, beyond the limit of 100 ms.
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
    // Both requests run side by side and their callbacks set globals, so this waits for the two. A
    // missing file reaches its callback as nil.
    StepUntil([&] { return Script<bool>("return length == 1000 and failed == true"); });
    // Here even the first request carries a query, a number of 18 digits.
    EXPECT_THAT(server.TakeRequests("/file").at(0).target, testing::MatchesRegex("/file\\?1[0-9]{17}"));

    EXPECT_THAT(Await(Util::DownHead(server.url("/file"), kNever, true)),
                testing::Optional(testing::Contains(testing::Pair("Content-Length", "1000"))));
    // A missing file gives an empty optional, not the headers of the error answer.
    EXPECT_FALSE(Await(Util::DownHead(server.url("/none"), kNever, true)));
}

}  // namespace
