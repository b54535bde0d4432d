#pragma once

#include <utility>
#include <vector>

#include "engine/scene/scene_object.h"

/// Copies a tree of scene objects. The copy sleeps until `Wake`.
class TreeCopier {
public:
    static SceneObject& Copy(const SceneObject& original, Transform* parent, bool asTemplate);
    static Handle<SceneObject> Wake(SceneObject& copy);

private:
    explicit TreeCopier(bool asTemplate) : asTemplate_(asTemplate) {}

    SceneObject& CopyShape(const SceneObject& original, Transform* parent);

    bool asTemplate_;
    CopyMap copies_;
    std::vector<std::pair<Component*, const Component*>> components_;
};
