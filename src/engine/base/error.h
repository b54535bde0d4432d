#pragma once

#include <fmt/core.h>

#include <stdexcept>
#include <string>
#include <utility>

/// What the program throws. It ends one routine, one frame call or one script call, and is logged there.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}

    template <class First, class... Rest>
    Error(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest)
        : Error(fmt::format(format, std::forward<First>(first), std::forward<Rest>(rest)...)) {}
};

/// The way out of a script that quits the program. It ends what it reaches as an error does, but it is no fault,
/// so it is not logged.
class Quitting : public Error {
public:
    using Error::Error;
};

/// True for the way out of a script that quits, which a place that logs the errors it catches passes over.
inline bool IsQuitting(const std::exception& error) { return dynamic_cast<const Quitting*>(&error) != nullptr; }

/// Logs an error that has reached the end of what it may end.
void LogException(const std::exception& error);

/// Runs `work` and logs the error that ends it, if one does. True when it ran to its end.
template <class Work>
bool Guarded(Work&& work) {
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        LogException(error);
        return false;
    }
}

/// Calls a function on every way out of a scope.
template <class Work>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Work work) : work_(std::move(work)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { work_(); }

private:
    Work work_;
};
