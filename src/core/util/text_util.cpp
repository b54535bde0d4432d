/*
 * Converts text between UTF-8, bytes, base64 and colours, and splits or measures it in UTF-16
 * units.
 */
#include "core/util/text_util.h"

#include <cstring>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/io/crypto.h"

bool Util::CheckNickNameLimie(std::string_view name) { return Utf16Length(name) < 15; }

std::vector<std::optional<std::string>> Util::GetStringToCharArr(std::string_view content) {
    std::vector<std::optional<std::string>> units;
    // "a😀" gives four elements: "a", "😀", the empty text and the empty slot.
    for (const char32_t character : DecodeUtf8(content)) {
        units.emplace_back(EncodeUtf8({&character, 1}));
        // Characters above 0xFFFF take two units in UTF-16, so the filler keeps indices in step
        // with unit positions.
        if (character > 0xFFFF) units.emplace_back("");
    }
    units.emplace_back();
    return units;
}

Ref<Bytes> Util::Utf8ToByte(std::string_view utf8) { return MakeRef<Bytes>(AsBytes(utf8)); }

std::string Util::ByteToUtf8(ByteView bytes) { return EncodeUtf8(DecodeUtf8(AsText(bytes))); }

void Util::ArrayCopy(ByteView srcdatas, int64_t srcLen, Bytes& dstdatas, int64_t dstLen, int64_t len) {
    CheckRange(srcLen, len, srcdatas.size());
    const std::span<uint8_t> target = dstdatas.Range(dstLen, len);
    // An empty range may have a null pointer, which memmove must not be given even for a length of
    // 0.
    if (len > 0) std::memmove(target.data(), srcdatas.data() + srcLen, target.size());
}

std::string Util::EncodeBase64(std::string_view code) { return ToBase64(AsBytes(code)); }

std::string Util::DecodeBase64(std::string_view code) {
    // The decoded bytes may be no valid UTF-8, so they go through the same repair as other bytes.
    if (const std::optional<std::string> bytes = FromBase64(code)) return ByteToUtf8(AsBytes(*bytes));
    Log::Error("base64解码错误");
    return std::string(code);
}

Color Util::GetColor(std::string_view colorString) { return Color::Parse(colorString).value_or(kWhite); }
