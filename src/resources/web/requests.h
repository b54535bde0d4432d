#pragma once

#include "engine/base/callback.h"
#include "engine/io/http.h"
#include "engine/scene/routine.h"

// Time-outs are in milliseconds. Without `useCache`, "?" and the time are appended to the address.
namespace Util {

/// A GET that is given up once it has made no progress for `timeout`. It never fails by itself, and the request
/// that it gives may still be running: ask `DownOk`. A local file always takes one frame, so replays stay exact.
/// A body longer than `maxBodySize` bytes, unless that is 0, fails before more of it is kept.
RoutineOf<Ref<HttpRequest>> Down(std::string url, int timeout, bool useCache, int64_t maxBodySize = 0);
/// The same for a HEAD, in scaled time. None when it has failed.
RoutineOf<std::optional<HttpHeaders>> DownHead(std::string url, int timeout, bool useCache);
bool DownOk(const Ref<HttpRequest>& request);
/// Fetches a text on `GameMain`, and gives it to `result`; or none.
void WWW(const std::string& url, Callback<void(std::optional<std::string>)> result, int timeOut);

}  // namespace Util

namespace Web {

/// The address with "?" and the time behind it, so that no cache answers.
std::string Uncached(const std::string& url);
/// Why a request has failed, also when it was given up.
std::string ErrorText(const HttpRequest& request);

}  // namespace Web
