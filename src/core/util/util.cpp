#include "core/util/util.h"

#include <bit>
#include <cmath>

#include "engine/base/error.h"
#include "engine/base/logging_failure.h"
#include "engine/device/device.h"
#include "engine/io/preferences.h"

namespace {

/// A full or read-only disk must not stop the script that saves: the values stay in memory, and the
/// next save that succeeds writes them all.
void SaveStore() { LoggingFailure("the preferences are kept in memory, unsaved: ", Preferences::Save); }

}  // namespace

void Util::SavePref(std::string_view key, std::string_view value) {
    Preferences::SetText(key, value);
    SaveStore();
}

void Util::SavePrefInt(std::string_view key, int value) {
    Preferences::SetInt(key, value);
    SaveStore();
}

void Util::SavePrefFloat(std::string_view key, float value) {
    Preferences::SetFloat(key, value);
    SaveStore();
}

std::string Util::LoadPref(std::string_view key) { return Preferences::GetText(key); }

int Util::LoadPrefInt(std::string_view key, int normal) { return Preferences::GetInt(key, normal); }

float Util::LoadPrefFloat(std::string_view key, float normal) { return Preferences::GetFloat(key, normal); }

void Util::DelPref(std::string_view key) { Preferences::Delete(key); }

bool Util::IsLittleEndian() { return std::endian::native == std::endian::little; }

bool Util::SystemIs64() { return sizeof(void*) > 4; }

bool Util::NetWorkIsOk() { return Device::NetworkReachability() != Device::Reachability::None; }

bool Util::IsWIFI() { return Device::NetworkReachability() == Device::Reachability::LocalArea; }

std::string Util::GetLanguage() {
    const std::string chosen = LoadPref("language");
    return !chosen.empty() ? chosen : Device::SystemLanguage() == "zh" ? "sch" : "en";
}

bool Util::Solution2Equation(double a, double b, double c, std::vector<double>& solution) {
    const double d = b * b - 4 * a * c;
    if (!(d >= 0) || (a == 0 && b == 0)) return false;
    if (solution.size() < 2) throw Error("the solution needs room for two numbers");

    const double r = std::sqrt(d);
    // The second form does without dividing by a small a, but is 0 / 0 for one root when c is 0.
    const auto secondForm = [&](double sum, double otherSum) {
        return sum == 0 && a != 0 ? otherSum / (2 * a) : 2 * c / sum;
    };
    solution[0] = a > 1e-10 ? (-b + r) / (2 * a) : secondForm(-b + r, -b - r);
    solution[1] = a > 1e-10 ? (-b - r) / (2 * a) : secondForm(-b - r, -b + r);
    // A line through the origin has that one root.
    if (a == 0 && c == 0) solution[0] = solution[1] = 0;
    return true;
}
