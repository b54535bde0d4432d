#include <atomic>
#include <filesystem>

#include "core/event_center.h"
#include "core/util/file_util.h"
#include "engine/base/log.h"
#include "engine/io/files.h"
#include "engine/io/jobs.h"
#include "engine/io/preferences.h"
#include "engine/io/zip.h"
#include "engine/scene/application.h"
#include "resources/manager.h"
#include "resources/update/local_files.h"
#include "resources/update/md5_list.h"
#include "resources/web/down_item.h"
#include "resources/web/requests.h"

namespace fs = std::filesystem;

namespace Res::Manager {

namespace {

constexpr std::string_view kStoredHash = "_packmd5";
/// Of the bar, for reading the packs; the rest is for unpacking them.
constexpr float kReadingShare = 0.2f;

struct LastExport {
    /// Empty unless its packs are all in place, because every start of the scripts stores it as a success.
    std::string packmd5;
};

/// Runs on a worker thread, and owns all that it uses.
struct UnZipJob {
    void operator()() const {
        Zip::Extract(AsBytes(pack), folder, password, [this](int64_t size) { *compressSize += size; });
    }

    std::string pack;
    std::string folder;
    std::string password;
    std::shared_ptr<std::atomic<int64_t>> compressSize;
};

RoutineOf<Ref<HttpRequest>> ReadPackaged(const std::string& name, int timeout) {
    return Util::Down(FileUrl(WwwStreamingAssetsPath(false) + name), timeout, false);
}

/// False when a pack could not be read or unpacked. Either way no job is left running.
RoutineOf<bool> Unpack(int count, fs::path folder) {
    const Event<float>& progress = Service<EventCenter>().downLoadProgressChange;
    const auto compressSize = std::make_shared<std::atomic<int64_t>>(0);
    bool compressError = false;
    int64_t total = 0;
    std::vector<Job> jobs;
    for (int i = 0; i < count; ++i) {
        const Ref<HttpRequest> pack = co_await ReadPackaged(fmt::format("pack{}.ab", i), 10'000);
        if (!Util::DownOk(pack)) {
            Log::Error("pack{}:该包不存在", i);
            compressError = true;
            continue;
        }
        total += std::ssize(pack->text());
        const std::string password = Settings::Text("packPassword");
        jobs.push_back(Job::Start(UnZipJob{std::string(pack->text()), folder, password, compressSize}));
        progress(Web::ShareOf(i + 1, count) * kReadingShare);
    }

    while (!std::ranges::all_of(jobs, &Job::IsDone)) {
        co_await NextFrame();
        progress(Web::ShareOf(*compressSize, total) * (1 - kReadingShare) + kReadingShare);
    }
    for (const Job& job : jobs) compressError |= !Guarded([&] { job.RethrowError(); });
    co_return !compressError;
}

/// A pack has its script bundles at the top.
void PlaceScriptBundles(const fs::path& folder) {
    fs::create_directories(folder / "platform");
    for (const fs::path name : Md5List::kDefaultScriptBundles) {
        if (const auto bundle = Files::ReadIfExists(folder / name.filename())) Files::Replace(folder / name, *bundle);
    }
}

void LogMissingPackList(const HttpRequest& request) {
    const auto flag = [](bool value) { return value ? "True" : "False"; };
    Log::Info(
        "没有压缩资源，下载md5结果----wwwReponse.isDone:{}-----wwwReponse.isHttpError:{}"
        "-----wwwReponse.isNetworkError:{}---wwwReponse.responseCode{}",
        flag(request.isDone()), flag(request.isHttpError()), flag(request.isNetworkError()), request.responseCode());
}

}  // namespace

Routine ExportStreamingAssets() {
    const fs::path folder = AssetBundleSavePath();
    if (folder.empty()) throw Error("there is no save folder to export the packs to");
    fs::create_directories(folder);

    const Ref<HttpRequest> list = co_await ReadPackaged("md5", 3000);
    if (!Util::DownOk(list)) co_return LogMissingPackList(*list);
    const std::string packmd5 = Util::md5(list->text());
    const bool unpacked = Preferences::GetText(kStoredHash) == packmd5;
    Service<LastExport>().packmd5 = unpacked ? packmd5 : "";
    if (unpacked) co_return;

    if (co_await Unpack(static_cast<int>(Md5List::Lines(list->text()).size()), folder)) {
        PlaceScriptBundles(folder);
        Service<LastExport>().packmd5 = packmd5;
        PackCompressSuccess();
    } else {
        Util::DeleteDirectory(folder / "platform");
    }

    const Ref<HttpRequest> bundles = co_await ReadPackaged("bundlemd5", 1000);
    if (Util::DownOk(bundles)) Files::Replace(folder / "bundlemd5/md5", bundles->text());
}

void PackClear() { Preferences::Delete(kStoredHash); }

void PackCompressSuccess() { Preferences::SetText(kStoredHash, Service<LastExport>().packmd5); }

}  // namespace Res::Manager
