#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/event.h"
#include "engine/base/json.h"

struct ApplicationConfig {
    /// The data that was shipped with the program, and the folder that it may write to. Both are absolute.
    std::string packagedPath;
    std::string writablePath;
    Json settings;
    uint64_t seed = 0;
    /// No window and no sound device.
    bool headless = true;
    int screenWidth = 750;
    int screenHeight = 1334;
};

/// One run of the engine. While it lives there is a world and there are services; it leaves nothing
/// behind, so another can follow it. Only one exists at a time.
class Application {
public:
    explicit Application(ApplicationConfig config);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    /// Sends the quit moment, destroys every object and then every service.
    ~Application();

    /// Runs one frame, `elapsed` real seconds after the last.
    void Step(double elapsed);
};

/// The places in a frame at which the engine's services do their work, in order. The components'
/// first-frame calls follow `Poll`; their fixed updates come before each `Physics`; their updates and
/// the routines before `Tweens`; their late updates before `Layout`.
enum class Phase { Input, Poll, Physics, Tweens, Animation, Layout, Draw, Cleanup, Quit };

namespace App {

const ApplicationConfig& Config();
inline const std::string& PackagedPath() { return Config().packagedPath; }
inline const std::string& WritablePath() { return Config().writablePath; }

/// Runs `step` in that phase of every frame, after the steps added before it; for `Phase::Quit`, once,
/// after the last object has been destroyed. A service adds its step when it is made.
void On(Phase phase, Action step);

/// False once the application is shutting down.
bool IsPlaying();
/// Asks whoever runs the frames to stop after this one. The first status counts.
void Quit(int status);
std::optional<int> ExitStatus();

/// Each tells the components, when the state is new. The application gains focus in its first frame.
void SetFocus(bool focused);
void SetPaused(bool paused);
bool IsPaused();
/// Raised after the components have heard of a pause, for what must be saved then.
Event<>& paused();

/// At the end of this frame, destroys every object that is not kept and builds the scene of that name.
void LoadScene(std::string name);
/// The same at once, before the first frame. Throws when the scene cannot be built.
void LoadFirstScene(std::string name);
/// Finds a scene by name and gives the step that builds it. It throws when there is no such scene,
/// and the present one then stays.
Callback<Action(const std::string&)>& sceneSource();

}  // namespace App

/// The size of what is drawn to, in pixels.
namespace Screen {

int Width();
int Height();
void Resize(int width, int height);

}  // namespace Screen

/// The build's settings, with what the command line has overridden. A value of the wrong type throws.
namespace Settings {

/// Null when the key is absent.
const Json* Find(std::string_view key);
std::string Text(std::string_view key, std::string_view fallback = {});

}  // namespace Settings
