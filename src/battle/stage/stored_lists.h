#pragma once

#include "engine/base/list.h"

// For the lists of the stage records, which a file or a script may leave missing.

/// A missing list is replaced by an empty one.
template <class T>
std::vector<T>& ItemsOf(ListRef<T>& list) {
    if (!list) list = MakeList<T>();
    return list->items;
}

/// The first record whose `field` is `value`, or none.
template <class T>
Ref<T> FirstWith(ListRef<Ref<T>>& list, int T::*field, int value) {
    for (const Ref<T>& item : ItemsOf(list)) {
        if (item && (*item).*field == value) return item;
    }
    return nullptr;
}
