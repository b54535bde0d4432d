#pragma once

#include <string>

#include "engine/base/ref.h"

/// A record that is loaded by name and shared by all who name it. Copying a template shares its assets.
class Asset : public Counted {
public:
    std::string name;
};

/// A file's bytes as they stand.
class TextAsset final : public Asset {
public:
    std::string text;
};
