/*
 * Fetches the files of a package or chapter that are incomplete on the disk. A public call starts
 * a routine, which picks its records out of the shared list, turns the incomplete ones into
 * download items and awaits them as one batch. The outcome goes back through the callbacks of the
 * order. Both routines first ask CanDownload, since the addresses come from the version object.
 */
#include "resources/packages/down_manager.h"

#include "platform/analytics_events.h"
#include "resources/bundle_table.h"
#include "resources/update/md5_list.h"
#include "resources/web/batches.h"

std::string Res::Md5Obj::Path() const {
    Md5List::RequireSafeName(name);
    return Manager::MicroResPath() + name;
}

namespace Res::DownManager {

namespace {

struct Order {
    ProgressCallback processAction;
    Callback<void(bool)> resultAction;
    Action resChangeAction;
    int timeOut = 0;
};

/// The items of the wanted records that are not complete yet.
template <class Wanted>
Web::DownList MissingItems(Wanted wanted) {
    const Variables& state = Service<Variables>();
    Web::DownList list;
    for (const Md5Obj& record : state.md5objs) {
        if (!wanted(record)) continue;
        // Needs versionObj to be set, which both routines make sure of before they come here.
        const std::string url = state.versionObj->BundleUrl(record.name);
        const auto item = MakeRef<Web::DownItem>(url, record.Path(), record.length, record.md5);
        if (!item->Ok) list.push_back(item);
    }
    return list;
}

/// True when it has fetched the list, which was not empty.
RoutineOf<bool> Fetch(Web::DownList list, Order order, std::string_view event, AnalyticsEvents::Values values) {
    if (list.empty()) {
        order.resultAction(true);
        co_return false;
    }
    values.emplace_back("Count", std::to_string(list.size()));
    AnalyticsEvents::Send(event, values);

    const int64_t total = Web::SumOf(list, &Web::DownItem::size);
    const int64_t have = Web::SumOf(list, &Web::DownItem::haveDownSize);
    // What is already on the disk counts as progress: with a base of 0.4, a batch share of 0.5 is
    // reported as 0.4 + 0.6 * 0.5 = 0.7.
    const auto report = [process = order.processAction, base = Web::ShareOf(have, total),
                         missing = ToInt(static_cast<double>(total - have))](float share) {
        if (process) process(base + (1 - base) * share, missing);
    };
    const bool fetched = co_await Web::Manager::Down(list, report, 3, order.timeOut);
    // Changed files matter only when the fetch failed, and then resultAction is not called.
    if (!fetched && Web::SumOf(list, &Web::DownItem::IsChange) > 0) {
        if (order.resChangeAction) order.resChangeAction();
    } else if (order.resultAction) {
        order.resultAction(fetched);
    }
    co_return fetched;
}

Routine FetchPackage(PackType type, Order order) {
    if (!CanDownload()) co_return order.resultAction(true);
    const auto belongs = [type](const Md5Obj& record) { return record.BelongsTo(type); };
    if (co_await Fetch(MissingItems(belongs), order, "DownPackage", {{"type", TextOf(type)}})) {
        // The records go only after a successful fetch; after a failure they stay, so that a retry
        // finds them again.
        std::erase_if(Service<Variables>().md5objs, belongs);
    }
}

Routine FetchChapter(int chapter, Order order) {
    if (!CanDownload()) co_return order.resultAction(true);
    const std::vector<std::string> names = Manager::ChapterBundles(chapter);
    const auto belongs = [&](const Md5Obj& record) { return std::ranges::count(names, record.name) > 0; };
    // Fetched records stay in the list here; a later size question drops those that it finds
    // complete.
    co_await Fetch(MissingItems(belongs), order, "DownChapterPackage", {{"chapter", std::to_string(chapter)}});
}

}  // namespace

void Init() { Service<Variables>().md5objs.clear(); }

bool CanDownload() { return Service<Variables>().versionObj && Manager::abdown(); }

void DownPackage(PackType type, ProgressCallback processAction, Callback<void(bool)> resultAction,
                 Action resChangeAction, bool /*ignoreOtherAssets*/, int timeOut) {
    StartServiceRoutine(FetchPackage(type, {processAction, resultAction, resChangeAction, timeOut}));
}

void DownChapterPackage(int chapter, ProgressCallback processAction, Callback<void(bool)> resultAction,
                        Action resChangeAction, int timeOut) {
    StartServiceRoutine(FetchChapter(chapter, {processAction, resultAction, resChangeAction, timeOut}));
}

void Clear() { Web::Manager::Clear(); }

}  // namespace Res::DownManager
