#pragma once

#include <string>

#include "engine/base/ref.h"

/// A record that is loaded by name and shared by all who name it. Copying a template shares its assets.
class Asset : public Counted {
public:
    std::string name;
    /// Whoever still holds an unloaded asset may use it, but caches take it for missing and load it anew.
    bool unloaded = false;
};

/// Fixed game data, written as JSON.
class DataAsset : public Asset {};

/// A file's bytes as they stand.
class TextAsset final : public Asset {
public:
    std::string text;
};

template <class T>
bool IsLoaded(const Ref<T>& asset) {
    return asset && !asset->unloaded;
}
