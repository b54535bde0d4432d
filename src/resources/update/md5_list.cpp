#include "resources/update/md5_list.h"

#include <algorithm>
#include <optional>

#include "core/util/util.h"
#include "engine/base/error.h"
#include "engine/base/text.h"

namespace Md5List {

namespace {

constexpr std::string_view kScriptMark = ":lua:";
/// Where the list itself lies, in the update folder and in the save folder.
constexpr std::string_view kListFolder = "md5";
constexpr std::string_view kSeparators = "/\\";

/// The fields that are read, of a line that counts: one of at least four fields.
struct Fields {
    std::string_view name;
    std::string_view checkValue;
    std::string_view size;
};

std::optional<Fields> FieldsOf(std::string_view line) {
    const size_t first = line.find(':');
    const size_t second = first == line.npos ? first : line.find(':', first + 1);
    const size_t third = second == line.npos ? second : line.find(':', second + 1);
    if (third == line.npos) return std::nullopt;
    return Fields{line.substr(0, first), line.substr(first + 1, second - first - 1),
                  line.substr(second + 1, third - second - 1)};
}

/// Calls `take` with each line that is not empty, in order, without a list of them: long lists are common.
template <class Take>
void ForEachLine(std::string_view text, Take take) {
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end - start);
        if (end == text.npos) {
            start = text.size();
        } else {
            start = end + 1;
            if (line.ends_with('\r')) line.remove_suffix(1);
        }
        if (!line.empty()) take(line);
    }
}

size_t CountLines(std::string_view text) { return std::ranges::count(text, '\n') + 1; }

bool HoldsCode(bool scriptMarked, std::string_view name) {
    return scriptMarked || std::ranges::count(kDefaultScriptBundles, name) > 0 || name.starts_with("patches_");
}

Entry ReadEntry(std::string_view line, const Fields& fields, bool scriptMarked, const Text& text) {
    const std::string_view name = fields.name;
    RequireSafeName(name);
    // The list's own folder is no place for a bundle.
    if (name.substr(0, name.find_first_of(kSeparators)) == kListFolder) {
        throw Error("the bundle name \"{}\" lies in the list's folder", name);
    }
    const int64_t size = ParseInteger(fields.size).value_or(-1);
    if (size < 0 || size > INT32_MAX) throw Error("the size of {} is no decimal number of 32 bits", name);
    if (HoldsCode(scriptMarked, name) && fields.checkValue.empty()) {
        throw Error("the script bundle {} has no check value", name);
    }
    return {std::string(name), fields.checkValue, static_cast<int>(size), line, text};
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

std::vector<Entry> Parse(std::string_view list) {
    if (list.empty()) throw Error("the md5 list is empty");
    const Text text = std::make_shared<const std::string>(list);
    std::vector<Entry> entries;
    std::unordered_map<std::string_view, size_t> places;
    const size_t lines = CountLines(*text);
    entries.reserve(lines);
    places.reserve(lines);
    ForEachLine(*text, [&](std::string_view line) {
        const std::optional<Fields> fields = FieldsOf(line);
        if (!fields) return;
        const bool scriptMarked = Contains(line, kScriptMark);
        Entry entry = ReadEntry(line, *fields, scriptMarked, text);
        if (scriptMarked && !FitsProcess(entry.name)) return;
        const auto [place, isNew] = places.emplace(fields->name, entries.size());
        (isNew ? entries.emplace_back() : entries[place->second]) = std::move(entry);
    });
    RequireNoFolderNamed(places);
    return entries;
}

LinesByName Index(std::string_view list) {
    LinesByName index;
    index.text = std::make_shared<const std::string>(list);
    index.reserve(CountLines(list));
    ForEachLine(*index.text, [&](std::string_view line) {
        if (const std::optional<Fields> fields = FieldsOf(line)) index.insert_or_assign(fields->name, line);
    });
    return index;
}

bool Changed(const LinesByName& local, const Entry& entry) {
    const auto line = local.find(entry.name);
    return line == local.end() || line->second != entry.line;
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    ForEachLine(text, [&](std::string_view line) { lines.push_back(line); });
    return lines;
}

bool FitsProcess(std::string_view name) { return name.ends_with(Util::SystemIs64() ? "64" : "32"); }

void RequireSafeName(std::string_view name) {
    bool leadsOut = name.empty() || kSeparators.find(name.front()) != kSeparators.npos || Contains(name, {"\0", 1});
    bool namesFolder = false;
    for (size_t start = 0;;) {
        const size_t end = name.find_first_of(kSeparators, start);
        const std::string_view step = name.substr(start, end - start);
        leadsOut = leadsOut || step == "..";
        namesFolder = namesFolder || step.empty() || step == ".";
        if (end == name.npos) break;
        start = end + 1;
    }
    if (leadsOut) throw Error("the bundle name \"{}\" leads out of its folder", name);
    if (namesFolder) throw Error("the bundle name \"{}\" names a folder", name);
}

}  // namespace Md5List
