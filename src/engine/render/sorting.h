#pragma once

#include "engine/base/codecs.h"

/// One of the layers that the setting "sortingLayers" lists, back to front. Its id is its distance in
/// that list from "Default", so ids sort as layers do.
struct SortingLayer {
    SortingLayer(int id = 0) : id(id) {}

    /// A name that is not listed means "Default".
    static SortingLayer Named(std::string_view name);
    std::string name() const;

    auto operator<=>(const SortingLayer&) const = default;

    int id;
};

/// A layer's name.
template <>
struct Codec<SortingLayer> {
    static void Load(SortingLayer& layer, const Source& source);
};
