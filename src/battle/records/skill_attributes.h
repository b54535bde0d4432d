#pragma once

#include <algorithm>
#include <vector>

#include "engine/behavior/task.h"

// Labels for the fields of tasks that hold skill ids. They have no effect on the game.

struct SkillAttribute : FieldDrawerAttribute {
    explicit SkillAttribute(int skill) : skill(skill) {}

    int skill;
};

struct SkillListAttribute : FieldDrawerAttribute {
    /// How many rows an editor shows, for all such fields.
    class Drawer {
    public:
        int& ListCount() { return listCout; }
        /// Adds to the count, which stops at 0.
        void SetListCount(int cout) { listCout = std::max(listCout + cout, 0); }
        void setZero() { listCout = 0; }

    private:
        int listCout = 1;
    };

    SkillListAttribute() = default;
    explicit SkillListAttribute(int /*count*/) {}

    static Drawer& drawer() { return Service<Drawer>(); }
    void InitSkillList(std::vector<int> list) { skillList = std::move(list); }

    std::vector<int> skillList;
};
