#pragma once

#include <vector>

#include "battle/roles/role_control_base.h"

/// An open area attack: it hits the roles of the other side that stand in the skill's rectangle or
/// sector, each at most once a second.
class ShapeAttack {
public:
    /// The times of earlier hits stay.
    void SetOwner(Role attacker, SkillRef shape);
    void Update();

    bool isInShape(Vec3 pos) const;
    /// Both measure from the owner's place along the way that it aims (`GetForward`), as its warning lies;
    /// the rectangle also grows with the owner's scale.
    bool isInRect(Vec3 pos) const;
    bool isInSector(Vec3 pos) const;
    /// Records a hit now, unless the last was at most a second ago.
    bool InjectHitRole(Role role);

private:
    struct Hit {
        Role role;
        double time = 0;
    };

    Role owner;
    SkillRef skill;
    std::vector<Hit> hits;
};
