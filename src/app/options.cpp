#include "app/options.h"

#include <cstdlib>
#include <filesystem>
#include <random>

#include "engine/base/error.h"
#include "engine/io/command_line.h"
#include "engine/io/files.h"

namespace fs = std::filesystem;

namespace {

std::string Absolute(const fs::path& folder) {
    const fs::path path = fs::absolute(folder).lexically_normal();
    return path.has_filename() ? path : path.parent_path();
}

/// Beside the folder that holds the program.
fs::path DefaultPackagedPath() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "packaged"; }

fs::path DefaultWritablePath() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') return fs::path(data) / "vortmark";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/vortmark";
    throw Error("there is no home folder: name one to write to with --writable");
}

void MakeWritable(const std::string& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) throw Error("cannot make {} ({}): name another folder with --writable", folder, error.message());
}

Json ReadSettings(const std::string& packagedPath) {
    const std::string path = packagedPath + "/settings.json";
    if (!Files::Exists(path))
        throw Error("{} is missing: name a folder that vortmark-pack wrote with --packaged", path);
    Json settings = Json::Parse(Files::Read(path), path);
    if (!settings.IsObject()) throw Error("{} must hold an object", path);
    return settings;
}

/// A value is a text, unless the setting that it replaces is something else.
void Override(Json& settings, const std::string& assignment) {
    const size_t equals = assignment.find('=');
    if (equals == 0 || equals == assignment.npos) throw Error("--set needs KEY=VALUE");
    const std::string key = assignment.substr(0, equals);
    const std::string value = assignment.substr(equals + 1);
    const Json* old = settings.Find(key);
    settings.Set(key, old && !old->IsText() ? Json::Parse(value, "--set " + key) : Json(value));
}

}  // namespace

std::optional<Options> Options::Parse(int argc, const char* const* argv) {
    Options options;
    ApplicationConfig& config = options.config;
    config.headless = false;
    std::string packaged;
    std::string writable;
    std::vector<std::string> assignments;
    std::optional<uint64_t> seed;

    CommandLine line("vortmark", "Plays a packed game.");
    line.Option("--packaged", "DIR", packaged, "The folder that vortmark-pack wrote");
    line.Option("--writable", "DIR", writable, "Where downloads, preferences and the log go");
    line.Option("--set", "KEY=VALUE", assignments, "Overrides a setting");
    line.Flag("--headless", config.headless, "Opens no window and no sound device");
    line.Option("--fixed-step", "SECONDS", options.fixedStep,
                "Advances every clock by this much a frame, without waiting");
    line.Option("--frames", "N", options.frames, "Quits after this many frames");
    line.Option("--seed", "N", seed, "Seeds the random generator");
    line.Option("--input", "FILE", options.inputFile, "Replays pointer and key events");
    line.Option("--screenshot", "FILE.png", options.screenshotFile, "Saves the last frame");
    line.Footer(
        "The exit status is what the scripts gave App.Quit, else 0. It is 1 when they never started: common/common or "
        "Main did not load, Main.Start raised, or the start-up update had not handed over to them when the run ended, "
        "its message box waiting or its downloads unfinished; the last line says why. It is 128 and the signal's "
        "number for a run that SIGINT or SIGTERM ended, and 2 for unusable arguments or settings.");
    if (!line.Parse(argc, argv)) return std::nullopt;

    if (const double step = options.fixedStep.value_or(1); !(step > 0 && step <= 60)) {
        throw Error("--fixed-step must be more than 0 and at most 60 seconds");
    }
    if (options.frames.value_or(1) < 1) throw Error("--frames must be at least 1");

    config.seed = seed ? *seed : std::random_device()();
    config.packagedPath = Absolute(packaged.empty() ? DefaultPackagedPath() : fs::path(packaged));
    config.writablePath = Absolute(writable.empty() ? DefaultWritablePath() : fs::path(writable));
    config.settings = ReadSettings(config.packagedPath);
    for (const std::string& assignment : assignments) Override(config.settings, assignment);
    MakeWritable(config.writablePath);
    return options;
}
