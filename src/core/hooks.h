#pragma once

#include <string>

#include "engine/base/callback.h"
#include "engine/scene/routine.h"

class AudioClip;
class GameMain;
class SceneObject;

/// What this floor needs from those above it. app/wiring.cpp connects them.
struct CoreHooks {
    /// The template of that name, or none.
    Callback<Handle<SceneObject>(const std::string&)> loadTemplate;
    /// The clip of that name, or none: at once, and over the following frames.
    Callback<Ref<AudioClip>(const std::string&)> loadAudioClip;
    Callback<RoutineOf<Ref<AudioClip>>(std::string)> loadAudioClipAsync;
    Action globalReset;
    Callback<Routine(Handle<GameMain>)> startUp;
    Action focusGained;
    Action reportQuit;
};
