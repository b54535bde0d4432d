/*
 * Runs each HTTP request on a thread of its own, with libcurl, and lets the owner watch it. The
 * `Exchange` constructor takes a session from the pool and starts `Run`, which transfers, finishes
 * the file and sets `done` last. libcurl hands headers and body to `TakeHeader` and `TakeBody`;
 * the first body bytes trigger `BeginBody`, which decides whether a file is continued or begun
 * anew. `HttpRequest` forwards to the exchange, and shows the plain result fields only after
 * `done`. Stopping sets a flag, wakes the thread and joins it.
 */
#include "engine/io/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <thread>

#include "engine/base/error.h"
#include "engine/base/text.h"
#include "engine/io/files.h"
#include "engine/io/hashed_file.h"
#include "engine/scene/application.h"

namespace {

constexpr long kReceiveBufferSize = 512 * 1024;
constexpr long kMaxRedirects = 16;
// In seconds. As milliseconds it is 1e9, which fits even a 32-bit `long`.
constexpr double kLongestTimeout = 1e6;
constexpr int kPartialContent = 206;

/// The open connections that one exchange at a time may use.
using Session = std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)>;

/// Keeps sessions between exchanges, so that a run of small files does not connect anew for each.
class SessionPool {
public:
    SessionPool() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~SessionPool() {
        // The sessions must be closed while the library is still initialised.
        idle_.clear();
        curl_global_cleanup();
    }

    Session Take() {
        const std::lock_guard lock(mutex_);
        if (idle_.empty()) return {curl_multi_init(), curl_multi_cleanup};
        // Runs after the return value has been moved out and before the lock is released, so no
        // other thread sees the emptied entry.
        const ScopeExit taken([&] { idle_.pop_back(); });
        return std::move(idle_.back());
    }

    // An empty session is ignored. One that finds 16 idle already is closed, with its connections,
    // when the parameter goes away.
    void GiveBack(Session session) {
        constexpr size_t kMaxIdle = 16;
        const std::lock_guard lock(mutex_);
        if (session && idle_.size() < kMaxIdle) idle_.push_back(std::move(session));
    }

private:
    std::mutex mutex_;
    std::vector<Session> idle_;
};

struct HttpClient {
    /// Shared, because a request may outlive this service.
    std::shared_ptr<SessionPool> sessions = std::make_shared<SessionPool>();
};

// `scheme` must be in lower case and include the colon, so that "https:" does not pass for
// "http:".
bool HasScheme(std::string_view url, std::string_view scheme) {
    return ToLower(url.substr(0, scheme.size())) == scheme;
}

void RequireOneLine(std::string_view text, std::string_view what) {
    // A line break would end the header line early and begin another. The length is given because
    // the literal contains a zero byte, where it would otherwise end.
    if (text.find_first_of(std::string_view("\r\n\0", 3)) != text.npos)
        throw Error("{} holds a control character", what);
}

}  // namespace

/// The main thread reads the atomics at any time, and the other results once `done` is set.
class HttpRequest::Exchange {
public:
    // Members are initialised in the order of their declaration: `fileSize` reads `options` before
    // `options_` moves it away. The setting and the pool are fetched here, on the caller's thread,
    // so `Run` needs neither service.
    explicit Exchange(HttpOptions options)
        : fileSize(options.file ? options.file->resumeFrom : 0),
          options_(std::move(options)),
          certificateFile_(Settings::Text("certificateFile")),
          pool_(Service<HttpClient>().sessions),
          session_(pool_->Take()),
          thread_([this] { Run(); }) {}

    void Stop() {
        stop_ = true;
        // The flag is set before the wake-up, so the woken thread finds it. Without the wake-up it
        // could sleep on in `Perform` for up to a second.
        if (session_ && !done) curl_multi_wakeup(session_.get());
        Join();
    }

    // The session goes back only after the thread has ended, since the thread uses it until then.
    // A second call finds no thread and an empty session, and changes nothing.
    void Join() {
        if (thread_.joinable()) thread_.join();
        pool_->GiveBack(std::move(session_));
    }

