/*
 * Finds script sources by module path. In bundle mode `ReadFile` answers from the map that
 * `AddSource` fills under lower-case paths; otherwise `FindFile` tries the search patterns in
 * order and the file is read from disk. `FindFileError` goes through the same patterns again to
 * explain a miss.
 */
#include "script/lua_file_utils.h"

#include <algorithm>

#include "core/util/text_util.h"
#include "engine/assets/bundle.h"
#include "engine/base/error.h"
#include "engine/base/text.h"
#include "engine/io/files.h"
#include "script/crypto_utils.h"
#include "script/lua_const.h"

namespace {

constexpr std::string_view kExtension = ".lua";
constexpr std::string_view kBundleExtension = ".bundle";

// Removes one extension at most, so "ui/main" and "ui/main.lua" lead to the same module.
std::string_view WithoutExtension(std::string_view name) {
    return name.ends_with(kExtension) ? name.substr(0, name.size() - kExtension.size()) : name;
}

std::string WithExtension(std::string_view name) { return std::string(WithoutExtension(name)).append(kExtension); }

}  // namespace

LuaFileUtils& LuaFileUtils::Instance() { return Service<LuaFileUtils>(); }

std::string_view LuaFileUtils::GetOSDir() { return LuaConst::osDir; }

void LuaFileUtils::AddSearchBundle(Ref<Bundle> bundle) {
    if (!bundle) return;
    for (size_t file = 0; file < bundle->fileCount(); ++file) AddSource(bundle->PathOf(file), bundle->Read(file));
    // Unloading comes last, since the loop still reads from the bundle.
    bundle->Unload(true);
}

void LuaFileUtils::AddSource(std::string_view assetName, std::string bytes) {
    size_t start = 0;
    // Where both markers occur, the one further right decides where the module path starts.
    // Without a marker the whole name is used.
    for (const std::string_view marker : {"/_platform32/", "/_platform64/"}) {
        if (const size_t at = assetName.rfind(marker); at != assetName.npos)
            start = std::max(start, at + marker.size());
    }
    // For example, "x/_platform64/Common/A.bytes" is cut after the marker and becomes the key
    // "common/a.lua".
    const std::string key = ToLower(ReplaceAll(assetName.substr(start), ".bytes", kExtension));
    // Decryption comes before the store is touched, so a failure leaves an earlier source of that
    // path in place.
    if (Util::EndsWithFast(key, LuaConst::configPath)) bytes = CryptoUtils::AESDecrypt(AsBytes(bytes));
    zipMap[key] = std::move(bytes);
}

std::optional<std::string> LuaFileUtils::ReadFile(std::string_view fileName) const {
    if (beZip) return ReadZipFile(fileName);
    const std::optional<std::string> path = FindFile(fileName);
    return path ? Files::ReadIfExists(*path) : std::nullopt;
}

std::optional<std::string> LuaFileUtils::ReadZipFile(std::string_view fileName) const {
    // Lower-casing matches the keys that `AddSource` makes, so letter case does not matter here.
    const auto found = zipMap.find(ToLower(WithExtension(fileName)));
    return found == zipMap.end() ? std::nullopt : std::optional(found->second);
}

std::optional<std::string> LuaFileUtils::FindFile(std::string_view fileName) const {
    // An empty name counts as found, with an empty path, and no pattern is tried.
    if (fileName.empty()) return "";
    // Existence is not tested here; for a missing file it is the read in `ReadFile` that gives
    // nothing.
    if (fileName.starts_with('/')) return WithExtension(fileName);
    for (const std::string& pattern : searchPaths) {
        // With "/a/?.lua" listed before "/b/?.lua", the module "ui/main" is tried as
        // "/a/ui/main.lua" first.
        const std::string path = ReplaceAll(pattern, "?", WithoutExtension(fileName));
        if (Files::Exists(path)) return path;
    }
    return std::nullopt;
}

std::string LuaFileUtils::FindFileError(std::string_view fileName) const {
    if (fileName.starts_with('/')) return std::string(fileName);
    const std::string_view name = WithoutExtension(fileName);
    std::string text;
    for (const std::string& pattern : searchPaths)
        text += fmt::format("\n\tno file '{}'", ReplaceAll(pattern, "?", name));
    if (!beZip) return text;

    const size_t slash = name.rfind('/');
    const std::string bundle = slash == name.npos ? "lua" : "lua_" + ReplaceAll(name.substr(0, slash), "/", "_");
    // "ui/shop/main" is reported as 'main.lua' in lua_ui_shop.bundle. Without a slash, `npos + 1`
    // wraps to 0, so the whole name is printed.
    return text + fmt::format("\n\tno file '{}.lua' in {}{}", name.substr(slash + 1), bundle, kBundleExtension);
}

bool LuaFileUtils::AddSearchPath(const std::string& path, bool front) {
    // A path that is listed already keeps its place, even when `front` is set.
    if (std::ranges::find(searchPaths, path) != searchPaths.end()) return false;
    searchPaths.insert(front ? searchPaths.begin() : searchPaths.end(), path);
    return true;
}

bool LuaFileUtils::RemoveSearchPath(const std::string& path) { return std::erase(searchPaths, path) > 0; }
