#pragma once

#include "engine/scene/scene_object.h"

namespace UI::UIManager {

/// Wires the view's own components to its buttons and children by name, and gives it an instance of its
/// script class unless it has a script already. An error is logged, and what was bound so far stays.
void AddLuaClass(const std::string& name, Handle<SceneObject> view);

}  // namespace UI::UIManager
