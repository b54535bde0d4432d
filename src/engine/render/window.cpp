#include "engine/render/window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <sanitizer/lsan_interface.h>

#include "engine/base/error.h"
#include "engine/render/pipeline.h"
#include "engine/scene/application.h"

// The leak sanitizer guesses the extent of a loaded library's thread-local storage, such as the graphics
// driver's, from its address, and crashes at exit when the guess is wrong.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }  // NOLINT

namespace {

constexpr float kShareOfDisplay = 0.9f;
constexpr int kSmallestSide = 160;

[[noreturn]] void ThrowNoGraphics(std::string_view reason) {
    throw Error("there are no usable graphics (OpenGL ES 3): {}", reason);
}

/// Mesa keeps a little memory for good, which counts as a leak once its library has been unloaded.
[[maybe_unused]] void KeepDriverLoaded() {
    std::vector<std::string> libraries;
    const auto note = [](dl_phdr_info* library, size_t, void* list) {
        static_cast<std::vector<std::string>*>(list)->emplace_back(library->dlpi_name);
        return 0;
    };
    dl_iterate_phdr(note, &libraries);
    for (const std::string& library : libraries) {
        if (library.ends_with("_dri.so")) dlopen(library.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

struct WindowState {
    ~WindowState() { Close(); }

    void Open(const std::string& title, bool visible);
    void Close();
    void FollowSize() const;
    void Present() const;

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool started = false;
    bool shown = false;
};

WindowState& State() { return Service<WindowState>(); }

Vec2 FittedSize() {
    const Vec2 wanted(Screen::Width(), Screen::Height());
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return wanted;
    const Vec2 fit = Vec2(usable.w, usable.h) * kShareOfDisplay / wanted;
    return wanted * std::min({fit.x, fit.y, 1.0f});
}

void WindowState::Open(const std::string& title, bool visible) {
    if (started) return;
#if __has_feature(thread_sanitizer)
    // The sanitizer cannot see how Mesa's drawing threads take turns.
    setenv("LP_NUM_THREADS", "0", 1);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
#endif
#if __has_feature(address_sanitizer)
    // SDL's look for a message bus leaks inside libdbus when there is none.
    const __lsan::ScopedDisabler ignoreLeaks;
#endif
    ScopeExit undo([&] {
        if (!context) Close();
    });

    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // Without this folder there can be no Wayland, whose library would complain on standard error.
    if (!std::getenv("XDG_RUNTIME_DIR")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,offscreen");
    if (!visible) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!started) ThrowNoGraphics(SDL_GetError());
    // SDL falls back on this driver, in which the game would run unseen.
    if (visible && SDL_GetCurrentVideoDriver() == std::string_view("offscreen")) {
        ThrowNoGraphics("no display was found; --headless runs without one");
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
        SDL_GL_SetAttribute(channel, 8);
    }
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const Vec2 size = visible ? FittedSize() : Vec2(1, 1);
    const Uint32 flags = visible ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI : SDL_WINDOW_HIDDEN;
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, RoundToInt(size.x),
                              RoundToInt(size.y), SDL_WINDOW_OPENGL | flags);
    if (window) context = SDL_GL_CreateContext(window);
    if (!context) ThrowNoGraphics(SDL_GetError());
    shown = visible;
#if __has_feature(address_sanitizer)
    KeepDriverLoaded();
#endif
}

void WindowState::Close() {
    if (context) SDL_GL_DeleteContext(std::exchange(context, nullptr));
    if (window) SDL_DestroyWindow(std::exchange(window, nullptr));
    if (std::exchange(started, false)) SDL_Quit();
}

void WindowState::FollowSize() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    Screen::Resize(width, height);
}

void WindowState::Present() const {
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) return;
    Graphics::DrawFrame();
    SDL_GL_SwapWindow(window);
}

}  // namespace

void Window::Open(const std::string& title) {
    State().Open(title, true);
    SDL_SetWindowMinimumSize(State().window, kSmallestSide, kSmallestSide);
    // The frame loop keeps its own pace.
    SDL_GL_SetSwapInterval(0);
    State().FollowSize();
    App::On(Phase::Poll, [] { State().FollowSize(); });
    App::On(Phase::Draw, [] { State().Present(); });
}

void Window::OpenOffscreen() { State().Open("", false); }

bool Window::HasContext() { return State().context != nullptr; }

bool Window::IsOpen() { return State().shown; }

Vec2 Window::ToScreenPoint(Vec2 windowPoint) {
    const Vec2 screen(Screen::Width(), Screen::Height());
    int width = Screen::Width(), height = Screen::Height();
    if (IsOpen()) SDL_GetWindowSize(State().window, &width, &height);
    const Vec2 point = windowPoint * screen / Vec2(width, height);
    return {point.x, screen.y - point.y};
}
