#pragma once

#include "battle/records/battle_data.h"
#include "engine/tween/tween.h"

// What the source files of `BattleView` share.

/// A role without hit points to lose shows an empty bar.
inline float HealthShare(const DataStruct::BattleData& data) {
    return data.maxHp == 0 ? 0 : static_cast<float>(data.curHp) / static_cast<float>(data.maxHp);
}

/// Anyone may have killed a tween since it was stored.
inline bool IsRunning(const Ref<Tween>& tween) { return tween && tween->IsActive(); }

inline void KillAndForget(Ref<Tween>& tween) {
    if (const Ref<Tween> old = std::exchange(tween, nullptr)) old->Kill();
}
