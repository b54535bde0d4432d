#pragma once

#include "engine/scene/scene_object.h"

/// Where the one `T` of a static service is recorded.
template <class T>
Handle<T>& DriverSlot() {
    struct Slot {
        Handle<T> driver;
    };
    return Service<Slot>().driver;
}

/// The one `T`. When there is none it is made, on an object of its name that is kept across scene loads.
template <class T>
Handle<T> Driver() {
    if (!DriverSlot<T>()) DriverSlot<T>() = SceneObject::NewPersistent(KindOf<T>().name)->template Add<T>();
    return DriverSlot<T>();
}
