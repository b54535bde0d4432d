#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/lua/binding.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"
#include "support/paths.h"

/// A fresh application with every floor connected, an empty scene, folders of its own, the sample
/// game's settings, and a clock that only `Step` moves.
class TestWorld {
public:
    static constexpr double kFrame = 0.02;

    TestWorld();
    ~TestWorld();

    /// Ends the application and begins another on the same folders, under `config` as it is now.
    void Restart();
    void Shutdown() { application_.reset(); }

    void Step(int frames = 1, double frameLength = kFrame);
    /// Steps through that much real time.
    void Advance(double seconds);
    /// Steps until `done()`, for work on other threads or sockets. Throws after 30 s on the wall clock.
    void StepUntil(const std::function<bool()>& done, double frameLength = kFrame);

    /// Puts a `GameMain` into the scene, as the host of routines, without its start-up routine.
    void AddGameMain();
    /// A template from its JSON text.
    Handle<SceneObject> Template(const std::string& json);

    /// Packs content files, given by path and bytes, into `packaged`, and puts the asset manager and the script
    /// store into bundle mode on them: `Supply({{"assets/View/Main.json", "..."}, {"scripts/Main.lua", "..."}})`.
    /// Calls add up, and unload what earlier ones loaded. Throws for content that the packer refuses.
    void Supply(const std::map<std::string, std::string>& files);
    /// The same, over the sample game's content.
    void SupplySample(const std::map<std::string, std::string>& files = {});

    /// The script state, which is opened when there is none.
    Lua::State& lua();
    /// Runs Lua; a failed `assert` in it is thrown with its line.
    template <class Result = void>
    Result Script(std::string_view source) {
        return lua().Run<Result>(source, "test");
    }
    /// The message of the error that the source raises, or the empty text.
    std::string ScriptError(std::string_view source);

    /// Gives the errors that were logged since the last call.
    std::vector<std::string> TakeErrors() { return std::exchange(errors_, {}); }
    bool Logged(std::string_view part) const;

    TempFolder packaged;
    TempFolder writable;
    ApplicationConfig config;
    /// Every message so far.
    std::vector<std::string> log;

private:
    TempFolder content_;
    std::vector<std::string> contentFolders_{content_.path()};
    std::vector<std::string> errors_;
    std::unique_ptr<Application> application_;
};
