#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The md5 list: a line "name:check value:size:" for each bundle, with "lua:" behind it for a script bundle.
namespace Md5List {

/// A list of more bytes than this is refused before it is held whole. A line is some 90 bytes, so this is room for
/// some 370,000 bundles.
constexpr int64_t kLongest = 32 << 20;

/// A list's text, which what is read from it shares, so that a long list is held once rather than line by line. The
/// readers take the text that they are given, so give them one that is not needed elsewhere.
using Text = std::shared_ptr<const std::string>;

struct Entry {
    /// In `text`, as are `checkValue` and `line`.
    std::string_view name;
    std::string_view checkValue;
    int size = 0;
    /// A bundle has changed when any character of its line has.
    std::string_view line;
    Text text;
};

/// Whole lines by their names, in `text`: a flat table, since a node for each line would cost more than the rest of
/// a comparison, and long lists are common.
class LinesByName {
public:
    /// The line of that name; of two lines with one name the later counts.
    std::optional<std::string_view> Find(std::string_view name) const;

    Text text;

    /// Of the open-addressed table: a place in `lines_`, with bits of the hash of its name, so that a search passes
    /// over most other names without reading them.
    struct Slot {
        static constexpr uint32_t kNone = UINT32_MAX;
        uint32_t place = kNone;
        uint32_t tag = 0;
    };

private:
    friend LinesByName Index(std::string text);

    /// One for each name, in the order of its first line.
    std::vector<std::string_view> lines_;
    std::vector<Slot> slots_;
};

/// The script bundles of every build, in the order of their registration.
constexpr std::string_view kDefaultScriptBundles[] = {"platform/lua32", "platform/lua64", "platform/gamelua32",
                                                      "platform/gamelua64"};

/// The bundles that this process needs, in order; of two lines with one name the later counts. Throws for a list
/// that cannot be trusted: one that is empty, or has an unsafe name, a size that is no decimal number, or a
/// bundle of scripts or code patches without a check value, or a name that is another's folder or lies in the folder
/// "md5" of the list itself.
std::vector<Entry> Parse(Text text);
inline std::vector<Entry> Parse(std::string text) {
    return Parse(std::make_shared<const std::string>(std::move(text)));
}
/// For a list that is only compared with. It refuses nothing.
LinesByName Index(std::string text);
/// Whether the bundle needs fetching against that list: it has no line of that name, or another line.
bool Changed(const LinesByName& local, const Entry& entry);
/// The lines that are not empty. They point into `text`.
std::vector<std::string_view> Lines(std::string_view text);

/// Whether a script bundle of that name is for a process of this width.
bool FitsProcess(std::string_view name);
/// Throws unless the name is that of a file inside whatever folder it is put behind.
void RequireSafeName(std::string_view name);

}  // namespace Md5List
