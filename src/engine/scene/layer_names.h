#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/codecs.h"

/// The names of the 32 layers, which the setting "layers" lists by number. Layer 0 is "Default".
namespace LayerNames {

/// -1 for a name that no layer has.
int Number(std::string_view name);

}  // namespace LayerNames

/// A set of layers. A layer outside 0 to 31 is in no set.
struct LayerMask {
    LayerMask(int bits = 0) : bits(bits) {}

    static LayerMask All() { return -1; }
    template <class... Layers>
    static LayerMask Of(Layers... layers) {
        return (Bit(layers) | ...);
    }

    bool Has(int layer) const { return (bits & Bit(layer)) != 0; }
    bool operator==(const LayerMask&) const = default;

    int bits;

private:
    static int Bit(int layer) { return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0; }
};

/// A layer in a file: its name or its number.
int ReadLayer(const Source& source);

/// A list of layers, or the bits as one number.
template <>
struct Codec<LayerMask> {
    static void Load(LayerMask& mask, const Source& source);
};
