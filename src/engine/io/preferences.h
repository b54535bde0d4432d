#pragma once

#include <string>
#include <string_view>

/// Small values that outlast the process, in "preferences.json" of the writable folder. They are
/// saved on request, at a pause and at quit. A value of another type than was asked for counts as absent.
namespace Preferences {

int GetInt(std::string_view key, int fallback = 0);
float GetFloat(std::string_view key, float fallback = 0);
std::string GetText(std::string_view key, std::string_view fallback = {});
bool Has(std::string_view key);

void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetText(std::string_view key, std::string_view value);
void Delete(std::string_view key);

/// Replaces the file in one step, if anything has changed. Throws when it cannot be written.
void Save();

}  // namespace Preferences
