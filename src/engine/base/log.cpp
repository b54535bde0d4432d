/*
 * Filters messages, prints them and raises an event for them, all through one shared Logger. The
 * switches are atomic because any thread may write, while the event and its raising flag are left
 * to the main thread.
 */
#include "engine/base/log.h"

#include <atomic>
#include <cstdio>
#include <thread>

#include "engine/base/error.h"

namespace {

struct Logger {
    std::atomic<LogType> lightest = LogType::Info;
    std::atomic<bool> enabled = true;
    std::atomic<bool> printing = true;
    // Taken when the Logger is constructed, so whichever thread does that counts as the main one.
    const std::thread::id mainThread = std::this_thread::get_id();
    Event<std::string_view, LogType> messageLogged;
    bool raising = false;
};

void Print(LogType type, std::string_view message) {
    const char* prefix = type == LogType::Info ? "" : type == LogType::Warning ? "warning: " : "error: ";
    // Built whole and written in one call, so that lines from several threads do not interleave.
    const std::string line = fmt::format("{}{}\n", prefix, message);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

void Log::Write(LogType type, std::string_view message) {
    Logger& logger = Service<Logger>();
    if (!logger.enabled || type < logger.lightest) return;
    if (logger.printing) Print(type, message);
    // The thread test comes first because `raising` is not atomic and other threads must not read
    // it.
    if (std::this_thread::get_id() != logger.mainThread || logger.raising) return;

    logger.raising = true;
    Guarded([&] { logger.messageLogged(message, type); });
    logger.raising = false;
}

void Log::SetFilter(LogType lightest) { Service<Logger>().lightest = lightest; }

void Log::SetEnabled(bool enabled) { Service<Logger>().enabled = enabled; }

void Log::SetPrinting(bool printing) { Service<Logger>().printing = printing; }

Event<std::string_view, LogType>& Log::messageLogged() { return Service<Logger>().messageLogged; }

void LogException(const std::exception& error) {
    if (!IsQuitting(error)) Log::Write(LogType::Exception, error.what());
}
