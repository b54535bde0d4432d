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
    return {name, fields.checkValue, static_cast<int>(size), line, text};
}

using Slot = LinesByName::Slot;
constexpr uint32_t kNone = Slot::kNone;

/// A table of places by name, open-addressed, since a node for each name would cost more than the rest of the
/// comparison, and long lists are common. It has room for `count` names.
std::vector<Slot> EmptySlots(size_t count) { return std::vector<Slot>(std::bit_ceil(std::max<size_t>(2 * count, 16))); }

/// The place of the name, or the `kNone` where it would go. `nameAt` gives the name at a place.
template <class Slots, class NameAt>
auto& SlotOf(Slots& slots, std::string_view name, NameAt nameAt) {
    const size_t hash = std::hash<std::string_view>()(name);
    const auto tag = static_cast<uint32_t>(hash >> 32);
    const size_t mask = slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        auto& slot = slots[i];
        if (slot.place == kNone) {
            // Whoever fills it fills it with this name.
            if constexpr (!std::is_const_v<Slots>) slot.tag = tag;
            return slot.place;
        }
        if (slot.tag == tag && nameAt(slot.place) == name) return slot.place;
    }
}

std::string_view NameOf(std::string_view line) { return line.substr(0, line.find(':')); }

/// One bundle's file cannot be the folder of another's.
void RequireNoFolderNamed(const std::vector<Entry>& entries, std::vector<Slot>& places) {
    const auto nameAt = [&](uint32_t place) { return entries[place].name; };
    for (const Entry& entry : entries) {
        const std::string_view name = entry.name;
        for (size_t slash = name.find('/'); slash != name.npos; slash = name.find('/', slash + 1)) {
            if (SlotOf(places, name.substr(0, slash), nameAt) != kNone) {
                throw Error("the bundle name \"{}\" names a folder", name.substr(0, slash));
            }
        }
    }
}

}  // namespace

std::vector<Entry> Parse(Text text) {
    if (!text || text->empty()) throw Error("the md5 list is empty");
    const size_t lines = CountLines(*text);
    std::vector<Entry> entries;
    entries.reserve(lines);
    std::vector<Slot> places = EmptySlots(lines);
    const auto nameAt = [&](uint32_t place) { return entries[place].name; };
    ForEachLine(*text, [&](std::string_view line) {
        const std::optional<Fields> fields = FieldsOf(line);
        if (!fields) return;
        const bool scriptMarked = Contains(line, kScriptMark);
        Entry entry = ReadEntry(line, *fields, scriptMarked, text);
        if (scriptMarked && !FitsProcess(entry.name)) return;
        uint32_t& place = SlotOf(places, entry.name, nameAt);
        if (place == kNone) place = static_cast<uint32_t>(entries.size());
        (place == entries.size() ? entries.emplace_back() : entries[place]) = std::move(entry);
    });
    RequireNoFolderNamed(entries, places);
    return entries;
}

LinesByName Index(std::string list) {
    LinesByName index;
    index.text = std::make_shared<const std::string>(std::move(list));
    const size_t lines = CountLines(*index.text);
    index.lines_.reserve(lines);
    index.slots_ = EmptySlots(lines);
    const auto nameAt = [&](uint32_t place) { return NameOf(index.lines_[place]); };
    ForEachLine(*index.text, [&](std::string_view line) {
        if (!FieldsOf(line)) return;
        uint32_t& place = SlotOf(index.slots_, NameOf(line), nameAt);
        if (place == kNone) {
            place = static_cast<uint32_t>(index.lines_.size());
            index.lines_.push_back(line);
        } else {
            index.lines_[place] = line;
        }
    });
    return index;
}

std::optional<std::string_view> LinesByName::Find(std::string_view name) const {
    if (slots_.empty()) return std::nullopt;
    const uint32_t place = SlotOf(slots_, name, [&](uint32_t at) { return NameOf(lines_[at]); });
    return place == kNone ? std::nullopt : std::optional(lines_[place]);
}

bool Changed(const LinesByName& local, const Entry& entry) { return local.Find(entry.name) != entry.line; }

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
