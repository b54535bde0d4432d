/*
 * Serves the files of a temporary folder over HTTP and spoils chosen answers, to test how a
 * download copes. A test queues faults for a path with `Misbehave`; each request is recorded and
 * takes its fault in `Note`, then `Answer` builds the reply. The queues and records are shared
 * with the server's handlers, so one mutex guards both.
 */
#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <utility>

#include "engine/io/files.h"
#include "support/web_server.h"

// `Cut` and `Stall` send half of the body and then close or fall silent. `WrongBody` keeps the
// length but changes the last byte, and `Short` announces the shorter length, so neither shows in
// the transfer itself. The three range faults change only requests that start beyond byte 0.
enum class Fault {
    None,
    Cut,
    Stall,
    NotFound,
    Broken,
    WrongBody,
    Short,
    Endless,
    IgnoresRange,
    RefusesRange,
    WrongRange
};

/// Serves a folder, and misbehaves on request.
class FaultyServer {
public:
    // `target` includes the query and `range` is the header as sent, empty without one. Requests
    // are filed under the path without the query.
    struct Asked {
        std::string target;
        std::string range;
    };

    /// The next requests for `path` meet these faults in turn, and all later ones the last.
    void Misbehave(const std::string& path, std::deque<Fault> faults) {
        const std::lock_guard lock(mutex_);
        // Replaces what was left of an earlier queue; an empty one ends the misbehaviour.
        faults_[path] = std::move(faults);
    }

    /// The requests for `path` since the last call.
    std::vector<Asked> TakeRequests(const std::string& path) {
        const std::lock_guard lock(mutex_);
        return std::exchange(asked_[path], {});
    }

    std::string url(const std::string& path = {}) const { return web_.url(path); }

    TempFolder root;
    /// What the answers without end have handed to their connections.
    std::atomic<int64_t> endlessBytes = 0;

private:
    Fault Note(const httplib::Request& request) {
        const std::lock_guard lock(mutex_);
        asked_[request.path].push_back({request.target, request.get_header_value("Range")});
        std::deque<Fault>& faults = faults_[request.path];
        const Fault fault = faults.empty() ? Fault::None : faults.front();
        // The last fault stays in the queue: with `Cut` and `None` the first request is cut and
        // all later ones are served properly.
        if (faults.size() > 1) faults.pop_front();
        return fault;
    }

    void Answer(httplib::Request& request, httplib::Response& response) {
        const Fault fault = Note(request);
        // Taken away, or the library would answer the range by itself.
        const httplib::Ranges ranges = std::exchange(request.ranges, {});
        // Only the start of the first range counts; the answer runs to the end of the file. A
        // range from 0 is answered as a whole file with status 200.
        const size_t from = ranges.empty() || fault == Fault::IgnoresRange ? 0 : ranges[0].first;
        const std::optional<std::string> file = Files::ReadIfExists(root.path() + request.path);
        response.status = from > 0 ? 206 : 200;
        if (fault == Fault::NotFound || !file) response.status = 404;
        if (fault == Fault::Broken) response.status = 500;
        if (fault == Fault::RefusesRange && from > 0) response.status = 416;
        // A missing file has an error status by now, so past this line `file` holds a value.
        if (response.status >= 400) return response.set_content("<html>sorry</html>", "text/html");

        // Another range than was asked for: the file from its start.
        const size_t sent = fault == Fault::WrongRange ? 0 : from;
        std::string body = file->substr(sent);
        if (fault == Fault::WrongBody) body.back() ^= 1;
        if (fault == Fault::Short) body.pop_back();
        // Names the start that is really sent: a request from 100 under `WrongRange` gets status
        // 206 with "bytes 0-", so a client can notice.
        if (from > 0) response.set_header("Content-Range", "bytes " + std::to_string(sent) + "-");
        if (fault == Fault::Endless) {
            // Chunked, so no length is announced. The file comes first, then blocks of 64 KiB
            // until a write fails. The provider runs after `Answer` has returned and therefore
            // holds its own copy of `body`.
            return response.set_chunked_content_provider("a/b", [=](size_t offset, httplib::DataSink& sink) {
                const std::string more = offset == 0 ? body : std::string(1 << 16, 'x');
                endlessBytes += std::ssize(more);
                return sink.write(more.data(), more.size());
            });
        }
        if (fault != Fault::Cut && fault != Fault::Stall) return response.set_content(body, "a/b");
        // The full length is announced, but only the first call writes: 5 of 10 bytes, say.
        // Returning false then ends a `Cut`, while a `Stall` keeps the connection open without
        // data until the client leaves.
        response.set_content_provider(body.size(), "a/b", [=](size_t sent, size_t, httplib::DataSink& sink) {
            if (sent == 0) return sink.write(body.data(), body.size() / 2);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return fault == Fault::Stall && sink.is_writable();
        });
    }

    std::mutex mutex_;
    std::map<std::string, std::deque<Fault>> faults_;
    std::map<std::string, std::vector<Asked>> asked_;
    // Declared last, so it is built after the mutex and the maps that its handler uses, and
    // destroyed before them.
    WebServer web_{[this](httplib::Server& server) {
        server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            Answer(const_cast<httplib::Request&>(request), response);
        });
    }};
};