    std::atomic<bool> done = false;
    std::atomic<int> code = 0;
    std::atomic<int64_t> received = 0;
    std::atomic<int64_t> expected = -1;
    std::atomic<int64_t> fileSize;
    std::atomic<bool> rangeIgnored = false;
    std::atomic<bool> diskFull = false;
    // From here to `headers` the fields are not atomic: the thread writes them before it sets
    // `done`, and the owner may read them only after seeing it.
    bool networkError = false;
    std::string error;
    std::string text;
    std::string digest;
    HttpHeaders headers;

private:
    // The file is finished even after a failed transfer, so that a partial download also gets its
    // digest. A status of 400 or more replaces the error text but does not count as a network
    // error. The file is closed before `done` is set, so the owner can use it at once.
    void Run() {
        Attempt([&] { Transfer(); });
        Attempt([&] { FinishFile(); });
        file_.reset();
        if (code >= 400) error = fmt::format("HTTP status {}", code.load());
        done = true;
    }

    /// Runs `work`, and keeps the first failure of the exchange.
    template <class Work>
    bool Attempt(Work work) {
        try {
            work();
            return true;
        } catch (const std::exception& failure) {
            // When `TakeBody` throws, libcurl ends the transfer and `Transfer` throws as well.
            // Only the first message is kept, because it names the cause.
            if (!std::exchange(networkError, true)) error = failure.what();
            return false;
        }
    }

    void Transfer() {
        easy_ = curl_easy_init();
        if (!easy_ || !session_) throw Error("the HTTP client could not be started");
        // The order matters: the handle leaves the session before it is freed, and the header list
        // outlives the handle that points to it. The session keeps its connections for the next
        // exchange.
        const ScopeExit cleanUp([&] {
            curl_multi_remove_handle(session_.get(), easy_);
            curl_easy_cleanup(easy_);
            curl_slist_free_all(requestHeaders_);
        });
        ConfigureTransport();
        ConfigureRequest();
        const CURLcode result = Perform();
        if (result != CURLE_OK) {
            // A transfer may break after the status has arrived, so it is still recorded for the
            // owner.
            ReadStatus();
            throw Error(*errorText_ ? errorText_ : curl_easy_strerror(result));
        }
        // Without a body libcurl does not call `TakeBody`. The status must be read all the same,
        // and an empty file made where one was asked for.
        if (!bodyBegun_) BeginBody();
    }

    template <class Value>
    void Set(CURLoption option, Value value) {
        // `curl_easy_setopt` is variadic and converts nothing, so callers must pass exactly the
        // type the option expects, such as `1L` and not `1`.
        if (const CURLcode result = curl_easy_setopt(easy_, option, value)) throw Error(curl_easy_strerror(result));
    }

    void ConfigureTransport() {
        Set(CURLOPT_ERRORBUFFER, errorText_);
        // Signals concern the whole process and do not suit timeouts on several threads.
        Set(CURLOPT_NOSIGNAL, 1L);
        // An abort does not wait for a name look-up to end.
        Set(CURLOPT_QUICK_EXIT, 1L);
        Set(CURLOPT_BUFFERSIZE, kReceiveBufferSize);
        Set(CURLOPT_PROTOCOLS_STR, "http,https,file");
        // A request that began with https is not redirected to plain http, and no redirect may
        // lead to a file.
        Set(CURLOPT_REDIR_PROTOCOLS_STR, HasScheme(options_.url, "https:") ? "https" : "http,https");
        // A POST does not follow redirects; the 3xx response itself is then the result.
        Set(CURLOPT_FOLLOWLOCATION, long{options_.method != HttpMethod::Post});
        Set(CURLOPT_MAXREDIRS, kMaxRedirects);
        if (!certificateFile_.empty()) Set(CURLOPT_CAINFO, certificateFile_.c_str());
        if (options_.timeout > 0) {
            // The lower bound makes 1 ms of anything shorter. It would otherwise round to 0, which
            // libcurl takes as no limit.
            Set(CURLOPT_TIMEOUT_MS, static_cast<long>(std::clamp(options_.timeout, 0.001, kLongestTimeout) * 1000));
        }
        Set(CURLOPT_HEADERFUNCTION, Deliver<&Exchange::TakeHeader>);
        Set(CURLOPT_HEADERDATA, this);
        Set(CURLOPT_WRITEFUNCTION, Deliver<&Exchange::TakeBody>);
        Set(CURLOPT_WRITEDATA, this);
    }

