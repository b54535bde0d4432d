#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <lua.hpp>

#include "engine/base/log.h"
#include "engine/lua/bindings/bindings.h"
#include "engine/lua/machine.h"
#include "engine/scene/application.h"

// The two members of the standard library that reach past the program: one would end it on the spot, with no
// quit moment and no log, and the other, as the C library's `system`, ignores SIGINT and SIGQUIT in the whole
// program while its command runs.

extern char** environ;

namespace Lua {

namespace {

/// `os.exit([status])`: no status and `true` are success, `false` failure. The application quits at the end of
/// the frame, as for `App.Quit`, and the script ends here: the error that ends it is not logged, and a script
/// that catches it goes on to the end of its call.
int Exit(lua_State* thread) {
    int status = EXIT_SUCCESS;
    if (lua_isboolean(thread, 1)) {
        status = lua_toboolean(thread, 1) ? EXIT_SUCCESS : EXIT_FAILURE;
    } else if (!lua_isnoneornil(thread, 1)) {
        status = luaL_checkint(thread, 1);
    }
    const std::string name = fmt::format("os.exit({})", status);
    Protect(thread, "os.exit", [&] {
        Log::Info("{}: quitting", name);
        App::Quit(status);
        return 0;
    });
    PushErrorMessage(thread, name, kScriptQuits);
    return RaiseError(thread);
}

/// The child's wait status, or -1 when a signal has come to stop the script, which then meets the stop as soon as
/// this returns; the command runs on. `open` is the signal mask to wait with, which lets the stop signals in.
int Await(lua_State* thread, pid_t child, const sigset_t& open) {
    // A signal interrupts a poll, where a wait would go on.
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    if (ended < 0) pthread_sigmask(SIG_SETMASK, &open, nullptr);
    int status = -1;
    for (;;) {
        if (ended >= 0) {
            pollfd ready{.fd = ended, .events = POLLIN, .revents = 0};
            if (ppoll(&ready, 1, nullptr, &open) < 0) {
                // The stop is the hook that the handler sets.
                if (errno == EINTR && (lua_gethookmask(thread) & LUA_MASKCOUNT)) break;
                continue;
            }
        }
        const pid_t waited = waitpid(child, &status, ended >= 0 ? WNOHANG : 0);
        if (waited == child) break;
        if (waited < 0 && errno != EINTR) {
            status = -1;
            break;
        }
    }
    if (ended >= 0) close(ended);
    return status;
}

/// `os.execute([command])`: the shell's wait status, or -1 when there is no shell to run; with no command,
/// whether there is a shell. The program's signal handlers stay, so SIGINT still stops the script.
int Execute(lua_State* thread) {
    const char* command = luaL_optstring(thread, 1, nullptr);
    constexpr const char* kShell = "/bin/sh";
    if (!command) {
        lua_pushinteger(thread, access(kShell, X_OK) == 0 ? 1 : 0);
        return 1;
    }
    char shell[] = "sh", option[] = "-c";
    char* const arguments[] = {shell, option, const_cast<char*>(command), nullptr};

    // A stop signal that comes while the command starts waits for the poll, which it then interrupts; the command
    // itself starts with the mask that the program had.
    sigset_t stops, open;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, &open);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigmask(&attributes, &open);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t child = 0;
    const bool started = posix_spawn(&child, kShell, nullptr, &attributes, arguments, environ) == 0;
    posix_spawnattr_destroy(&attributes);
    const int status = started ? Await(thread, child, open) : -1;
    pthread_sigmask(SIG_SETMASK, &open, nullptr);
    lua_pushinteger(thread, status);
    return 1;
}

}  // namespace

void BindProcess(State& /*lua*/) {
    Machine& machine = *Machine::Current();
    const Stack stack = machine.mainStack();
    const StackGuard guard(stack);
    detail::Unprotected(stack, [&] {
        lua_getglobal(machine.main, "os");
        lua_pushcfunction(machine.main, Exit);
        lua_setfield(machine.main, -2, "exit");
        lua_pushcfunction(machine.main, Execute);
        lua_setfield(machine.main, -2, "execute");
    });
}

}  // namespace Lua
