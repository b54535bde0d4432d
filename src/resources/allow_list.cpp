#include "resources/allow_list.h"

#include <fmt/core.h>

#include "engine/io/crypto.h"

namespace {

/// Moves each printable ASCII character among the others, by a step that follows from the date and its place.
std::string Rotate(std::string_view text, std::string_view date, int direction) {
    constexpr int kPrintable = '~' - ' ' + 1;
    constexpr size_t kStepsPerHash = 32;
    std::string result(text);
    std::string steps;
    for (size_t i = 0; i < result.size(); ++i) {
        if (i % kStepsPerHash == 0) steps = *FromHex(HashOf(HashKind::Sha256, AsBytes(fmt::format("{}:{}", date, i))));
        const int step = static_cast<uint8_t>(steps[i % kStepsPerHash]) % kPrintable;
        char& c = result[i];
        if (c >= ' ' && c <= '~') c = static_cast<char>(' ' + (c - ' ' + kPrintable + direction * step) % kPrintable);
    }
    return result;
}

}  // namespace

std::string AllowList::Scramble(std::string_view text, std::string_view date) { return Rotate(text, date, 1); }

std::string AllowList::Unscramble(std::string_view text, std::string_view date) { return Rotate(text, date, -1); }
