#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/bytes.h"
#include "engine/base/color.h"

// Lengths count UTF-16 units.
namespace Util {

inline bool StartsWithFast(std::string_view a, std::string_view b) { return a.starts_with(b); }
inline bool EndsWithFast(std::string_view a, std::string_view b) { return a.ends_with(b); }
/// True for a name of fewer than 15 units.
bool CheckNickNameLimie(std::string_view name);
/// One element for each unit, and an empty slot behind them. A character of two units stands whole
/// in the first of its elements and leaves the second as the empty text.
std::vector<std::optional<std::string>> GetStringToCharArr(std::string_view content);

Ref<Bytes> Utf8ToByte(std::string_view utf8);
/// Broken bytes become the replacement character.
std::string ByteToUtf8(ByteView bytes);
/// `srcLen` and `dstLen` are where the copy starts, not lengths. The ranges may overlap.
void ArrayCopy(ByteView srcdatas, int64_t srcLen, Bytes& dstdatas, int64_t dstLen, int64_t len);

std::string EncodeBase64(std::string_view code);
/// A text that is no base64 is logged and given back.
std::string DecodeBase64(std::string_view code);

/// White for a text that names no colour.
Color GetColor(std::string_view colorString);

}  // namespace Util
