#pragma once

#include <fmt/core.h>

#include <string_view>

#include "engine/base/error.h"
#include "engine/base/event.h"

/// In rising order of weight.
enum class LogType { Info, Warning, Error, Exception };

/// The engine's logger. Any thread may write to it.
namespace Log {

void Write(LogType type, std::string_view message);

inline void Info(std::string_view message) { Write(LogType::Info, message); }
inline void Warning(std::string_view message) { Write(LogType::Warning, message); }
inline void Error(std::string_view message) { Write(LogType::Error, message); }

template <class First, class... Rest>
void Info(fmt::format_string<const First&, const Rest&...> format, const First& first, const Rest&... rest) {
    Info(fmt::format(format, first, rest...));
}

template <class First, class... Rest>
void Warning(fmt::format_string<const First&, const Rest&...> format, const First& first, const Rest&... rest) {
    Warning(fmt::format(format, first, rest...));
}

template <class First, class... Rest>
void Error(fmt::format_string<const First&, const Rest&...> format, const First& first, const Rest&... rest) {
    Error(fmt::format(format, first, rest...));
}

/// Messages lighter than `lightest` are dropped.
void SetFilter(LogType lightest);
/// The master switch: while it is off every message is dropped.
void SetEnabled(bool enabled);
/// Whether messages also go to standard output, which they do at first.
void SetPrinting(bool printing);

/// Raised for each message that was logged on the main thread and not dropped. What a handler logs
/// is printed, but not raised.
Event<std::string_view, LogType>& messageLogged();

}  // namespace Log
