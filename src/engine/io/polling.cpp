#include "engine/io/polling.h"

#include <vector>

#include "engine/base/error.h"
#include "engine/scene/application.h"

namespace {

struct Poller {
    Poller() {
        App::On(Phase::Poll, [this] { Run(); });
        App::On(Phase::Quit, [this] { std::exchange(steps, {}); });
    }

    void Run() {
        for (size_t i = 0, count = steps.size(); i < count; ++i) {
            bool again = false;
            Guarded([&] { again = steps[i](); });
            if (!again) steps[i] = nullptr;
        }
        std::erase_if(steps, [](const Callback<bool()>& step) { return !step; });
    }

    std::vector<Callback<bool()>> steps;
};

}  // namespace

void PollEachFrame(Callback<bool()> step) { Service<Poller>().steps.push_back(std::move(step)); }
