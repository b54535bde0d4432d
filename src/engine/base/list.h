#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/ref.h"

/// Throws unless 0 <= index < count.
inline size_t CheckedIndex(int64_t index, size_t count) {
    if (index < 0 || static_cast<size_t>(index) >= count) {
        throw Error("index {} is out of range for {} items", index, count);
    }
    return static_cast<size_t>(index);
}

/// A list that is shared with the scripts. Indices are checked. A range-for keeps the list alive,
/// yields copies and looks at the length anew at each step, so the list may change under it.
template <class T>
class List final : public Counted {
public:
    class Iterator {
    public:
        explicit Iterator(List* list) : list_(list) {}
        T operator*() const { return list_->items[index_]; }
        void operator++() { ++index_; }
        bool operator==(std::default_sentinel_t) const { return index_ >= list_->items.size(); }

    private:
        Ref<List> list_;
        size_t index_ = 0;
    };

    List() = default;
    explicit List(std::vector<T> items) : items(std::move(items)) {}

    int Count() const { return static_cast<int>(items.size()); }
    bool Empty() const { return items.empty(); }
    decltype(auto) At(int index) { return items[CheckedIndex(index, items.size())]; }

    void Add(T item) { items.push_back(std::move(item)); }
    void Insert(int index, T item) {
        items.insert(items.begin() + CheckedIndex(index, items.size() + 1), std::move(item));
    }
    void RemoveAt(int index) { items.erase(items.begin() + CheckedIndex(index, items.size())); }
    void Clear() { items.clear(); }

    /// The first position of `item`, or -1.
    int IndexOf(const T& item) const {
        const auto found = std::find(items.begin(), items.end(), item);
        return found == items.end() ? -1 : static_cast<int>(found - items.begin());
    }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }

    /// Takes out the first occurrence; false when there is none.
    bool Remove(const T& item) {
        const int index = IndexOf(item);
        if (index >= 0) RemoveAt(index);
        return index >= 0;
    }

    Iterator begin() { return Iterator(this); }
    std::default_sentinel_t end() const { return {}; }

    /// For algorithms that call nothing that could change the list.
    std::vector<T> items;
};

template <class T>
using ListRef = Ref<List<T>>;

template <class T>
ListRef<T> MakeList(std::vector<T> items = {}) {
    return MakeRef<List<T>>(std::move(items));
}