    void ConfigureRequest() {
        RequireOneLine(options_.url, "the address");
        std::string_view url = options_.url;
        if (isFile()) url = url.substr(0, url.find('?'));
        // libcurl copies this string, so a temporary will do; the same holds for the range below.
        Set(CURLOPT_URL, ReplaceAll(url, " ", "%20").c_str());

        if (options_.method == HttpMethod::Head) Set(CURLOPT_NOBODY, 1L);
        if (options_.method == HttpMethod::Post) {
            // The explicit size lets the body contain zero bytes. The body itself is not copied,
            // so it must stay in `options_` until the transfer ends.
            Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(options_.body.size()));
            Set(CURLOPT_POSTFIELDS, options_.body.data());
        }
        // An open range: after 100 bytes it is "100-", everything from the byte at offset 100.
        if (resumeFrom() > 0) Set(CURLOPT_RANGE, fmt::format("{}-", resumeFrom()).c_str());

        // An empty "Expect" switches the continue mechanism off.
        requestHeaders_ = curl_slist_append(nullptr, "Expect:");
        for (const auto& [name, value] : options_.headers) {
            const std::string line = fmt::format("{}: {}", name, value);
            RequireOneLine(line, "a header");
            requestHeaders_ = curl_slist_append(requestHeaders_, line.c_str());
        }
        Set(CURLOPT_HTTPHEADER, requestHeaders_);
    }

    // Alternates between doing what is possible and sleeping until there is more. The stop flag is
    // looked at in each round, and `Stop` cuts the sleep short.
    CURLcode Perform() {
        constexpr int kLongestSleepMs = 1000;
        CURLM* session = session_.get();
        CURLMcode status = curl_multi_add_handle(session, easy_);
        while (status == CURLM_OK) {
            ThrowIfStopped();
            int count = 0;
            status = curl_multi_perform(session, &count);
            // The session holds one transfer at a time, so the message can only be about this one.
            if (const CURLMsg* message = curl_multi_info_read(session, &count)) return message->data.result;
            if (status == CURLM_OK) status = curl_multi_poll(session, nullptr, 0, kLongestSleepMs, nullptr);
        }
        throw Error(curl_multi_strerror(status));
    }

    /// An error must not unwind through the library.
    template <void (Exchange::*kTake)(std::string_view)>
    static size_t Deliver(char* data, size_t, size_t size, void* exchange) {
        auto& self = *static_cast<Exchange*>(exchange);
        // libcurl's second argument is always 1, so `size` is the number of bytes. Any other
        // result than that number makes libcurl end the transfer.
        return self.Attempt([&] { (self.*kTake)({data, size}); }) ? size : CURL_WRITEFUNC_ERROR;
    }

    void TakeHeader(std::string_view line) {
        constexpr size_t kMaxHeaders = 1000;
        // Only the last response of a chain of redirects counts.
        if (line.starts_with("HTTP/")) return headers.clear();
        if (headers.size() == kMaxHeaders) throw Error("the response has too many headers");
        const size_t colon = line.find(':');
        // The blank line that closes the headers has no colon and is passed over.
        if (colon != line.npos) headers.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
    }

    void ReadStatus() {
        long status = 0;
        curl_off_t length = -1;
        curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        // Stays at -1 when the server does not tell the length.
        expected = length;
        code = static_cast<int>(status);
    }

    // Runs once for an exchange, with the first body bytes or from `Transfer` when there are none.
    // By then the headers are complete, so the file is not touched before the status is known.
    void BeginBody() {
        bodyBegun_ = true;
        ReadStatus();
        RequireRoomFor(expected);
        // An error page must not overwrite a partial download. No file is opened, and `TakeBody`
        // throws the page's bytes away.
        if (!options_.file || code >= 400) return;
        if (code >= 300) throw Error("HTTP status {} brings no file", code.load());
        const Continuation goesOn = GoesOn();
        // If the server ignores the range and sends everything, the old bytes are given up and the
        // file starts at 0, so nothing is stored twice.
        const int64_t kept = goesOn == Continuation::Kept ? resumeFrom() : 0;
        file_.emplace(options_.file->path, kept, options_.file->hash, stop_);
        // In this order, so that whoever sees the flag sees the new size.
        fileSize = kept;
        rangeIgnored = goesOn != Continuation::Kept;
        if (goesOn == Continuation::Elsewhere) throw Error("the server sent another range than was asked for");
        // Checks the announced length at once, instead of filling the disk first. `TakeBody`
        // checks again for each piece, as other programs write too.
        if (expected > 0) RequireDiskRoom(expected);
    }

    enum class Continuation { Kept, Whole, Elsewhere };

    // Tells how the body relates to the bytes on disk. After 100 bytes, a 206 with "bytes
    // 100-199/200" continues them, a 206 with "bytes 0-199/200" is another range, and a 200 is the
    // whole file. The dash in `wanted` keeps 10 from matching 100. A file address has no status to
    // go by, so its range is taken as kept.
    Continuation GoesOn() const {
        if (isFile()) return Continuation::Kept;
        if (code != kPartialContent) return resumeFrom() == 0 ? Continuation::Kept : Continuation::Whole;
        const std::string wanted = fmt::format("bytes {}-", resumeFrom());
        for (const auto& [name, value] : headers) {
            if (ToLower(name) == "content-range" && value.starts_with(wanted)) return Continuation::Kept;
        }
        return Continuation::Elsewhere;
    }

    void TakeBody(std::string_view bytes) {
        ThrowIfStopped();
        if (!bodyBegun_) BeginBody();
        const auto size = static_cast<int64_t>(bytes.size());
        RequireRoomFor(received + size);
        if (options_.file) {
            if (!file_) return;
            // `fileSize` includes the resumed part. With 100 bytes kept and a limit of 150, the
            // 51st new byte is too many.
            if (fileSize + size > options_.file->limit) {
                DropFile();
                throw Error("the answer is longer than the {} bytes that were expected", options_.file->limit);
            }
            RequireDiskRoom(size);
            // Stays set if `Append` throws, because the hash may then include bytes that never
            // reached the file. `FinishFile` gives no digest in that case.
            torn_ = true;
            file_->Append(AsBytes(bytes));
            torn_ = false;
            fileSize += size;
        } else {
            if (received + size > Bytes::kMaxSize) throw Error("the response is too long to keep in memory");
            text.append(bytes);
        }
        received += size;
    }

    /// Leaves the file empty, and so gives its disk back what the exchange took of it.
    void DropFile() {
        // Replacing the object closes the old descriptor, and keeping 0 bytes truncates the file.
        file_.emplace(options_.file->path, 0, options_.file->hash, stop_);
        fileSize = 0;
    }

    void RequireDiskRoom(int64_t length) {
        const int64_t reserve = options_.file->reserve;
        // A reserve of 0 or less switches the check off. With 1000 bytes free and a reserve of
        // 800, a piece of 300 would leave 700 and is refused.
        if (reserve <= 0 || Files::FreeSpace(options_.file->path) - length >= reserve) return;
        DropFile();
        diskFull = true;
        throw Error("the disk has too little room: {} more bytes would leave it less than the {} that it keeps free",
                    length, reserve);
    }

    void RequireRoomFor(int64_t length) const {
        const int64_t limit = options_.maxBodySize;
        // An unknown length of -1 passes here; the bytes are then counted as they arrive.
        if (limit > 0 && length > limit) throw Error("the response is longer than {} bytes", limit);
    }

    void FinishFile() {
        if (!options_.file || torn_ || stop_) return;
        if (file_) {
            // Without an open file, the one on disk is hashed as it stands. That happens when a
            // complete file is resumed and the server answers 416, having nothing more to send.
            digest = file_->Finish();
        } else if (options_.file->hash && Files::Exists(options_.file->path)) {
            digest = HashedFile::HashOfFile(options_.file->path, *options_.file->hash, stop_);
        }
    }

    void ThrowIfStopped() const {
        if (stop_) throw Error("the request was aborted");
    }

    bool isFile() const { return HasScheme(options_.url, "file:"); }
    int64_t resumeFrom() const { return options_.file ? options_.file->resumeFrom : 0; }

    const HttpOptions options_;
    const std::string certificateFile_;
    const std::shared_ptr<SessionPool> pool_;
    Session session_;
    std::atomic<bool> stop_ = false;
    CURL* easy_ = nullptr;
    curl_slist* requestHeaders_ = nullptr;
    char errorText_[CURL_ERROR_SIZE] = {};
    std::optional<HashedFile> file_;
    bool bodyBegun_ = false;
    bool torn_ = false;   ///< A write has failed, so the hash is not that of the file.
    std::thread thread_;  ///< Last, so that it starts when everything else is there.
};

