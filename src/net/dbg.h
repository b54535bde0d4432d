#pragma once

#include <fmt/core.h>

#include <string>

#include "engine/base/log.h"

namespace Torvane {

enum class DEBUGLEVEL { DEBUG, INFO, WARNING, ERROR, NOLOG };

/// The levelled log of the server connection. Every line begins with the local time.
class Dbg {
public:
    /// Lines below this level are dropped.
    static DEBUGLEVEL& debugLevel();
    static std::string getHead();

    static void DEBUG_MSG(const auto& s) { Write(DEBUGLEVEL::DEBUG, LogType::Info, fmt::format("{}", s)); }
    static void INFO_MSG(const auto& s) { Write(DEBUGLEVEL::INFO, LogType::Info, fmt::format("{}", s)); }
    static void WARNING_MSG(const auto& s) { Write(DEBUGLEVEL::WARNING, LogType::Warning, fmt::format("{}", s)); }
    static void ERROR_MSG(const auto& s) { Write(DEBUGLEVEL::ERROR, LogType::Error, fmt::format("{}", s)); }

    static void profileStart(std::string_view /*name*/) {}
    static void profileEnd(std::string_view /*name*/) {}

private:
    static void Write(DEBUGLEVEL level, LogType type, const std::string& text);
};

}  // namespace Torvane
