#include "resources/update/md5_list.h"

#include <algorithm>
#include <bit>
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

/// Where each name is among the entries. Open addressing, since a node for each name would cost more than the rest
/// of the comparison, and long lists are common.
class Places {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    /// For at most `count` names.
    Places(const std::vector<Entry>& entries, size_t count)
        : entries_(entries), slots_(std::bit_ceil(std::max<size_t>(2 * count, 16)), kNone) {}

    /// The place of the entry of that name, or `kNone` where it would go.
    uint32_t& operator[](std::string_view name) {
        const size_t mask = slots_.size() - 1;
        for (size_t i = std::hash<std::string_view>()(name) & mask;; i = (i + 1) & mask) {
            if (slots_[i] == kNone || entries_[slots_[i]].name == name) return slots_[i];
        }
    }

private:
    const std::vector<Entry>& entries_;
    std::vector<uint32_t> slots_;
};

/// One bundle's file cannot be the folder of another's.
void RequireNoFolderNamed(const std::vector<Entry>& entries, Places& places) {
    for (const Entry& entry : entries) {
        const std::string_view name = entry.name;
        for (size_t slash = name.find('/'); slash != name.npos; slash = name.find('/', slash + 1)) {
            if (places[name.substr(0, slash)] != Places::kNone) {
                throw Error("the bundle name \"{}\" names a folder", name.substr(0, slash));
            }
        }
    }
}

}  // namespace

std::vector<Entry> Parse(std::string list) {
    if (list.empty()) throw Error("the md5 list is empty");
    const Text text = std::make_shared<const std::string>(std::move(list));
    const size_t lines = CountLines(*text);
    std::vector<Entry> entries;
    entries.reserve(lines);
    Places places(entries, lines);
    ForEachLine(*text, [&](std::string_view line) {
        const std::optional<Fields> fields = FieldsOf(line);
        if (!fields) return;
        const bool scriptMarked = Contains(line, kScriptMark);
        Entry entry = ReadEntry(line, *fields, scriptMarked, text);
        if (scriptMarked && !FitsProcess(entry.name)) return;
        uint32_t& place = places[entry.name];
        if (place == Places::kNone) place = static_cast<uint32_t>(entries.size());
        (place == entries.size() ? entries.emplace_back() : entries[place]) = std::move(entry);
    });
    RequireNoFolderNamed(entries, places);
    return entries;
}

LinesByName Index(std::string list) {
    LinesByName index;
    index.text = std::make_shared<const std::string>(std::move(list));
    index.reserve(CountLines(*index.text));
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
