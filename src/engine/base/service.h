#pragma once

namespace detail {

template <class State>
inline State* serviceSlot = nullptr;

void RememberService(void (*destroy)());

template <class State>
[[gnu::noinline]] State& MakeService() {
    serviceSlot<State> = new State();
    RememberService([] {
        delete serviceSlot<State>;
        serviceSlot<State> = nullptr;
    });
    return *serviceSlot<State>;
}

}  // namespace detail

/// The running application's one `State`, made on first use. This is where a static service keeps
/// what would otherwise be global. First use must be on the main thread.
template <class State>
State& Service() {
    State* state = detail::serviceSlot<State>;
    return state ? *state : detail::MakeService<State>();
}

/// Destroys every service, newest first. The application does this as its last act.
void DestroyServices();
