#include "resources/web/down_item.h"

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/io/files.h"
#include "engine/io/jobs.h"
#include "engine/io/zip.h"
#include "resources/web/requests.h"

namespace Web {

namespace {

constexpr Seconds kWaitAfterFailure = 1;
constexpr int kUnauthorized = 401;
constexpr int kRangeNotSatisfiable = 416;

}  // namespace

DownItem::DownItem(std::string url, std::string savePath, int size, std::string_view checkMd5orSha256)
    : DownFile(Own(std::move(url), std::move(savePath), checkMd5orSha256), size, Service<Variables>().renewal) {}

DownItem::DownItem(std::shared_ptr<const DownTexts> texts, std::string_view name, int size,
                   std::string_view checkMd5orSha256)
    : DownFile(std::move(texts), name, size, checkMd5orSha256, Service<Variables>().renewal) {}

std::string DownItem::url() const { return texts().urlStart + NameInUrl(name()); }

std::string NameInUrl(std::string_view name) { return PercentEncode(name, "/!$&'()*+,;=@"); }

Routine DownItem::Start() {
    IsChange = diskFull = false;
    Clear();
    stop = false;
    try {
        if (!Ok) Init(true);
        if (!Ok && !resumes_) haveDownSize = downStartIndex = 0;
        if (!Ok) co_await Transfer();
    } catch (const std::exception& error) {
        LogException(error);
    }
    const bool failed = !Ok && !stop;
    Clear();
    if (failed) co_await RealDelay(kWaitAfterFailure);
}

void DownItem::Clear() {
    stop = true;
    if (!www) return;
    www->Abort();
    Poll();
    www = nullptr;
}

void DownItem::Poll() {
    if (!www) return;
    // The flag before the size, which the request sets first, so that lost bytes are never counted twice.
    if (resumes_ && www->rangeIgnored()) {
        resumes_ = false;
        lost_ += std::exchange(downStartIndex, 0);
    }
    const int64_t onDisk = www->fileSize();
    haveDownSize = ToInt(static_cast<double>(sizeUnknown ? onDisk : std::min<int64_t>(onDisk, size)));
}

Routine DownItem::Transfer() {
    const Ref<HttpRequest> request = www = Send();
    do {
        co_await NextFrame();
        if (stop) co_return;
    } while (!request->isDone());
    Poll();
    diskFull = request->isDiskFull();

    if (request->responseCode() >= kUnauthorized) Log::Error("{}该资源下载错误", url());
    if (request->isNetworkError()) Log::Warning("{}: {}", url(), request->error());
    if (!Verify(*request)) co_return;
    if (isArchive() && !checkMd5().empty()) co_await Unpack();
    // Before the marker goes, since a file without one counts as done.
    co_await WaitFor(Job::Start([path = savePath()] { Files::Sync(path); }));
    ClearConfig();
    Ok = true;
}

Ref<HttpRequest> DownItem::Send() {
    const std::string address = url();
    const bool asItIs = std::exchange(first, false) || Contains(address, "?");
    HttpFile file{.path = savePath(),
                  .resumeFrom = downStartIndex,
                  .limit = sizeUnknown ? kLongestOfUnknownSize : size,
                  .reserve = kDiskReserve};
    if (!checkMd5().empty()) file.hash = hashKind();
    return HttpRequest::Send({.url = asItIs ? address : Uncached(address), .file = std::move(file)});
}

bool DownItem::Verify(const HttpRequest& request) {
    const std::optional<int64_t> length = LengthOnDisk();
    // The digest is of what this request wrote, which is not the file if another has written to it too.
    if (request.succeeded() && length != request.fileSize()) return false;
    const bool whole = sizeUnknown || length == size;
    const std::string checkValue = checkMd5();
    if (whole && (checkValue.empty() ? request.succeeded() : request.digest() == checkValue)) return true;

    if (request.succeeded()) {
        if (!whole) {
            Log::Info("{}: {} bytes where {} were listed", url(), length.value_or(0), size);
        } else {
            const char* verdict = hashKind() == HashKind::Sha256 ? "sha256不对:" : ":md5不对：";
            Log::Info("{}{}{} nowmd5:{}", url(), verdict, checkValue, request.digest());
        }
        IsChange = true;
    }
    // Nothing of it is worth resuming, and a disk that is short of room wants it back.
    if (diskFull || length == 0) {
        Files::Delete(savePath());
        ClearConfig();
        return false;
    }
    if (IsChange || request.responseCode() == kRangeNotSatisfiable) Files::Delete(savePath());
    return false;
}

Routine DownItem::Unpack() {
    co_await WaitFor(Job::Start([archive = savePath(), target = folder()] {
        try {
            Zip::Extract(AsBytes(Files::Read(archive)), target, "");
        } catch (const std::exception&) {
            // Or the next attempt would find it complete.
            Files::Delete(archive);
            throw;
        }
    }));
}

}  // namespace Web
