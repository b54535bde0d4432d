#include <chrono>

#include "core/util/file_util.h"
#include "core/util/util.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/io/files.h"
#include "engine/scene/clock.h"
#include "platform/analytics_events.h"
#include "resources/manager.h"
#include "resources/update/down_progress.h"
#include "resources/update/local_files.h"
#include "resources/web/batches.h"
#include "resources/web/requests.h"

using AnalyticsEvents::Send;

namespace {

/// More bytes than this are fetched only with the player's consent.
constexpr int64_t kLargeDownload = 5'000'000;

/// The empty text for a list that cannot be read.
std::string ReadList(const std::string& path) {
    std::string text;
    Guarded([&] { text = Files::Read(path); });
    return text;
}

/// The local list without the lines that the server's list changes, or none when it changes none. In place while
/// a batch brings the new bundles, it keeps a file of the new edition from passing for the old one, which it may
/// resemble down to its size; the batch's last step puts the server's list in its place.
std::optional<std::string> WithoutChangedLines(const Md5List::LinesByName& local,
                                               const std::vector<Md5List::Entry>& entries) {
    Md5List::LinesByName kept = local;
    for (const Md5List::Entry& entry : entries) {
        const auto line = kept.find(entry.name);
        if (line != kept.end() && line->second != entry.line) kept.erase(line);
    }
    if (kept.size() == local.size()) return std::nullopt;
    std::vector<std::string_view> lines;
    for (const auto& [name, line] : kept) lines.push_back(line);
    std::ranges::sort(lines);
    std::string text;
    for (const std::string_view line : lines) text.append(line).append("\n");
    return text;
}

}  // namespace

Routine DownProgress::CheckAssets(VersionObject version) {
    co_await Res::Manager::CopyMD5();
    const std::string localPath = Res::Manager::LocalMd5ListPath();
    const std::string serverUrl = version.assetUrl + "/md5/md5";
    Log::Info("本地MD5:{}", localPath);
    Log::Info("是否存在文件{}", Files::Exists(localPath) ? "True" : "False");
    Log::Info("下载MD5:{}", serverUrl);
    const std::string localDigest = Util::md5file(localPath);
    Log::Info("本地MD5:{},资源服务器MD5:{}", localDigest, version.assetMd5);
    const std::string localText = ReadList(localPath);
    if (!version.assetMd5.empty() && version.assetMd5 == localDigest) {
        co_return co_await ParseMD5Text(version, localText, std::nullopt, nullptr);
    }

    Log::Info(" Md5不匹配，需要下载");
    Doing(fmt::format("was fetching the md5 list {}", serverUrl));
    Service<Util::Variables>().NeedBundleResUpdate = true;
    const Ref<HttpRequest> request = co_await Util::Down(serverUrl, kRequestTimeout, false);
    if (!Util::DownOk(request)) {
        Log::Error(Web::ErrorText(*request));
        co_return OfferRestart(tipmes5);
    }
    const std::string serverText(request->text());
    Log::Info("本地localMd5Text长度  {}", Utf16Length(localText));
    Log::Info("服务器MD5文件长度：  {}", serverText.size());
    // The version file vouches for the list, and the list for the scripts, so a version file that names no list
    // vouches for none.
    if (version.assetMd5.empty() || ToLower(version.assetMd5) != Util::md5(serverText)) {
        co_return RefuseList("the server's md5 list is not the one that the version file names");
    }

    // Last, once every bundle that it names is on the disk: the list vouches for them.
    const Action replaceList = [localPath, serverText] {
        Res::Manager::ReplaceLocalMd5List(serverText);
        Log::Info("写入的MD5文件地址路径：  {}", localPath);
    };
    co_await ParseMD5Text(version, serverText, Md5List::Index(localText), replaceList);
}

void DownProgress::RefuseList(std::string_view reason) {
    Log::Error(reason);
    Send("checkMd5Failed");
    OfferRestart(tipmes5);
}

