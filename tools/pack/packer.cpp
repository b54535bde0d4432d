/*
 * Builds the whole packaged data folder in memory and writes it at the end. Pack gathers scripts,
 * built-in content and assets as bundles, with one Problems object collecting their faults; then
 * it derives the checksum list, the optional packs and the version file from the finished bundles.
 * Only when all of this has worked are leftovers of an earlier run deleted and the new files
 * written, so a failed check leaves the folder as it was.
 */
#include "pack/packer.h"

#include <chrono>
#include <filesystem>

#include "core/app_const.h"
#include "core/util/file_util.h"
#include "engine/base/text.h"
#include "engine/io/files.h"
#include "engine/io/zip.h"
#include "engine/lua/state.h"
#include "engine/scene/application.h"
#include "pack/asset_bundles.h"
#include "resources/allow_list.h"
#include "resources/manager.h"
#include "script/crypto_utils.h"
#include "script/lua_const.h"

namespace {

constexpr std::string_view kScriptFolder = "platform/";
constexpr std::string_view kBundleFolder = "android/";
constexpr std::string_view kMd5List = "android/md5/md5";

// Always returns both bundles, even if one has no scripts. Files that do not end in ".lua" are
// dropped without a word.
FileSet PackScripts(FileSet scripts, Problems& problems) {
    constexpr std::string_view kHeading = "scripts/";
    constexpr std::string_view kExtension = ".lua";
    std::erase_if(scripts, [&](const auto& file) { return !file.first.ends_with(kExtension); });
    problems.CheckNames(kHeading, scripts);

    std::vector<PackedFile> common;
    std::vector<PackedFile> game;
    for (const auto& script : scripts) {
        const std::string& path = script.first;
        const std::string fileName = fmt::format("{}{}", kHeading, path);
        // The compiler's message begins with the file's name and the line; any other names the file here.
        problems.Check(fileName + ": ", [&] {
            std::string source = script.second;
            // The syntax is checked on the plain source, before a configuration script is
            // encrypted and can no longer be read as Lua.
            if (const auto error = Lua::State::CheckSyntax(source, fileName)) return problems.Add(*error);
            if (ToLower(path).ends_with(LuaConst::configPath)) {
                source += '\n';
                source = CryptoUtils::AESEncrypt(AsBytes(source));
            }
            // "common/a/b.lua" becomes "lua/_platform64/common/a/b.bytes" and goes into the common
            // bundle.
            const std::string name = fmt::format("lua/_platform64/{}.bytes", path.substr(0, path.rfind(kExtension)));
            (path.starts_with("common/") ? common : game).push_back({name, std::move(source)});
        });
    }
    return {{"platform/lua64", BundleFile::Compose(common)}, {"platform/gamelua64", BundleFile::Compose(game)}};
}

FileSet ReadBuiltIn(const std::vector<std::string>& content, Problems& problems) {
    FileSet files = ReadContent(content, "builtin");
    for (const std::string& folder : content) {
        const std::optional<std::string> record = Files::ReadIfExists(folder + "/startup.json");
        if (!record) continue;
        // Each folder's record is checked, also one that a later folder overrides. The last record
        // wins and replaces a text/startup.txt from the built-in files.
        problems.Check("startup.json: ", [&] { BaseConfig::Parse(*record); });
        files["text/startup.txt"] = *record;
    }
    return files;
}

// One line for each bundle: name, hash, size in bytes and a mark, parted by colons. The hash is
// SHA-256 in spite of the name. A colon or line end in a bundle's name would break the fields
// apart, so it is refused.
std::string Md5List(const FileSet& bundles) {
    std::string list;
    for (const auto& [name, bytes] : bundles) {
        if (name.find_first_of(":\r\n") != name.npos) throw Error("{}: a name cannot hold a colon or a line end", name);
        const char* mark = name.starts_with(kScriptFolder) ? "lua:" : "";
        list += fmt::format("{}:{}:{}:{}\n", name, Util::sha256(bytes), bytes.size(), mark);
    }
    return list;
}

// `md5List` must be the very text that is written as the checksum list, because assetMd5 is the
// hash of that text.
Json VersionFile(const std::string& assetUrl, const std::string& md5List) {
    return Json::Members{
        {"version", AppConst::version()},
        {"shopUrl", ""},
        {"shopUrlMes", ""},
        {"apkUrl", ""},
        {"apkMd5", ""},
        {"apkSize", 0},
        {"assetUrl", assetUrl},
        {"assetMd5", Util::md5(md5List)},
        {"notice", ""},
        {"ip", ""},
        {"port", ""},
    };
}

/// Script bundles lie at the top of a pack. The list tells what the packs hold, since their salt differs at every run.
FileSet ComposePacks(const FileSet& bundles, size_t count) {
    // With at least as many bundles as packs, no pack stays empty.
    if (count > bundles.size()) throw Error("{} bundles cannot fill {} packs", bundles.size(), count);
    const std::string password = Settings::Text("packPassword");
    if (password.empty()) throw Error("packs need the setting \"packPassword\"");
    std::vector<FileSet> packs(count);
    size_t next = 0;
    // Deals the bundles out in turn: five over two packs gives three and two. The folder is cut
    // off, so "platform/lua64" lies in its pack as "lua64"; the bundlemd5 list keeps the full
    // names.
    for (const auto& [name, bytes] : bundles) packs[next++ % count][name.substr(name.rfind('/') + 1)] = bytes;

    FileSet files{{"bundlemd5", Md5List(bundles)}};
    for (size_t i = 0; i < count; ++i) {
        const std::string name = fmt::format("pack{}.ab", i);
        files[name] = Zip::Compose({packs[i].begin(), packs[i].end()}, password);
        files["md5"] += fmt::format("{}:{}\n", name, Util::md5(Md5List(packs[i])));
    }
    return files;
}

/// Deletes what the lists of an earlier run name, and nothing else that may lie in the folder.
void RemoveStale(const std::string& out, const FileSet& files) {
    const auto remove = [&](const std::string& path) {
        // What this run writes again is kept. A path with ".." in it is left alone, since it could
        // lead out of the folder.
        if (!files.contains(path) && !Contains(path, "..")) Files::Delete(out + path);
    };
    // Must run before the new files are written, as they replace these lists. Names in the first
    // list are relative to the bundle folder, those in the second to the output folder itself.
    for (const auto& [list, folder] : {std::pair(kMd5List, kBundleFolder), {"md5", ""}}) {
        const std::string text = Files::ReadIfExists(out + std::string(list)).value_or("");
        for (const std::string_view line : Split(text, '\n')) {
            if (Contains(line, ":")) remove(std::string(folder).append(line.substr(0, line.find(':'))));
        }
    }
    // Without a bundlemd5 beside it, a file called md5 may be someone else's and is left alone.
    // After a run with packs, a run without them removes both lists.
    if (!Files::Exists(out + "bundlemd5")) return;
    remove("md5");
    remove("bundlemd5");
}

}  // namespace

