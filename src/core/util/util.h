#pragma once

#include <string>
#include <vector>

#include "engine/base/callback.h"

/// The toolbox that is offered to the scripts. Each floor declares its own members of it, by subject;
/// here are its variables, the preferences and the facts of the device.
namespace Util {

/// `Service<Util::Variables>()`.
struct Variables {
    bool NeedBundleResUpdate = false;
    Action openEndless;
    /// Whether new pooled copies have their lights on.
    bool openSceneLight = false;
    int SkillSelectCnt = 1;
};

// Each of the three saves the store at once. Deleting does not.
void SavePref(std::string_view key, std::string_view value);
void SavePrefInt(std::string_view key, int value);
void SavePrefFloat(std::string_view key, float value);
std::string LoadPref(std::string_view key);
int LoadPrefInt(std::string_view key, int normal);
float LoadPrefFloat(std::string_view key, float normal);
void DelPref(std::string_view key);

bool IsLittleEndian();
bool SystemIs64();
bool NetWorkIsOk();
bool IsWIFI();
inline void CheckNetWork() {}
inline void CheckNetWorkThread() {}
/// The preference "language"; without one, "sch" on a Chinese system and "en" on any other.
std::string GetLanguage();

/// The real roots of a x^2 + b x + c = 0. False, with `solution` untouched, when there are none.
bool Solution2Equation(double a, double b, double c, std::vector<double>& solution);

}  // namespace Util
