#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/ref.h"

/// A dictionary that keeps the order of insertion, usable as a plain field or, through `MapRef`,
/// shared with the scripts. Look-up takes constant time, removal linear time.
template <class Key, class Value>
class Map final : public Counted {
public:
    using Entry = std::pair<Key, Value>;

    int Count() const { return static_cast<int>(entries_.size()); }
    bool Contains(const Key& key) const { return positions_.contains(key); }

    /// Null when the key is absent. Adding or removing an entry invalidates the pointer.
    Value* Find(const Key& key) {
        const auto found = positions_.find(key);
        return found == positions_.end() ? nullptr : &entries_[found->second].second;
    }

    /// Throws when the key is absent.
    Value& At(const Key& key) {
        if (Value* value = Find(key)) return *value;
        if constexpr (std::is_arithmetic_v<Key> || std::is_same_v<Key, std::string>) {
            throw Error("the key {} is not in the map", key);
        }
        throw Error("the key is not in the map");
    }

    /// Adds the key with a default value when it is absent.
    Value& operator[](const Key& key) {
        const auto [position, added] = positions_.try_emplace(key, entries_.size());
        if (added) entries_.emplace_back(key, Value());
        return entries_[position->second].second;
    }

    bool Remove(const Key& key) {
        const auto found = positions_.find(key);
        if (found == positions_.end()) return false;
        const size_t position = found->second;
        positions_.erase(found);
        entries_.erase(entries_.begin() + position);
        for (size_t i = position; i < entries_.size(); ++i) positions_[entries_[i].first] = i;
        return true;
    }

    void Clear() {
        positions_.clear();
        entries_.clear();
    }

    /// Walk a copy when the walk can reach a script.
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    std::unordered_map<Key, size_t> positions_;
};

template <class Key, class Value>
using MapRef = Ref<Map<Key, Value>>;

template <class Key, class Value>
MapRef<Key, Value> MakeMap() {
    return MakeRef<Map<Key, Value>>();
}