HttpRequest::HttpRequest(HttpOptions options) : exchange_(std::make_unique<Exchange>(std::move(options))) {}

// Waits for the thread, which uses the exchange until it ends.
HttpRequest::~HttpRequest() { Abort(); }

Ref<HttpRequest> HttpRequest::Send(HttpOptions options) { return new HttpRequest(std::move(options)); }

void HttpRequest::Abort() { exchange_->Stop(); }

void HttpRequest::Wait() { exchange_->Join(); }

bool HttpRequest::isDone() const { return exchange_->done; }

int HttpRequest::responseCode() const { return exchange_->code; }

// `isDone` must come first: it is what makes reading the plain field valid.
bool HttpRequest::isNetworkError() const { return isDone() && exchange_->networkError; }

bool HttpRequest::isDiskFull() const { return isDone() && exchange_->diskFull; }

int64_t HttpRequest::fileSize() const { return exchange_->fileSize; }

bool HttpRequest::rangeIgnored() const { return exchange_->rangeIgnored; }

double HttpRequest::progress() const {
    constexpr double kGuessedRest = 1 << 20;
    if (succeeded()) return 1;
    const auto received = static_cast<double>(exchange_->received);
    const auto expected = static_cast<double>(exchange_->expected);
    // With 50 of 200 bytes this is 0.25. When the length is unknown, another MiB is assumed to
    // follow: after 1 MiB it shows 0.5, and it nears 1 without the transfer being over.
    return std::min(received / (expected > 0 ? expected : received + kGuessedRest), 1.0);
}

std::string_view HttpRequest::error() const { return isDone() ? exchange_->error : std::string_view(); }

std::string_view HttpRequest::text() const { return isDone() ? exchange_->text : std::string_view(); }

// Moves the text out to spare a copy, so `text` is of no use afterwards.
std::string HttpRequest::TakeText() { return isDone() ? std::move(exchange_->text) : std::string(); }

HttpHeaders HttpRequest::responseHeaders() const { return isDone() ? exchange_->headers : HttpHeaders(); }

std::string_view HttpRequest::digest() const { return isDone() ? exchange_->digest : std::string_view(); }

// Works on bytes, not characters: "a b/é" in UTF-8 with "/" kept becomes "a%20b/%C3%A9".
std::string PercentEncode(std::string_view text, std::string_view kept) {
    std::string encoded;
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        const std::string_view one(&character, 1);
        // `isalnum` depends on the locale, so bytes from 0x80 are ruled out first.
        const bool plain = (byte < 0x80 && std::isalnum(byte)) || Contains("-._~", one) || Contains(kept, one);
        encoded += plain ? std::string(one) : fmt::format("%{:02X}", byte);
    }
    return encoded;
}
