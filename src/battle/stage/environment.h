#pragma once

#include "engine/scene/component.h"

namespace EnvirmentManager {

/// Switches the light on the object "MainLight", if there is one.
void SetActive(bool active);
inline void Clear() {}

}  // namespace EnvirmentManager

/// A mark that stage templates may carry.
class StageManager final : public Component {};
