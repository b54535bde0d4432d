#pragma once

#include "engine/render/formats.h"

/// A small skinned glTF model: a red strip that stands from y = 0 to 2 with its face toward z, 0.4 wide.
/// In the second of its clip "bend" the top swings about the elbow at y = 1, to x = 1 in our space.
struct ArmModel {
    ArmModel();

    /// As "models/arm.gltf", with "arm.bin" beside it.
    FileContent Decode() const;
    /// The same from one binary file, with that many bytes missing from its end.
    FileContent DecodeBinary(size_t missing = 0) const;

    std::string json;
    std::string buffer;
};