Routine DownProgress::ParseMD5Text(VersionObject version, std::string md5text,
                                   std::optional<Md5List::LinesByName> localMd5InfoDict, Action downCompleteCallBack) {
    std::vector<Md5List::Entry> entries;
    try {
        entries = Md5List::Parse(md5text);
    } catch (const Error& error) {
        co_return RefuseList(error.what());
    }
    std::optional<std::string> withdrawn;
    if (localMd5InfoDict) withdrawn = WithoutChangedLines(*localMd5InfoDict, entries);
    Send("checkMd5Success");
    Doing("was comparing the md5 lists");
    SetBar(0);
    TextChange(std::string(checkMesing));
    const Web::DownList downlist = co_await FindChanged(version, std::move(entries), std::move(localMd5InfoDict));
    progress->SetFillAmount(1);
    co_await NextFrame();

    const int64_t missing = Web::SumOf(downlist, &Web::DownItem::missingSize);
    Log::Info("需要下载资源大小:{}", missing);
    if (downlist.empty()) {
        if (downCompleteCallBack) downCompleteCallBack();
        co_return StartScripts();
    }

    const Action download(this, [=, this] { Run(ChangeBundles(withdrawn, downlist, downCompleteCallBack)); });
    if (missing > kLargeDownload) progressVal = 0;
    if (missing <= kLargeDownload || downprogress != 0) co_return download();
    Send("ShowDownAssetsMB", {{"requiresize", std::to_string(missing)}, {"Count", std::to_string(downlist.size())}});
    Ask(fmt::format("{}{}。", downMes, Util::SizeToMes(ToInt(static_cast<double>(missing)))), download);
}

RoutineOf<Web::DownList> DownProgress::FindChanged(VersionObject version, std::vector<Md5List::Entry> entries,
                                                   std::optional<Md5List::LinesByName> local) {
    // Making an item may hash its file. The game's clock stands still within a frame, so it cannot time that.
    using Wall = std::chrono::steady_clock;
    constexpr std::chrono::milliseconds kLongestHold(30);

    const bool compare = Service<Util::Variables>().NeedBundleResUpdate && local;
    // What the list already names is looked at too, by its size alone: a copy that has since been cut short or
    // deleted is fetched again, unless the package holds the very bundle that the line names.
    const Md5List::LinesByName packaged = Res::Manager::PackagedMd5Lines();
    const auto inPlace = [&](const Md5List::Entry& entry) {
        const auto shipped = packaged.find(entry.name);
        return (shipped != packaged.end() && shipped->second == entry.line) || Res::Manager::HoldsListedCopy(entry);
    };
    Web::DownList downlist;
    Wall::time_point since = Wall::now();
    for (int64_t i = 0; const Md5List::Entry& entry : entries) {
        ProgressChange(Web::ShareOf(i++, std::ssize(entries)) + 0.5f);
        const bool changed = compare && (*local)[entry.name] != entry.line;
        if (!changed && inPlace(entry)) continue;
        const auto item = MakeRef<Web::DownItem>(version.BundleUrl(entry.name), Res::Manager::ABPath() + entry.name,
                                                 entry.size, entry.checkValue);
        if (!item->Ok) downlist.push_back(item);
        if (Wall::now() - since <= kLongestHold) continue;
        co_await NextFrame();
        since = Wall::now();
    }
    co_return downlist;
}

Routine DownProgress::ChangeBundles(std::optional<std::string> withdrawn, Web::DownList downlist,
                                    Action completeCallBack) {
    if (withdrawn) Res::Manager::ReplaceLocalMd5List(*withdrawn);
    co_await DownAsset(std::move(downlist), std::move(completeCallBack));
}

Routine DownProgress::DownAsset(Web::DownList downlist, Action completeCallBack) {
    for (const auto& item : downlist) Log::Info("DownAsset 需要下载资源：{}", item->url);
    speed_ = {.total = Web::SumOf(downlist, &Web::DownItem::size), .lastTime = Time::RealNow()};
    if (downprogress == 0) {
        Send("startDownAssets", {{"URL", downlist.front()->url}, {"Count", std::to_string(downlist.size())}});
        downprogress = 0.01f;
    }

    Doing(fmt::format("was fetching {} bundles, the first from {}", downlist.size(), downlist.front()->url));
    const auto report = [this](float share) {
        ProgressChange(downprogress + (1 - downprogress) * share);
        speed_.Report(share, *speedTxt);
        ShowPercentage("% ");
    };
    if (!co_await Web::Manager::Down(downlist, {this, report}, 2, kStallTimeout)) co_return FailBatch(downlist);

    if (completeCallBack) completeCallBack();
    Log::Info("下载资源成功！");
    Send("DownAssetsSuccess");
    SetBar(1);
    TextChange("100%");
    StartScripts();
}

void DownProgress::FailBatch(const Web::DownList& downlist) {
    const int64_t count = std::ssize(downlist) - Web::SumOf(downlist, &Web::DownItem::Ok);
    Log::Error("有资源下载错误：{}", count);
    for (const auto& item : downlist) {
        if (!item->Ok) Log::Info("{}该资源下载错误", item->url);
    }
    Send("DownAssetsFailed", {{"count", std::to_string(count)}});
    if (const auto savedList = Res::Manager::SavedMd5ListPath()) Guarded([&] { Files::Delete(*savedList); });
    OfferRestart(tipmes4);
    downprogress = progress->fillAmount();
}
