#pragma once

#include "engine/base/handle.h"

/// Orders objects as they were made. A handle keeps its place when its object is gone.
struct MadeEarlier {
    template <class T>
    bool operator()(Handle<T> a, Handle<T> b) const {
        return a.id().generation < b.id().generation;
    }
    bool operator()(const Tracked* a, const Tracked* b) const { return a->instanceId() < b->instanceId(); }
};
