#pragma once

#include "support/arena.h"
#include "ui/hud/float_damage.h"

/// An arena under the shipped battle view and text animations, in normal mode. The script global `Mode`
/// holds the name of the mode. `ObjectResData` also has "damage", "critical", "hurt" and "heal".
class Hud : public Arena {
public:
    explicit Hud(TestWorld& world);

    template <class T>
    Handle<T> Part(std::string_view path) const {
        return view->transform()->Find(path)->sceneObject()->Get<T>();
    }
    /// The children of that part, or of the view, which are switched on and have not been moved out of sight.
    std::vector<Handle<RectTransform>> InSight(std::string_view path) const;
    static Vec2 OnScreen(Handle<Transform> widget);
    static Vec2 OnScreen(Vec3 world);

    Handle<SceneObject> view;
    Ref<FloatDamage> numbers;
};
