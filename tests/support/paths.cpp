/*
 * Finds files of the source and build trees, makes temporary folders and runs child programs. A
 * `RunningProgram` sends its child's output to a file in its own `TempFolder`, and `Output`
 * rereads that file whenever it is asked. `AwaitEnd` reaps the child and stores `status_`, which
 * the other methods rely on to know that the process is gone.
 */
#include "support/paths.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <thread>

#include "engine/base/error.h"
#include "engine/io/files.h"

// `SOURCE_DIR` must be a string literal, as the compiler joins it to the slash; so must
// `BUILD_DIR` below.
std::string SourcePath(const std::string& relative) { return SOURCE_DIR "/" + relative; }

std::string BuildPath(const std::string& relative) { return BUILD_DIR "/" + relative; }

TempFolder::TempFolder() : path_(std::filesystem::temp_directory_path() / "vortmark-XXXXXX") {
    // `mkdtemp` replaces the six X's in place, so `path_` holds the real name afterwards.
    if (!mkdtemp(path_.data())) throw Error("cannot make {}", path_);
}

TempFolder::~TempFolder() {
    // With an error code `remove_all` reports a failure instead of throwing, which in a destructor
    // would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

ProgramResult RunProgram(const std::vector<std::string>& arguments, const std::string& inputFile) {
    RunningProgram program(arguments, inputFile);
    // The greatest duration stands for no limit, so there is always a result to dereference.
    return *program.AwaitEnd(std::chrono::seconds::max());
}

RunningProgram::RunningProgram(const std::vector<std::string>& arguments, const std::string& inputFile) {
    std::vector<char*> argv;
    // These pointers borrow from `arguments`, which outlives the spawn. The list must end with a
    // null pointer.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const std::string outputFile = folder_ / "output";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputFile.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT, 0600);
    // This comes after standard output is opened, as it copies that descriptor. Both streams then
    // share one file offset and do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // `posix_spawnp` returns its error instead of setting `errno`. Throwing here skips the
    // destructor, so no signal goes to process 0, which would mean the whole process group.
    if (failed) throw Error("cannot run {}", arguments[0]);
    child_ = child;
}

RunningProgram::~RunningProgram() {
    // A reaped child's number may already belong to another process, so it must not be signalled.
    if (status_) return;
    Signal(SIGKILL);
    waitpid(child_, nullptr, 0);
}

std::string RunningProgram::Output() const { return Files::ReadIfExists(folder_ / "output").value_or(""); }

bool RunningProgram::AwaitOutput(std::string_view text, std::chrono::seconds limit) {
    // A process of its own has no clock to step: this looks at its output now and then.
    constexpr std::chrono::milliseconds kLook(20);
    const auto end = std::chrono::steady_clock::now() + limit;
    while (Output().find(text) == std::string::npos) {
        // The output is searched once more after the end, since the text may have been written
        // between the last look and the exit.
        if (AwaitEnd(std::chrono::seconds(0)) || std::chrono::steady_clock::now() > end) {
            return Output().find(text) != std::string::npos;
        }
        std::this_thread::sleep_for(kLook);
    }
    return true;
}

void RunningProgram::Signal(int signal) const { kill(child_, signal); }

std::optional<ProgramResult> RunningProgram::AwaitEnd(std::chrono::seconds limit) {
    constexpr std::chrono::milliseconds kLook(20);
    const bool forever = limit == std::chrono::seconds::max();
    const auto start = std::chrono::steady_clock::now();
    while (!status_) {
        int status = 0;
        // Without a limit this blocks; otherwise it returns 0 at once while the child runs. A
        // limit of zero therefore means a single look.
        const pid_t ended = waitpid(child_, &status, forever ? 0 : WNOHANG);
        if (ended == child_) {
            // A death by signal is reported as a shell does: SIGKILL, 9, gives 137.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        } else if (ended < 0 && errno != EINTR) {
            throw Error("cannot wait for process {}", child_);
        } else if (!forever && std::chrono::steady_clock::now() - start >= limit) {
            return std::nullopt;
        } else if (!forever) {
            std::this_thread::sleep_for(kLook);
        }
    }
    return ProgramResult{*status_, Output()};
}
