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
        if (!logmes.empty()) Files::Append(path, logmes);
        logmes.clear();
    }

    std::atomic<bool> _writeLog = false;
    std::string path;
    /// Under `openFile.lock`.
    std::string logmes;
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
        }
        Log::Info("开启日志写入文件:{}", LogPath());
        Guarded([] { Files::Delete(LogPath()); });
        Log::messageLogged().Add(file.handler);
    } else {
        Log::Info("关闭日志写入文件");
        Log::messageLogged().Remove(file.handler);
    }
}

void Util::WriteLog(std::string_view condition, std::string_view /*statckTrace*/, LogType /*type*/) {
    LogFile& file = Service<LogFile>();
    const std::scoped_lock hold(openFile.lock);
    file.logmes.append(condition).append("\n");
    // A burst is written once it has been quiet for half a second, and no line waits longer than that,
    // so a stream that never pauses is written in bursts too.
    if (!file.writeTime) file.writeTime = Time::RealNow() + kQuietTime;
}

void Util::WriteLogNow(std::string_view lastLine) {
    constexpr std::chrono::seconds kLongestWait(1);
    const std::unique_lock hold(openFile.lock, kLongestWait);
    LogFile* file = openFile.file;
    if (!hold || !file || !file->_writeLog) return;
    file->logmes.append(lastLine).append("\n");
    Guarded([&] { Files::Append(file->path, file->logmes); });
    file->logmes.clear();
}

void Util::LogSwitch(bool openNormal, bool openWarning, bool openError) {
    Log::SetFilter(openNormal ? LogType::Info : openWarning ? LogType::Warning : LogType::Error);
    Log::SetEnabled(openError);
}
