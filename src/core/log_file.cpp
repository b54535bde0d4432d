#include "core/log_file.h"

#include "engine/io/files.h"
#include "engine/scene/application.h"
#include "engine/scene/clock.h"

namespace {

constexpr Seconds kQuietTime = 0.5f;

struct LogFile {
    LogFile() {
        App::On(Phase::Poll, [this] {
            if (writeTime && Time::RealNow() + kTimeTolerance >= *writeTime) Write();
        });
    }

    ~LogFile() {
        Log::messageLogged().Remove(handler);
        Guarded([this] { Write(); });
    }

    /// A failure keeps the lines, and the report of it starts the next burst.
    void Write() {
        writeTime.reset();
        if (!logmes.empty()) Files::Append(Util::LogPath(), logmes);
        logmes.clear();
    }

    bool _writeLog = false;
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
    if (std::exchange(file._writeLog, open) == open) return;
    if (open) {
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
    file.logmes.append(condition).append("\n");
    // A burst is written once it has been quiet for half a second, and no line waits longer than that,
    // so a stream that never pauses is written in bursts too.
    if (!file.writeTime) file.writeTime = Time::RealNow() + kQuietTime;
}

void Util::LogSwitch(bool openNormal, bool openWarning, bool openError) {
    Log::SetFilter(openNormal ? LogType::Info : openWarning ? LogType::Warning : LogType::Error);
    Log::SetEnabled(openError);
}