// Merges by top-level key: a later folder's value takes the place of the whole earlier one, nested
// members included. A missing folder is an error, a missing settings.json is not.
Json ReadContentSettings(const std::vector<std::string>& content) {
    Json settings = Json::Members();
    for (const std::string& folder : content) {
        if (!std::filesystem::is_directory(folder)) throw Error("{} is no folder", folder);
        const std::string path = folder + "/settings.json";
        const Json own = Json::Parse(Files::ReadIfExists(path).value_or("{}"), path);
        if (!own.IsObject()) throw Error("{} must hold an object", path);
        for (const auto& [key, value] : own.AsObject()) settings.Set(key, value);
    }
    return settings;
}

void Pack(const PackOptions& options) {
    Problems problems;
    FileSet bundles = PackScripts(ReadContent(options.content, "scripts"), problems);
    FileSet files;
    files[std::string(Bundle::kBuiltInFile)] = PackBuiltIn(ReadBuiltIn(options.content, problems), problems);
    // Comes after scripts and built-in content because it throws whatever has been noted so far,
    // theirs included.
    bundles.merge(PackAssets(ReadContent(options.content, "assets"), problems));
    problems.ThrowIfAny();

    const std::string md5List = files[std::string(kMd5List)] = Md5List(bundles);
    // Needs the bundles' bytes, which the next line moves away.
    if (options.packs > 0) files.merge(ComposePacks(bundles, options.packs));
    for (auto& [name, bytes] : bundles) files[std::string(kBundleFolder) + name] = std::move(bytes);
    files["settings.json"] = App::Config().settings.Dump(true) + "\n";
    files["version.json"] = VersionFile(options.assetUrl, md5List).Dump(true) + "\n";

    const std::string out = options.out + "/";
    RemoveStale(out, files);
    for (const auto& [path, bytes] : files) Files::Write(out + path, bytes);
}

std::string ComposeAllowList(const std::string& record, const std::string& date) {
    const std::vector<std::string_view> parts = Split(date, '-');
    const auto part = [&](size_t i) { return static_cast<int>(ParseInteger(parts[i]).value_or(0)); };
    const bool shaped = parts.size() == 3 && parts[0].size() == 4 && parts[1].size() == 2 && parts[2].size() == 2;
    // The shape is tested first, since fewer than three parts would make part(2) read past the
    // end. A day that the calendar lacks, such as 2030-02-30, fails ok().
    if (!shaped || !(std::chrono::year(part(0)) / part(1) / part(2)).ok()) {
        throw Error("\"{}\" is no date like 2030-01-31", date);
    }
    // Parsed only to check it; what gets scrambled is the record's text as it was given.
    const BaseConfig config = BaseConfig::Parse(record);
    if (!config.abDown || config.ChannelID.empty())
        throw Error("a tester's record needs \"abDown\" and a \"ChannelID\"");
    return AllowList::Scramble(record, date);
}
