/*
 * Sends HTTP and file requests and checks what comes back as text, status, progress, error or
 * file. Where ordinary answers will do, a WebServer gives them; where the exact bytes or the
 * timing matter, a TcpPeer is driven by hand. Fetch blocks until a request is done, while the
 * tests that watch one under way call Send and step the game. An error status counts as an HTTP
 * error, and a failed exchange, a refused address or a full disk as a network error.
 */
#include "engine/io/http.h"

#include "engine/io/files.h"
#include "support/game_test.h"
#include "support/tcp_peer.h"
#include "support/web_server.h"

namespace {

using httplib::Request;
using httplib::Response;

class HttpTest : public GameTest {
protected:
    static Ref<HttpRequest> Fetch(HttpOptions options) {
        const Ref<HttpRequest> request = HttpRequest::Send(std::move(options));
        request->Wait();
        return request;
    }

    static std::string Md5(std::string_view text) { return HashOf(HashKind::Md5, AsBytes(text)); }
};

TEST_F(HttpTest, MethodsHeadersRedirectsAndErrorStatuses) {
    const WebServer web([](httplib::Server& server) {
        server.Get("/a", [](const Request&, Response& response) { response.set_content("text", "a/b"); });
        server.Get("/moved", [](const Request&, Response& response) { response.set_redirect("/a"); });
        // File addresses work when asked for directly, but a server's redirect must not lead to
        // one.
        server.Get("/local", [](const Request&, Response& response) { response.set_redirect("file:///etc/passwd"); });
        server.Post("/echo", [](const Request& request, Response& response) {
            response.status = 403;
            response.set_content(request.get_header_value("Name") + request.body, "a/b");
        });
    });
    const Ref<HttpRequest> moved = HttpRequest::Send({.url = web.url("/moved")});
    // Finishes the request by stepping frames, the way a running game would, instead of blocking
    // in Wait.
    StepUntil([&] { return moved->isDone(); });
    EXPECT_TRUE(moved->succeeded());
    EXPECT_EQ(moved->text(), "text");
    EXPECT_EQ(moved->progress(), 1);

    const auto head = Fetch({.url = web.url("/a"), .method = HttpMethod::Head});
    EXPECT_EQ(head->text(), "");
    // The length is that of "text", which a HEAD request is told about but not sent.
    EXPECT_THAT(head->responseHeaders(), testing::Contains(testing::Pair("Content-Length", "4")));

    // The body contains a zero byte, so lengths are given explicitly: a plain literal would end at
    // it. The answer is the header's "n" followed by the three bytes of the body.
    const auto post = Fetch({web.url("/echo"), HttpMethod::Post, {{"Name", "n"}}, std::string("a\0b", 3)});
    EXPECT_TRUE(post->isHttpError() && !post->isNetworkError());
    EXPECT_EQ(post->text(), std::string("na\0b", 4));

    EXPECT_TRUE(Fetch({.url = web.url("/local")})->isNetworkError());
    // The line break in the value would start another header line, so the request must fail.
    EXPECT_TRUE(Fetch({.url = web.url("/a"), .headers = {{"A", "b\r\nC: d"}}})->isNetworkError());
    EXPECT_TRUE(Fetch({.url = ""})->isNetworkError());
}

TEST_F(HttpTest, ALocalFileIgnoresItsQueryAndCanBeResumed) {
    Files::Write(packaged / "a b%#?.txt", "0123456789");
    // The name holds characters with a meaning in URLs, so FileUrl has to escape them. Only the
    // question mark added here begins a query.
    const std::string url = FileUrl(packaged / "a b%#?.txt") + "?123";
    const auto whole = Fetch({.url = url});
    EXPECT_TRUE(whole->succeeded());
    EXPECT_EQ(whole->responseCode(), 0);
    EXPECT_EQ(whole->text(), "0123456789");

    Files::Write(writable / "copy", "012");
    // Keeps the three bytes already there and appends the rest from offset 3.
    EXPECT_TRUE(Fetch({.url = url, .file = HttpFile{writable / "copy", 3}})->succeeded());
    EXPECT_EQ(Files::Read(writable / "copy"), "0123456789");
    EXPECT_TRUE(Fetch({.url = FileUrl(packaged / "none")})->isNetworkError());
}

TEST_F(HttpTest, TheStatusDecidesWhatReachesTheFile) {
    constexpr int64_t kNoLimit = std::numeric_limits<int64_t>::max();
    // Each row starts from a file holding "abcd". Resuming at 3 keeps "abc", so a fitting 206
    // gives "abcxy", while a 200 sends the whole body anew and replaces it all. A 206 that starts
    // elsewhere fails and empties the file. A body cut short fails but keeps what arrived, for a
    // later resume. The limit counts the kept bytes too: 3 + 3 is more than 5.
    const struct {
        int64_t resumeFrom;
        std::string response;
        bool succeeds;
        std::string file;
        bool rangeIgnored = false;
        int64_t limit = kNoLimit;
    } cases[] = {
        {0, "200 OK\r\nContent-Length: 2\r\n\r\nxy", true, "xy"},
        {0, "200 OK\r\nContent-Length: 0\r\n\r\n", true, ""},
        {3, "206 Partial\r\nContent-Range: bytes 3-4/5\r\nContent-Length: 2\r\n\r\nxy", true, "abcxy"},
        {3, "200 OK\r\nContent-Length: 2\r\n\r\nxy", true, "xy", true},
        {3, "206 Partial\r\nContent-Range: bytes 1-2/5\r\nContent-Length: 2\r\n\r\nxy", false, "", true},
        {3, "416 Refused\r\nContent-Length: 2\r\n\r\nxy", false, "abcd"},
        {0, "500 Broken\r\nContent-Length: 2\r\n\r\nxy", false, "abcd"},
        {3, "206 Partial\r\nContent-Range: bytes 3-9/10\r\nContent-Length: 7\r\n\r\nxy", false, "abcxy"},
        {0, "200 OK\r\nContent-Length: 2\r\n\r\nxy", true, "xy", false, 2},
        {0, "200 OK\r\nContent-Length: 3\r\n\r\nxyz", false, "", false, 2},
        {3, "206 Partial\r\nContent-Range: bytes 3-5/6\r\nContent-Length: 3\r\n\r\nxyz", false, "", false, 5},
    };
    const std::string path = writable / "file";
    for (const auto& [resumeFrom, response, succeeds, file, rangeIgnored, limit] : cases) {
        SCOPED_TRACE(response);
        Files::Write(path, "abcd");
        TcpPeer peer;
        const auto request = HttpRequest::Send({.url = fmt::format("http://127.0.0.1:{}/", peer.port()),
                                                .file = HttpFile{path, resumeFrom, HashKind::Md5, limit}});
        peer.Accept();
        std::string asked;
        // The blank line ends the request's headers; they may arrive in several parts, so the text
        // is collected across steps.
        StepUntil([&] { return (asked += peer.Receive()).ends_with("\r\n\r\n"); });
        EXPECT_EQ(asked.find("Range: bytes=3-\r\n") != asked.npos, resumeFrom == 3);
        peer.Send("HTTP/1.1 " + response);
        // Closing ends the exchange, which is how the row that promises seven bytes and sends two
        // becomes a failure.
        peer.Close();
        request->Wait();
        EXPECT_EQ(request->succeeded(), succeeds) << request->error();
        EXPECT_EQ(request->rangeIgnored(), rangeIgnored);
        EXPECT_EQ(Files::Read(path), file);
        // An error status leaves the file alone, and the size at what was kept.
        EXPECT_EQ(request->fileSize(), response[0] == '2' ? std::ssize(file) : resumeFrom);
        // The digest covers the whole file, bytes kept from before included, and is right for the
        // failing rows as well.
        EXPECT_EQ(request->digest(), Md5(file));
    }
}

TEST_F(HttpTest, AFullDiskIsAFailure) {
    Files::Write(packaged / "a", "text");
    // On Linux, writing to this device fails as if the disk were full. A body of four bytes may
    // sit in a buffer until the file is flushed, so a failure that late has to count too.
    const auto request = Fetch({.url = FileUrl(packaged / "a"), .file = HttpFile{"/dev/full", 0, HashKind::Md5}});
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_THAT(std::string(request->error()), HasSubstr("/dev/full"));
    EXPECT_EQ(request->digest(), "");
}

TEST_F(HttpTest, ABodyBeyondItsLimitOrItsDisksRoomEndsTheExchange) {
    constexpr int64_t kLimit = 1 << 20;
    const WebServer web([](httplib::Server& server) {
        server.Get("/told", [](const Request&, Response& response) { response.set_content("0123456789", "a/b"); });
        // No length, and no end.
        server.Get("/endless", [](const Request&, Response& response) {
            response.set_chunked_content_provider("a/b", [](size_t, httplib::DataSink& sink) {
                const std::string block(64 * 1024, 'x');
                // The provider never reports an end, so the body goes on until the client hangs up
                // and the write fails.
                return sink.write(block.data(), block.size());
            });
        });
    });
    // A body of exactly the limit passes; one byte less fails and leaves no text.
    EXPECT_TRUE(Fetch({.url = web.url("/told"), .maxBodySize = 10})->succeeded());
    const auto told = Fetch({.url = web.url("/told"), .maxBodySize = 9});
    EXPECT_TRUE(told->isNetworkError());
    EXPECT_THAT(std::string(told->error()), HasSubstr("longer than 9 bytes"));
    EXPECT_EQ(told->text(), "");

    const auto endless = Fetch({.url = web.url("/endless"), .maxBodySize = kLimit});
    EXPECT_TRUE(endless->isNetworkError());
    EXPECT_LE(std::ssize(endless->text()), kLimit);
    const auto toFile = Fetch({.url = web.url("/endless"), .maxBodySize = kLimit, .file = HttpFile{writable / "a"}});
    EXPECT_TRUE(toFile->isNetworkError());
    EXPECT_LE(toFile->fileSize(), kLimit);
    // Reaching the limit must be told apart from running out of room, though both are network
    // errors.
    EXPECT_FALSE(toFile->isDiskFull());

    // A disk that would keep less than its reserve: a told length is refused at once, and an untold one at its first
    // block, and what was written is dropped.
    for (const char* path : {"/told", "/endless"}) {
        SCOPED_TRACE(path);
        // The reserve is 2 to the power of 60 bytes, more than a disk has free, so the check fails
        // wherever the test runs.
        const auto full = Fetch({.url = web.url(path), .file = HttpFile{.path = writable / "a", .reserve = 1LL << 60}});
        EXPECT_TRUE(full->isDiskFull() && full->isNetworkError());
        EXPECT_THAT(std::string(full->error()), HasSubstr("too little room"));
        // The earlier download left data in this file, so the empty result shows that old content
        // goes as well.
        EXPECT_EQ(Files::Read(writable / "a"), "");
    }
}

TEST_F(HttpTest, AStalledTransferShowsItsProgressAndEndsByAbortOrTimeOut) {
    TcpPeer peer;
    const std::string url = fmt::format("http://127.0.0.1:{}/", peer.port());
    const auto request = HttpRequest::Send({.url = url});
    peer.Accept();
    peer.Send("HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\nxy");
    // Two of eight bytes have arrived, and the peer sends no more, so the value stays at 0.25.
    StepUntil([&] { return request->progress() == 0.25; });
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->responseCode(), 200);
    request->Abort();
    // The request must already count as failed when Abort returns; no step or wait comes between.
    EXPECT_TRUE(request->isNetworkError());

    // Nobody accepts or answers this connection, so only the time limit can end it.
    EXPECT_TRUE(Fetch({.url = url, .timeout = 0.02})->isNetworkError());
}

}  // namespace
