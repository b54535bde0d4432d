#include "resources/update/md5_list.h"

#include <algorithm>

#include "core/util/util.h"
#include "engine/base/error.h"
#include "engine/base/text.h"

namespace Md5List {

namespace {

constexpr size_t kLeastFields = 4;
constexpr std::string_view kScriptMark = ":lua:";
/// Where the list itself lies, in the update folder and in the save folder.
constexpr std::string_view kListFolder = "md5";

bool HoldsCode(std::string_view line, std::string_view name) {
    return Contains(line, kScriptMark) || std::ranges::count(kDefaultScriptBundles, name) > 0 ||
           name.starts_with("patches_");
}

Entry ReadEntry(std::string_view line, const std::vector<std::string_view>& fields) {
    const std::string_view name = fields[0];
    RequireSafeName(name);
    // The list's own folder is no place for a bundle.
    if (const std::string path = ReplaceAll(name, "\\", "/"); Split(path, '/').front() == kListFolder) {
        throw Error("the bundle name \"{}\" lies in the list's folder", name);
    }
    const int64_t size = ParseInteger(fields[2]).value_or(-1);
    if (size < 0 || size > INT32_MAX) throw Error("the size of {} is no decimal number of 32 bits", name);
    if (HoldsCode(line, name) && fields[1].empty()) throw Error("the script bundle {} has no check value", name);
    return {std::string(name), std::string(fields[1]), static_cast<int>(size), std::string(line)};
}

/// One bundle's file cannot be the folder of another's.
void RequireNoFolderNamed(const std::unordered_map<std::string_view, size_t>& names) {
    for (const auto& [name, place] : names) {
        for (size_t slash = name.find('/'); slash != name.npos; slash = name.find('/', slash + 1)) {
            if (names.contains(name.substr(0, slash))) {
                throw Error("the bundle name \"{}\" names a folder", name.substr(0, slash));
            }
        }
    }
}

}  // namespace

std::vector<Entry> Parse(std::string_view text) {
    if (text.empty()) throw Error("the md5 list is empty");
    std::vector<Entry> entries;
    std::unordered_map<std::string_view, size_t> places;
    for (const std::string_view line : Lines(text)) {
        const std::vector<std::string_view> fields = Split(line, ':');
        if (fields.size() < kLeastFields) continue;
        Entry entry = ReadEntry(line, fields);
        if (Contains(line, kScriptMark) && !FitsProcess(entry.name)) continue;
        const auto [place, isNew] = places.emplace(fields[0], entries.size());
        (isNew ? entries.emplace_back() : entries[place->second]) = std::move(entry);
    }
    RequireNoFolderNamed(places);
    return entries;
}

LinesByName Index(std::string_view text) {
    LinesByName index;
    for (const std::string_view line : Lines(text)) {
        const std::vector<std::string_view> fields = Split(line, ':');
        if (fields.size() >= kLeastFields) index[std::string(fields[0])] = line;
    }
    return index;
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines = Split(text, '\n');
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].ends_with('\r')) lines[i].remove_suffix(1);
    }
    std::erase(lines, "");
    return lines;
}

bool FitsProcess(std::string_view name) { return name.ends_with(Util::SystemIs64() ? "64" : "32"); }

void RequireSafeName(std::string_view name) {
    const std::string path = ReplaceAll(name, "\\", "/");
    const std::vector<std::string_view> steps = Split(path, '/');
    if (steps.front().empty() || std::ranges::count(steps, "..") > 0 || path.find('\0') != path.npos) {
        throw Error("the bundle name \"{}\" leads out of its folder", name);
    }
    const auto isNoFile = [](std::string_view step) { return step.empty() || step == "."; };
    if (std::ranges::any_of(steps, isNoFile)) throw Error("the bundle name \"{}\" names a folder", name);
}

}  // namespace Md5List
