/*
 * Searches, splits and parses text, and converts between UTF-8 bytes and code points. Decoding
 * rests on TakeCharacter, which shortens the view it is given, so callers loop until the view is
 * empty; encoding rests on AppendCharacter. Both put the replacement character in place of what is
 * not a valid code point.
 */
#include "engine/base/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

template <class Number>
std::optional<Number> ParseWhole(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12a" fails on `end`; a number out
    // of range fails on `error`.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The surrogates 0xD800 to 0xDFFF are halves of UTF-16 pairs, not characters.
bool IsCharacter(char32_t code) { return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF); }

}  // namespace

std::string ToLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    }
    return lower;
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(kBlanks);
    return first == text.npos ? std::string_view() : text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // An empty `from` would match at 0 for ever. Replaced text is not searched again: "aaa" with
    // "aa" to "b" gives "ba".
    for (size_t at; !from.empty() && (at = text.find(from)) != text.npos; text.remove_prefix(at + from.size())) {
        result.append(text.substr(0, at)).append(to);
    }
    return result.append(text);
}

std::string Listed(const std::vector<std::string>& texts, size_t few) {
    if (texts.empty()) return "none";
    std::string list;
    for (size_t i = 0; i < std::min(few, texts.size()); ++i) list.append(i == 0 ? "" : ", ").append(texts[i]);
    if (texts.size() > few) list.append(" and ").append(std::to_string(texts.size() - few)).append(" more");
    return list;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (size_t at; (at = text.find(separator)) != text.npos; text.remove_prefix(at + 1)) {
        pieces.push_back(text.substr(0, at));
    }
    // The rest after the last separator, even if empty: "a," gives "a" and "".
    pieces.push_back(text);
    return pieces;
}

std::optional<int64_t> ParseInteger(std::string_view text) { return ParseWhole<int64_t>(text); }

std::optional<double> ParseNumber(std::string_view text) {
    const std::optional<double> number = ParseWhole<double>(text);
    // from_chars also accepts "inf" and "nan".
    return number && std::isfinite(*number) ? number : std::nullopt;
}

char32_t TakeCharacter(std::string_view& text) {
    const auto lead = static_cast<uint8_t>(text.front());
    // Only the lead byte is gone when a check below fails, so the next call resumes at the byte
    // right after it.
    text.remove_prefix(1);
    if (lead < 0x80) return lead;

    const size_t trailing = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    if (lead < 0xC0 || lead > 0xF4 || text.size() < trailing) return kReplacementCharacter;
    // Keeps the payload bits of the lead. E2 82 AC has two trailing bytes: 0x2, then 0x82, then
    // 0x20AC.
    char32_t code = lead & (0x3F >> trailing);
    for (const char byte : text.substr(0, trailing)) {
        if ((byte & 0xC0) != 0x80) return kReplacementCharacter;
        code = code << 6 | (byte & 0x3F);
    }
    constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
    // Refuses a longer form than needed: C0 80 decodes to 0, which is below 0x80.
    if (code < kShortest[trailing] || !IsCharacter(code)) return kReplacementCharacter;
    text.remove_prefix(trailing);
    return code;
}

void AppendCharacter(std::string& text, char32_t character) {
    if (!IsCharacter(character)) character = kReplacementCharacter;
    const int trailing = character >= 0x10000 ? 3 : character >= 0x800 ? 2 : character >= 0x80 ? 1 : 0;
    constexpr char32_t kLead[] = {0, 0xC0, 0xE0, 0xF0};
    text += static_cast<char>(kLead[trailing] | character >> 6 * trailing);
    for (int i = trailing - 1; i >= 0; --i) text += static_cast<char>(0x80 | (character >> 6 * i & 0x3F));
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string characters;
    while (!text.empty()) characters += TakeCharacter(text);
    return characters;
}

std::string EncodeUtf8(std::u32string_view characters) {
    std::string text;
    for (const char32_t character : characters) AppendCharacter(text, character);
    return text;
}

// A broken byte counts as one unit, since the replacement character lies below 0x10000.
int Utf16Length(std::string_view text) {
    int units = 0;
    while (!text.empty()) units += TakeCharacter(text) > 0xFFFF ? 2 : 1;
    return units;
}
