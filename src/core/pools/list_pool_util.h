#pragma once

#include <vector>

#include "engine/base/list.h"
#include "engine/base/math.h"
#include "engine/base/service.h"

/// Empty lists to borrow, one stack for each element type.
template <class T>
class ListPoolUtil {
public:
    static ListRef<T> FromPool() {
        std::vector<ListRef<T>>& pool = Service<ListPoolUtil>()._list_pool;
        if (pool.empty()) return MakeList<T>();
        ListRef<T> list = std::move(pool.back());
        pool.pop_back();
        return list;
    }

    /// The caller hands a list back once and no longer uses it.
    static void ToPool(ListRef<T> list) {
        list->Clear();
        Service<ListPoolUtil>()._list_pool.push_back(std::move(list));
    }

    static void Clear() { Service<ListPoolUtil>()._list_pool.clear(); }

private:
    std::vector<ListRef<T>> _list_pool;
};

using Vec3ListPoolUtil = ListPoolUtil<Vec3>;
