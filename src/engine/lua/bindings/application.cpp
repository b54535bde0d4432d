#include "engine/scene/application.h"

#include "engine/base/log.h"
#include "engine/lua/bindings/bindings.h"
#include "engine/scene/clock.h"

namespace Lua {

namespace {

/// Any script value, looked at only for whether it is there.
struct Presence {
    bool exists;
};

constexpr std::string_view kPrint = R"lua(
    local write, select, tostring, concat = Log.Info, select, tostring, table.concat
    function print(...)
        local parts = { ... }
        for i = 1, select("#", ...) do parts[i] = tostring(parts[i]) end
        write(concat(parts, "\t"))
    end
)lua";

}  // namespace

template <>
struct Converter<Presence> {
    static std::string Name() { return "any"; }
    static bool Is(Stack, int) { return true; }
    static Presence Read(Stack stack, int index) {
        const Box* box = stack.BoxAt(index);
        return {box && box->boundClass->isInstance ? box->object() != nullptr : !stack.IsNone(index)};
    }
};

void BindApplication(State& lua) {
    lua.Namespace("").Function("Exists", [](Presence value) { return value.exists; });
    lua.Namespace("Log")
        .Function("Info", [](std::string_view text) { Log::Info(text); })
        .Function("Warning", [](std::string_view text) { Log::Warning(text); })
        .Function("Error", [](std::string_view text) { Log::Error(text); });
    lua.Run(kPrint, "print");

    lua.Namespace("App")
        .Function("Quit", [](std::optional<int> status) { App::Quit(status.value_or(0)); })
        .StaticGetter("packagedPath", App::PackagedPath)
        .StaticGetter("writablePath", App::WritablePath);
    lua.Namespace("Screen").StaticGetter("width", Screen::Width).StaticGetter("height", Screen::Height);
    lua.Namespace("Time")
        .StaticGetter("delta", Time::Delta)
        .StaticGetter("unscaledDelta", Time::UnscaledDelta)
        .StaticGetter("now", Time::Now)
        .StaticGetter("realNow", Time::RealNow)
        .StaticGetter("frameCount", Time::FrameCount)
        .StaticProperty("scale", Time::Scale, Time::SetScale);
    lua.Namespace("Frame")
        .Variable("update", &FrameEvents::update)
        .Variable("lateUpdate", &FrameEvents::lateUpdate)
        .Variable("fixedUpdate", &FrameEvents::fixedUpdate);
}

}  // namespace Lua
