#pragma once

#include "engine/lua/binding.h"
#include "engine/tween/tween.h"

namespace Lua {

void BindValues(State& lua);
void BindApplication(State& lua);
/// `os.exit` quits as `App.Quit` does, and `os.execute` leaves the program's signal handling as it is.
void BindProcess(State& lua);
void BindScene(State& lua);
void BindPhysics(State& lua);
void BindAnimation(State& lua);
void BindAudio(State& lua);
void BindDrawing(State& lua);
void BindTweens(State& lua);
void BindInput(State& lua);
void BindWidgets(State& lua);

template <>
struct Converter<TweenId> {
    static std::string Name() { return "object, string or number"; }
    static bool Is(Stack, int) { return true; }
    static TweenId Read(Stack stack, int index);
};

}  // namespace Lua
