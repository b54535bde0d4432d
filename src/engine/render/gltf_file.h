#pragma once

#include <tiny_gltf.h>

#include "engine/assets/formats.h"
#include "engine/base/list.h"
#include "engine/base/math.h"

// Private to the model decoder. The parser checks hardly any index or range, so all access goes through here.

template <class T>
const T& At(const std::vector<T>& items, int64_t index) {
    return items[CheckedIndex(index, items.size())];
}

/// A parsed .gltf or .glb file. Its pictures are left encoded.
class GltfFile {
public:
    explicit GltfFile(const AssetFile& file);

    ByteView Picture(int image) const;

    /// An accessor's elements, which must have as many parts as `T` has floats.
    template <class T>
    std::vector<T> Read(int accessor) const {
        // NOLINTNEXTLINE(bugprone-sizeof-expression): `T` may be a single float.
        constexpr size_t kParts = sizeof(T) / sizeof(float);
        const std::vector<float> floats = Floats(accessor, kParts);
        std::vector<T> values(floats.size() / kParts);
        if (!values.empty()) std::memcpy(static_cast<void*>(values.data()), floats.data(), values.size() * sizeof(T));
        return values;
    }

    tinygltf::Model model;

private:
    ByteView View(int bufferView) const;
    std::vector<float> Floats(int accessor, size_t parts) const;
};
