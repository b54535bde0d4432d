#include "engine/device/desktop.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <system_error>

#include "engine/base/log.h"
#include "engine/io/polling.h"
#include "engine/scene/application.h"

namespace {

struct MemoryClipboard {
    std::string text;
};

bool HasSystemClipboard() { return !App::Config().headless && SDL_WasInit(SDL_INIT_VIDEO); }

/// Collects the child once it has ended. True while it runs.
bool Watch(pid_t child, const std::string& program) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == 0) return true;
    if (status != 0) Log::Warning("{} could not open the address", program);
    return false;
}

}  // namespace

void Clipboard::SetText(const std::string& text) {
    if (!HasSystemClipboard()) {
        Service<MemoryClipboard>().text = text;
    } else if (SDL_SetClipboardText(text.c_str()) != 0) {
        throw Error("cannot write to the clipboard: {}", SDL_GetError());
    }
}

std::string Clipboard::Text() {
    if (!HasSystemClipboard()) return Service<MemoryClipboard>().text;
    const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
    return text ? text.get() : "";
}

void OpenAddress(const std::string& address) {
    std::string program = Settings::Text("addressOpener", "xdg-open");
    // What would be taken for an option can only be a file's name.
    std::string argument = address.starts_with('-') ? "./" + address : address;
    char* arguments[] = {program.data(), argument.data(), nullptr};

    // A browser outlives the game, and must not keep its sockets and files open.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t child = 0;
    const int failure = posix_spawnp(&child, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);

    if (failure) return Log::Warning("cannot start {}: {}", program, std::generic_category().message(failure));
    PollEachFrame([child, program] { return Watch(child, program); });
}
