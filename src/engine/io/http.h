#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/ref.h"
#include "engine/io/crypto.h"

enum class HttpMethod { Get, Head, Post };

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

/// A file that takes a response's body in place of memory. It is not touched until the status is
/// known, and the body of an error status never reaches it. Its folder must exist.
struct HttpFile {
    std::string path;
    /// So many bytes of the file are kept, and the rest is asked for as a range. With 0 it is truncated.
    /// An answer that does not go on from them drops them: the whole file takes their place, and a
    /// range that begins elsewhere leaves the file empty and ends the exchange with a network error.
    int64_t resumeFrom = 0;
    /// Computed while writing; see `HttpRequest::digest`.
    std::optional<HashKind> hash;
    /// A body that would take the file beyond this is no part of it: the exchange ends with a network
    /// error, and leaves the file empty.
    int64_t limit = std::numeric_limits<int64_t>::max();
    /// The free space that the file must leave on its disk, looked at before every write, since other files share
    /// it. A body that would take more ends the exchange with a network error and `HttpRequest::isDiskFull`, and
    /// leaves the file empty; one whose length is told is refused before any of it is written. 0 for no check.
    int64_t reserve = 0;
};

struct HttpOptions {
    /// "http://", "https://" or "file://". A file's query is ignored, and its response code is 0.
    std::string url;
    HttpMethod method = HttpMethod::Get;
    HttpHeaders headers;
    /// What a POST sends.
    std::string body;
    /// For the whole exchange, in seconds on the wall clock; 0 for no limit.
    double timeout = 0;
    /// A body that is longer ends the exchange with a network error, as soon as its length is known or it has
    /// passed this many bytes; 0 for no limit.
    int64_t maxBodySize = 0;
    std::optional<HttpFile> file;
};

/// One exchange. It runs on a thread of its own at the speed of the link, and the frame looks at it
/// whenever it likes. Dropping the last reference aborts it.
///
/// Certificates are always checked, against the system's authorities and those in the PEM file that
/// the setting `certificateFile` names. GET and HEAD follow redirects, but never from HTTPS to HTTP.
class HttpRequest final : public Counted {
public:
    /// Never throws for a bad address or header: such a request ends with a network error.
    static Ref<HttpRequest> Send(HttpOptions options);
    ~HttpRequest() override;

    /// Ends a running exchange with a network error. The file is closed when this returns.
    void Abort();
    /// Holds the frame until the exchange is done.
    void Wait();

    bool isDone() const;
    /// 0 until the status has arrived.
    int responseCode() const;
    bool isHttpError() const { return responseCode() >= 400; }
    /// No whole response came, or it could not be stored.
    bool isNetworkError() const;
    bool succeeded() const { return isDone() && !isHttpError() && !isNetworkError(); }
    /// The network error is that the file would have left its disk less than `HttpFile::reserve`.
    bool isDiskFull() const;

    /// The length that the file has reached, the kept bytes included.
    int64_t fileSize() const;
    /// The answer does not go on from the kept bytes, which are gone (see `HttpFile::resumeFrom`). Once
    /// this is true, `fileSize` no longer counts them.
    bool rangeIgnored() const;
    /// From 0 to 1. It rises with every byte, also when the server has not told the length.
    double progress() const;

    // These are empty until the exchange is done.

    /// What went wrong, for either kind of error.
    std::string_view error() const;
    std::string_view text() const;
    /// The text, which the request then no longer holds, so that a long one is held once.
    std::string TakeText();
    HttpHeaders responseHeaders() const;
    /// The hash of the whole file as it now stands, also after an error. Empty when there is no such
    /// file, when it could not be written, and after `Abort`.
    std::string_view digest() const;

private:
    class Exchange;

    explicit HttpRequest(HttpOptions options);

    std::unique_ptr<Exchange> exchange_;
};

/// Every byte but letters, digits, "-._~" and those of `kept` becomes "%XX".
std::string PercentEncode(std::string_view text, std::string_view kept = {});
/// The address of an absolute path, whatever characters it holds.
inline std::string FileUrl(std::string_view path) { return "file://" + PercentEncode(path, "/"); }
