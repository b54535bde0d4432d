#include "core/util/file_util.h"
#include "core/util/util.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/io/files.h"
#include "engine/scene/clock.h"
#include "platform/analytics_events.h"
#include "resources/manager.h"
#include "resources/update/down_progress.h"
#include "resources/update/install.h"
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

/// Once every bundle that it names is on the disk, the list takes the place of the installed one, with its edition.
Action SwitchAction(Md5List::Text list) {
    return [list = std::move(list)] {
        Res::Manager::SwitchTo(list);
        Log::Info("写入的MD5文件地址路径：  {}", Res::Manager::LocalMd5ListPath());
    };
}

/// Logs the first few items that `chosen` picks with `write`, and then how many more it picked, so that a long
/// batch does not fill the log.
template <class Chosen, class Write>
void LogFirstFew(const Web::DownList& list, Chosen chosen, Write write) {
    constexpr int64_t kNamed = 10;
    int64_t count = 0;
    for (const Ref<Web::DownItem>& item : list) {
        if (chosen(*item) && count++ < kNamed) write(*item);
    }
    if (count > kNamed) Log::Info("… and {} more", count - kNamed);
}

bool Any(const Web::DownItem&) { return true; }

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
    std::string localText = ReadList(localPath);
    if (!version.assetMd5.empty() && version.assetMd5 == localDigest) {
        co_return co_await ParseMD5Text(version, std::make_shared<const std::string>(std::move(localText)),
                                        std::nullopt, nullptr);
    }

    Log::Info(" Md5不匹配，需要下载");
    Doing(fmt::format("was fetching the md5 list {}", serverUrl));
    Service<Util::Variables>().NeedBundleResUpdate = true;
    Ref<HttpRequest> request = co_await Util::Down(serverUrl, kRequestTimeout, false, Md5List::kLongest);
    if (!Util::DownOk(request)) {
        Log::Error("{}: {}", serverUrl, Web::ErrorText(*request));
        co_return OfferRestart(tipmes5);
    }
    // Held once, by this pass and by the action that writes it, however long the list is.
    const Md5List::Text serverText = std::make_shared<const std::string>(request->TakeText());
    request = nullptr;
    Log::Info("本地localMd5Text长度  {}", Utf16Length(localText));
    Log::Info("服务器MD5文件长度：  {}", serverText->size());
    // The version file vouches for the list, and the list for the scripts, so a version file that names no list
    // vouches for none.
    if (version.assetMd5.empty() || ToLower(version.assetMd5) != Util::md5(*serverText)) {
        co_return RefuseList("the server's md5 list is not the one that the version file names");
    }

    co_await ParseMD5Text(version, serverText, Md5List::Index(std::move(localText)), SwitchAction(serverText));
}

void DownProgress::RefuseList(std::string_view reason) {
    Log::Error(reason);
    Send("checkMd5Failed");
    OfferRestart(tipmes5);
}

Routine DownProgress::ParseMD5Text(VersionObject version, Md5List::Text md5text,
                                   std::optional<Md5List::LinesByName> localMd5InfoDict, Action downCompleteCallBack) {
    std::vector<Md5List::Entry> entries;
    try {
        entries = Md5List::Parse(md5text);
    } catch (const Error& error) {
        co_return RefuseList(error.what());
    }
    Send("checkMd5Success");
    Doing("was comparing the md5 lists");
    SetBar(0);
    TextChange(std::string(checkMesing));
    const Web::DownList staged = co_await FindChanged(version, std::move(entries), std::move(localMd5InfoDict));
    Res::Manager::KeepStaged(staged);
    Web::DownList downlist;
    std::ranges::copy_if(staged, std::back_inserter(downlist), [](const auto& item) { return !item->Ok; });
    // Even a list that is already installed puts the bundles that it had to fetch again in place with a switch.
    Action complete = downCompleteCallBack;
    if (!complete && !staged.empty()) complete = SwitchAction(std::move(md5text));
    progress->SetFillAmount(1);
    co_await NextFrame();

    const int64_t missing = Web::SumOf(downlist, &Web::DownItem::missingSize);
    Log::Info("需要下载资源大小:{}", missing);
    if (downlist.empty()) {
        if (complete) complete();
        co_return StartScripts();
    }

    const Action download(this, [=, this] { Run(DownAsset(downlist, complete)); });
    if (missing > kLargeDownload) progressVal = 0;
    if (missing <= kLargeDownload || downprogress != 0) co_return download();
    Send("ShowDownAssetsMB", {{"requiresize", std::to_string(missing)}, {"Count", std::to_string(downlist.size())}});
    Ask(fmt::format("{}{}。", downMes, Util::SizeToMes(ToInt(static_cast<double>(missing)))), download);
}

