#include "core/log_file.h"

#include <atomic>
#include <mutex>

#include "engine/io/files.h"
#include "engine/scene/application.h"
#include "engine/scene/clock.h"

namespace {

constexpr Seconds kQuietTime = 0.5f;

struct LogFile;

/// Only the main thread writes to the file, but for `WriteLogNow`; the lock and the way to the file are not a
/// service, because that runs on another thread.
struct OpenFile {
    std::timed_mutex lock;
    LogFile* file = nullptr;
};

OpenFile openFile;

struct LogFile {
    LogFile() {
        App::On(Phase::Poll, [this] {
            if (writeTime && Time::RealNow() + kTimeTolerance >= *writeTime) Write();
        });
        const std::scoped_lock hold(openFile.lock);
        openFile.file = this;
    }

    ~LogFile() {
        Log::messageLogged().Remove(handler);
        Guarded([this] { Write(); });
        const std::scoped_lock hold(openFile.lock);
        openFile.file = nullptr;
    }

    /// A failure keeps the lines, and the report of it starts the next burst.
    void Write() {
        const std::scoped_lock hold(openFile.lock);
        writeTime.reset();
        TakeRepeats();
        if (!logmes.empty()) Files::Append(path, logmes);
        logmes.clear();
    }

    /// For a file that has just been emptied. Under `openFile.lock`.
    void Restart() {
        taken = 0;
        full = false;
        lastError.clear();
        repeats = 0;
    }

    /// Adds a line, if the file has room for it. Under `openFile.lock`.
    void Take(std::string_view line) {
        if (full) return;
        if (taken + line.size() + 1 > kRoomForLines) {
            full = true;
            logmes += fmt::format(
                "later lines were left out: the log file stops at {} MiB, and standard output has "
                "them\n",
                Util::kLogFileCap >> 20);
            return;
        }
        taken += line.size() + 1;
        logmes.append(line).append("\n");
    }

    /// Under `openFile.lock`.
    void TakeRepeats() {
        if (repeats == 0) return;
        Take(fmt::format("the error above came {} more time{}", repeats, repeats == 1 ? "" : "s"));
        repeats = 0;
    }

    /// What the cap leaves for the lines, beside the line that says that it was reached and the watchdog's last one.
    static constexpr size_t kRoomForLines = Util::kLogFileCap - 1024;

    std::atomic<bool> _writeLog = false;
    std::string path;
    // Under `openFile.lock`.
    std::string logmes;
    /// Messages received since the start, wrapping round as a 32-bit count.
    uint32_t logindex = 0;
    /// Bytes given to the file since it was emptied, written or still in `logmes`.
    size_t taken = 0;
    bool full = false;
    /// The last message, when it was an error, and how many times it has come again since it was taken.
    std::string lastError;
    int repeats = 0;

    std::optional<double> writeTime;
    const Callback<void(std::string_view, LogType)> handler = [](std::string_view message, LogType type) {
        Util::WriteLog(message, {}, type);
    };
};

}  // namespace

bool Util::IsWin() {
#ifdef _WIN32
    return true;
#else
    return false;
#endif
}

std::string Util::LogPath() { return (IsWin() ? App::PackagedPath() : App::WritablePath()) + "/log.txt"; }

void Util::WriteLogToFile(bool open) {
    LogFile& file = Service<LogFile>();
    if (file._writeLog.exchange(open) == open) return;
    if (open) {
        {
            const std::scoped_lock hold(openFile.lock);
            file.path = LogPath();
            file.Restart();
        }
        Log::Info("开启日志写入文件:{}", LogPath());
        Guarded([] { Files::Delete(LogPath()); });
        Log::messageLogged().Add(file.handler);
    } else {
        Log::Info("关闭日志写入文件");
        Log::messageLogged().Remove(file.handler);
    }
}

void Util::WriteLog(std::string_view condition, std::string_view /*statckTrace*/, LogType type) {
    LogFile& file = Service<LogFile>();
    const std::scoped_lock hold(openFile.lock);
    ++file.logindex;
    const bool error = type >= LogType::Error;
    if (error && !file.lastError.empty() && condition == file.lastError) {
        ++file.repeats;
    } else {
        file.TakeRepeats();
        file.lastError = error ? condition : "";
        file.Take(condition);
    }
    // A burst is written once it has been quiet for half a second, and no line waits longer than that,
    // so a stream that never pauses is written in bursts too.
    if (!file.writeTime) file.writeTime = Time::RealNow() + kQuietTime;
}

void Util::WriteLogNow(std::string_view lastLine) {
    constexpr std::chrono::seconds kLongestWait(1);
    const std::unique_lock hold(openFile.lock, kLongestWait);
    LogFile* file = openFile.file;
    if (!hold || !file || !file->_writeLog) return;
    file->TakeRepeats();
    file->logmes.append(lastLine).append("\n");
    Guarded([&] { Files::Append(file->path, file->logmes); });
    file->logmes.clear();
}

void Util::LogSwitch(bool openNormal, bool openWarning, bool openError) {
    Log::SetFilter(openNormal ? LogType::Info : openWarning ? LogType::Warning : LogType::Error);
    Log::SetEnabled(openError);
}
