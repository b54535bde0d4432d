#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Text is UTF-8. Every function here accepts any bytes.

constexpr char32_t kReplacementCharacter = 0xFFFD;

/// Changes ASCII letters only.
std::string ToLower(std::string_view text);
/// Without the ASCII white space at both ends.
std::string_view Trim(std::string_view text);
inline bool Contains(std::string_view text, std::string_view part) { return text.find(part) != text.npos; }
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
/// For a message: the first `few` texts, separated by commas, and how many more there are; "none" for no text.
std::string Listed(const std::vector<std::string>& texts, size_t few = 8);
/// Keeps empty pieces, so there is always at least one. The pieces point into `text`.
std::vector<std::string_view> Split(std::string_view text, char separator);

/// A whole decimal number and nothing else.
std::optional<int64_t> ParseInteger(std::string_view text);
/// A finite decimal number and nothing else.
std::optional<double> ParseNumber(std::string_view text);

/// Takes the first character off a text that is not empty. A broken byte gives the replacement character.
char32_t TakeCharacter(std::string_view& text);
void AppendCharacter(std::string& text, char32_t character);
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view characters);
/// The length in UTF-16 units, in which a character outside the basic plane counts twice.
int Utf16Length(std::string_view text);