RoutineOf<Web::DownList> DownProgress::FindChanged(VersionObject version, std::vector<Md5List::Entry> entries,
                                                   std::optional<Md5List::LinesByName> local) {
    // Making an item may hash its file. The game's clock stands still within a frame, so it cannot time that.
    constexpr double kLongestHold = 0.03;

    const bool compare = Service<Util::Variables>().NeedBundleResUpdate && local;
    // The package serves the very bundles that it holds. Of the others, what the list already names is looked at
    // too, by its size alone: a copy that has since been cut short or deleted is fetched again.
    const Md5List::LinesByName packaged = Res::Manager::PackagedMd5Lines();
    const auto ships = [&](const Md5List::Entry& entry) { return packaged.Find(entry.name) == entry.line; };
    Web::DownList downlist;
    // The items share the list's text and the beginnings of their addresses and paths.
    const auto texts =
        entries.empty() ? nullptr : Res::Manager::StagedTexts(version.BundleUrl(""), entries.front().text);
    double since = Time::WallNow();
    for (int64_t i = 0; auto& listed : entries) {
        ProgressChange(Web::ShareOf(i++, std::ssize(entries)) + 0.5f);
        // Let go of as it is looked at, so that a long list and its items are not held whole at once.
        const Md5List::Entry entry = std::move(listed);
        const bool changed = compare && Md5List::Changed(*local, entry);
        if (!ships(entry) && (changed || !Res::Manager::HoldsListedCopy(entry))) {
            downlist.push_back(Res::Manager::StagedItem(texts, entry));
        }
        // Lines that need nothing take time too, and a long list has many.
        if (Time::WallNow() - since <= kLongestHold) continue;
        co_await NextFrame();
        since = Time::WallNow();
    }
    co_return downlist;
}

Routine DownProgress::DownAsset(Web::DownList downlist, Action completeCallBack) {
    LogFirstFew(downlist, Any, [](const Web::DownItem& item) { Log::Info("DownAsset 需要下载资源：{}", item.url()); });
    speed_ = {.total = Web::SumOf(downlist, &Web::DownItem::size), .lastTime = Time::RealNow()};
    if (downprogress == 0) {
        Send("startDownAssets", {{"URL", downlist.front()->url()}, {"Count", std::to_string(downlist.size())}});
        downprogress = 0.01f;
    }

    Doing(fmt::format("was fetching {} bundles, the first from {}", downlist.size(), downlist.front()->url()));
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
    const auto failed = [](const Web::DownItem& item) { return !item.Ok; };
    LogFirstFew(downlist, failed, [](const Web::DownItem& item) { Log::Info("{}该资源下载错误", item.url()); });
    Send("DownAssetsFailed", {{"count", std::to_string(count)}});
    if (const auto savedList = Res::Manager::SavedMd5ListPath()) Guarded([&] { Files::Delete(*savedList); });
    const bool diskFull = std::ranges::any_of(downlist, [](const auto& item) { return item->diskFull; });
    OfferRestart(diskFull ? tipmes6 : tipmes4);
    downprogress = progress->fillAmount();
}
