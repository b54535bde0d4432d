#include "resources/web/batches.h"

#include "engine/scene/clock.h"

namespace Web::Manager {

namespace {

constexpr Seconds kPollInterval = 0.033f;
constexpr Seconds kWaitBeforeRestart = 0.1f;
constexpr Seconds kWaitBeforeFailure = 0.5f;

Routine Restart(Ref<DownItem> item) {
    co_await RealDelay(kWaitBeforeRestart);
    co_await item->Start();
}

class Batch final : public Counted {
public:
    explicit Batch(const DownList& list)
        : downItems(list), stacked_(list), freeSlots_(Service<Variables>().downMaxNum) {}

    /// False when it has stalled.
    RoutineOf<bool> Run(Callback<void(float)> progressChange, int timeout) {
        const int64_t total = SumOf(downItems, &DownItem::size);
        // The bar never goes back, and the watchdog also counts what a server has made it fetch again.
        int64_t shown = 0, highest = 0;
        double lastProgress = Time::RealNow();
        while (true) {
            FillSlots();
            if (entries_.empty()) co_return true;

            for (const Entry& entry : entries_) entry.item->Poll();
            // Another attempt would only fill the disk up to its reserve again.
            if (std::ranges::any_of(entries_, [](const Entry& entry) { return entry.item->diskFull; })) co_return false;
            if (const int64_t headway = SumOf(downItems, &DownItem::headway); headway > highest) {
                highest = headway;
                lastProgress = Time::RealNow();
            } else if ((Time::RealNow() - lastProgress) * 1000 > timeout) {
                co_return false;
            }
            shown = std::max(shown, SumOf(downItems, &DownItem::haveDownSize));
            if (progressChange) progressChange(ShareOf(shown, total));
            TendEntries();
            co_await RealDelay(kPollInterval);
        }
    }

    /// Lets go of the items too, since the batch that was started last is kept until another starts, and items may
    /// hold a whole list's text.
    void Clear() {
        downItems.clear();
        stacked_.clear();
        for (const Entry& entry : std::exchange(entries_, {})) {
            entry.transfer.Stop();
            entry.item->Clear();
        }
    }

private:
    struct Entry {
        Ref<DownItem> item;
        RoutineHandle transfer;
    };

    void FillSlots() {
        while (std::ssize(entries_) < freeSlots_ && !stacked_.empty()) {
            const Ref<DownItem> item = stacked_.back();
            stacked_.pop_back();
            entries_.push_back({item, StartServiceRoutine(item->Start())});
        }
    }

    void TendEntries() {
        std::erase_if(entries_, [](const Entry& entry) { return entry.item->Ok; });
        for (Entry& entry : entries_) {
            if (!entry.transfer.IsRunning()) entry.transfer = StartServiceRoutine(Restart(entry.item));
        }
    }

    DownList downItems;
    DownList stacked_;
    std::vector<Entry> entries_;
    int freeSlots_;
};

struct Newest {
    Ref<Batch> batch;
};

}  // namespace

RoutineOf<bool> Down(DownList list, Callback<void(float)> progressChange, int /*repeatCount*/, int timeout) {
    const Ref<Batch> batch = Service<Newest>().batch = MakeRef<Batch>(list);
    const ScopeExit stopped([&] { batch->Clear(); });
    const bool ended = co_await batch->Run(progressChange, timeout);
    batch->Clear();

    if (ended && std::ranges::all_of(list, [](const Ref<DownItem>& item) { return item->Ok; })) {
        if (progressChange) progressChange(1);
        co_return true;
    }
    co_await RealDelay(kWaitBeforeFailure);
    co_return false;
}

RoutineOf<bool> Down(Ref<DownItem> item, Callback<void(float)> progressChange, int repeatCount, int timeout) {
    return Down(DownList{std::move(item)}, std::move(progressChange), repeatCount, timeout);
}

void Clear() {
    if (const Ref<Batch> batch = std::exchange(Service<Newest>().batch, nullptr)) batch->Clear();
}

}  // namespace Web::Manager
