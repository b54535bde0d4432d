#include "app/options.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <numeric>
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

/// The settings that the program reads, whether or not settings.json holds them: those of docs/content.md, then
/// those of docs/platform.md, then the build server of the local packs.
// clang-format off
constexpr std::string_view kProgramSettings[] = {
    "version", "versionUrl", "packageName", "scenes", "packPassword", "layers", "ignoredCollisions", "defaultFont",
    "sortingLayers", "scriptKey", "scriptVector", "loginFunctionUrl", "loginFunctionBackupUrl",
    "platform", "identityCheckUrl", "certificateFile", "timeServer", "analyticsAppId", "crashReporterAppId",
    "launchNotification", "addressOpener",
    "localBuildServer",
};
// clang-format on

/// Those of them that are no texts, with a value of the shape that the program reads.
constexpr std::pair<std::string_view, std::string_view> kShapes[] = {
    {"scenes", R"([""])"}, {"layers", R"([""])"}, {"sortingLayers", R"([""])"}, {"ignoredCollisions", R"({"": [""]})"}};

/// How many letters must be put in, taken out or changed to make one word of the other, whatever their case.
size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), 0);
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = std::exchange(row[0], i);
        for (size_t j = 1; j <= b.size(); ++j) {
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            diagonal = std::exchange(row[j], std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)}));
        }
    }
    return row.back();
}

/// A key that nothing reads is most likely a slip of the pen; the run goes on, since it harms nothing.
void WarnOfUnknown(const std::string& key, const Json& settings) {
    std::vector<std::string_view> known(std::begin(kProgramSettings), std::end(kProgramSettings));
    for (const auto& [name, value] : settings.AsObject()) known.push_back(name);
    if (std::ranges::find(known, key) != known.end()) return;

    const auto nearest =
        std::ranges::min_element(known, {}, [&](std::string_view name) { return EditDistance(key, name); });
    const bool close = EditDistance(key, *nearest) <= std::max<size_t>(2, key.size() / 3);
    fmt::print(stderr, "vortmark: warning: --set {}: no setting has that name{}\n", key,
               close ? fmt::format("; did you mean {}?", *nearest) : "");
}

/// Raises where `value` is not of the shape of `old`, which the program reads: the same kind, and in a list or an
/// object each entry of the kind of the old ones. `at` says where in the setting.
void ExpectShapeOf(const Json& old, const Json& value, const std::string& at) {
    try {
        if (old.IsBool()) (void)value.AsBool();
        if (old.IsNumber()) (void)value.AsNumber();
        if (old.IsText()) (void)value.AsText();
        if (old.IsArray() && !value.AsArray().empty() && !old.AsArray().empty()) {
            for (size_t i = 0; i < value.AsArray().size(); ++i)
                ExpectShapeOf(old.AsArray().front(), value.AsArray()[i], fmt::format("{}, entry {}", at, i + 1));
        }
        if (old.IsObject()) {
            for (const auto& [name, entry] : value.AsObject()) {
                const Json* same = old.Find(name);
                if (same || !old.AsObject().empty())
                    ExpectShapeOf(same ? *same : old.AsObject().front().second, entry, at + ", " + name);
            }
        }
    } catch (const Error& error) {
        if (std::string_view(error.what()).starts_with("--set ")) throw;
        throw Error("{}: {}", at, error.what());
    }
}

/// A value is a text, unless the setting that it replaces, or the program reads, is something else: then it is JSON
/// of that shape.
void Override(Json& settings, const std::string& assignment) {
    const size_t equals = assignment.find('=');
    if (equals == 0 || equals == assignment.npos) throw Error("--set needs KEY=VALUE");
    const std::string key = assignment.substr(0, equals);
    const std::string value = assignment.substr(equals + 1);
    const Json* old = settings.Find(key);
    Json shape;
    if (!old) {
        WarnOfUnknown(key, settings);
        const auto known = std::ranges::find(kShapes, key, &std::pair<std::string_view, std::string_view>::first);
        if (known != std::end(kShapes)) old = &(shape = Json::Parse(known->second));
    }
    if (!old || old->IsText()) {
        settings.Set(key, Json(value));
        return;
    }
    Json parsed = Json::Parse(value, "--set " + key);
    ExpectShapeOf(*old, parsed, "--set " + key);
    settings.Set(key, std::move(parsed));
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
