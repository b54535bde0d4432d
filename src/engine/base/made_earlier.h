#pragma once

#include "engine/base/handle.h"

/// Orders handles as their objects were made, whether or not those still exist.
struct MadeEarlier {
    template <class T>
    bool operator()(Handle<T> a, Handle<T> b) const {
        return a.id().generation < b.id().generation;
    }
};
