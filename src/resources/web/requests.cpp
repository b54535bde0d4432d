#include "resources/web/requests.h"

#include "core/game_main.h"
#include "engine/scene/clock.h"

namespace {

RoutineOf<Ref<HttpRequest>> Watch(HttpMethod method, std::string url, int timeout, bool useCache,
                                  Seconds (*frameLength)(), int64_t maxBodySize = 0) {
    // The client counts the same number in seconds, so it is the watchdog that ends a stalled request.
    const Ref<HttpRequest> request = HttpRequest::Send({.url = useCache ? url : Web::Uncached(url),
                                                        .method = method,
                                                        .timeout = static_cast<double>(timeout),
                                                        .maxBodySize = maxBodySize});
    if (timeout > 0 && url.starts_with("file://")) request->Wait();

    double bestProgress = 0;
    for (double remaining = timeout; remaining > 0;) {
        co_await NextFrame();
        if (request->isDone()) break;
        const double progress = request->progress();
        remaining = progress > bestProgress ? timeout : remaining - 1000.0 * frameLength();
        bestProgress = std::max(bestProgress, progress);
    }
    co_return request;
}

Routine FetchText(std::string url, Callback<void(std::optional<std::string>)> result, int timeOut) {
    const Ref<HttpRequest> request = co_await Util::Down(std::move(url), timeOut, false);
    result(Util::DownOk(request) ? std::optional<std::string>(request->text()) : std::nullopt);
}

}  // namespace

RoutineOf<Ref<HttpRequest>> Util::Down(std::string url, int timeout, bool useCache, int64_t maxBodySize) {
    return Watch(HttpMethod::Get, std::move(url), timeout, useCache, Time::UnscaledDelta, maxBodySize);
}

RoutineOf<std::optional<HttpHeaders>> Util::DownHead(std::string url, int timeout, bool useCache) {
    const Ref<HttpRequest> request = co_await Watch(HttpMethod::Head, std::move(url), timeout, useCache, Time::Delta);
    if (!DownOk(request)) co_return std::nullopt;
    co_return request->responseHeaders();
}

bool Util::DownOk(const Ref<HttpRequest>& request) { return request && request->succeeded(); }

void Util::WWW(const std::string& url, Callback<void(std::optional<std::string>)> result, int timeOut) {
    GameMain::instance()->StartRoutine(FetchText(url, std::move(result), timeOut));
}

std::string Web::Uncached(const std::string& url) { return fmt::format("{}?{}", url, Time::UtcNow().FileTime()); }

std::string Web::ErrorText(const HttpRequest& request) {
    return std::string(request.isDone() ? request.error() : "the request has stalled");
}
