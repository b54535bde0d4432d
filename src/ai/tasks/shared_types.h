#pragma once

#include <vector>

#include "engine/behavior/shared.h"

// Kinds of variable that trees may carry, though no task reads them.

struct skillClass {
    static void Describe(Description<skillClass>& d) {
        d.Field("skillList", &skillClass::skillList).Field("f", &skillClass::f);
    }

    std::vector<int> skillList;
    float f = 0;
};

class ShareSkillList final : public SharedValue<skillClass> {};
class SharedIntArr final : public SharedValue<std::vector<int>> {};
