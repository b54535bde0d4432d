/*
 * Parsing runs in two passes: links are first rewritten as colour tags, then emoji tags are sought
 * in the rewritten text, so that both lists hold positions in the same output. The work is done on
 * UTF-32, where one element is one character, and goes back to UTF-8 at the end. Emoji names come
 * from a shared index that `LoadEmojiIndex` must have filled; before that a text parses normally
 * but yields no emojis.
 */
#include "ui/rich_text/markup.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "engine/base/text.h"
#include "resources/manager.h"

namespace {

using Characters = std::u32string_view;

struct Emojis {
    bool loaded = false;
    std::unordered_map<std::string, EmojiData> emojiIndex;
};

// The first field becomes the key exactly as it stands, so it must be the whole tag with its
// brackets, which is the form `FindEmojis` looks up. The numbers are trimmed first.
void AddEmoji(std::string_view line) {
    const std::vector<std::string_view> fields = Split(line, '\t');
    const auto number = [&](size_t field) {
        const std::optional<double> value = field < fields.size() ? ParseNumber(Trim(fields[field])) : std::nullopt;
        if (!value) throw Error("emoji: the line \"{}\" needs a name and three numbers, between tabs", line);
        return static_cast<float>(*value);
    };
    const EmojiData data{number(1), number(2), number(3)};
    if (!Service<Emojis>().emojiIndex.emplace(fields[0], data).second) {
        throw Error("emoji: {} is listed twice", fields[0]);
    }
}

/// `<a href=value>text</a>` or `<a=value>text</a>`
struct Link {
    // `begin` and `end` span the whole markup, `end` being one past `</a>`. The two views point
    // into the searched text and must not outlive it.
    size_t begin;
    size_t end;
    Characters value;
    Characters text;
};

// Each end is treated on its own, so a quote without a partner is removed too.
Characters Unquoted(Characters value) {
    if (value.starts_with(U'"') || value.starts_with(U'\'')) value.remove_prefix(1);
    if (value.ends_with(U'"') || value.ends_with(U'\'')) value.remove_suffix(1);
    return value;
}

// Gives the first complete link at or after `from`. In `<a href=x>hi</a>` the value is at 8, its
// end at 9 and the closing tag at 12, so `end` is 16.
std::optional<Link> FindLink(Characters text, size_t from) {
    constexpr Characters kOpen = U"<a";
    constexpr Characters kHref = U" href";
    constexpr Characters kClose = U"</a>";
    constexpr Characters kEndsValue = U"> \t\n\v\f\r\u00A0\u3000";
    for (size_t begin; (begin = text.find(kOpen, from)) != text.npos;) {
        from = begin + kOpen.size();
        if (text.substr(from).starts_with(kHref)) from += kHref.size();
        if (!text.substr(from).starts_with(U'=')) continue;

        const size_t value = from + 1;
        const size_t valueEnd = text.find_first_of(kEndsValue, value);
        if (valueEnd == text.npos) break;
        // A link that began within this value would fail at the same place, unless "<a href" begins just there.
        from = std::max(value, valueEnd - kOpen.size());
        if (valueEnd == value || text[valueEnd] != U'>') continue;

        const size_t close = text.find(kClose, valueEnd);
        // No later opening could find a closing tag either, so stopping here spares repeated scans
        // to the end.
        if (close == text.npos) break;
        return Link{begin, close + kClose.size(), Unquoted(text.substr(value, valueEnd - value)),
                    text.substr(valueEnd + 1, close - valueEnd - 1)};
    }
    return std::nullopt;
}

std::u32string ColourLinks(Characters text, std::vector<Markup::HrefInfo>& links) {
    std::u32string output;
    const auto append = [&](Characters piece) {
        std::ranges::remove_copy(piece, std::back_inserter(output), U'\r');
        return static_cast<int>(output.size());
    };
    size_t from = 0;
    while (const std::optional<Link> link = FindLink(text, from)) {
        append(text.substr(from, link->begin - from));
        // The braces evaluate from left to right, so the first `append` gives the start and the
        // second the end. For `ab<a=x>hi</a>` the colour tag takes 17 characters after "ab", which
        // gives 19 and 21.
        links.push_back({append(U"<color='#1A70DB'>"), append(link->text), EncodeUtf8(link->value)});
        append(U"</color>");
        from = link->end;
    }
    append(text.substr(from));
    return output;
}

bool IsLetterOrDigit(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::vector<Markup::EmojiInfo> FindEmojis(Characters text) {
    const auto& index = Service<Emojis>().emojiIndex;
    std::vector<Markup::EmojiInfo> found;
    int lineFeeds = 0;
    for (size_t begin = 0; begin < text.size(); ++begin) {
        lineFeeds += text[begin] == U'\n';
        if (text[begin] != U'[') continue;
        const auto close = std::find_if_not(text.begin() + begin + 1, text.end(), IsLetterOrDigit);
        // Rejects "[]" and an unfinished tag. In "[[a]" the first bracket fails at the second,
        // which the loop then tries itself.
        if (close == text.end() || *close != U']' || close[-1] == U'[') continue;
        const auto entry = index.find(EncodeUtf8({text.begin() + begin, close + 1}));
        if (entry != index.end()) found.push_back({static_cast<int>(begin), lineFeeds, entry->first, entry->second});
    }
    return found;
}

}  // namespace

bool LoadEmojiIndex() {
    if (Service<Emojis>().loaded) return true;
    const Ref<TextAsset> list = Res::Manager::Load<TextAsset>("emoji");
    if (!list) return false;
    // Set before the lines are read: another attempt after a bad line would find the earlier names
    // listed twice.
    Service<Emojis>().loaded = true;
    Guarded([&] {
        for (const std::string_view line : Split(list->text, '\n')) {
            if (!Trim(line).empty()) AddEmoji(line);
        }
    });
    return true;
}

Markup Markup::Parse(std::string_view text) {
    Markup markup;
    const std::u32string output = ColourLinks(DecodeUtf8(text), markup.m_HrefInfos);
    markup.m_EmojiInfos = FindEmojis(output);
    markup.m_OutputText = EncodeUtf8(output);
    return markup;
}
