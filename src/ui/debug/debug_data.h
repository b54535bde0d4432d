/*
 * Describes two lists of skill ids, for the player and for enemies, as an asset named "debugData"
 * whose field names match the members.
 */
#pragma once

#include "script/script_object_base.h"

/// Skill ids to try out while debugging.
class DebugData final : public ScriptObjectBase<DebugData> {
public:
    static constexpr std::string_view kAssetName = "debugData";
    static void Describe(Description<DebugData>& d) {
        d.Field("PlayerSkills", &DebugData::PlayerSkills).Field("EnemySkills", &DebugData::EnemySkills);
    }

    std::vector<int> PlayerSkills;
    std::vector<int> EnemySkills;
};
