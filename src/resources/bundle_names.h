#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/asset.h"

class Kind;

namespace Res {

/// The kind of an asset, which decides its bundle's extension and its built-in folder.
enum class BundleNameVariant : uint8_t {
    template_,
    audio,
    shader,
    scene,
    scriptObject,
    image,
    text,
    material,
    other,
    animator,
    ttf,
};

/// Asking for this asks for a scene.
class SceneAb final : public Asset {};

constexpr std::string_view kManifestBundle = "main";
constexpr std::string_view kShaderBundle = "allshader";

/// The member's name, which is also the built-in folder.
std::string_view NameOf(BundleNameVariant variant);
/// For a class that is no data asset.
BundleNameVariant VariantOfClass(std::string_view className);

/// An asset name counts up to its first full stop.
inline std::string_view CutName(std::string_view name) { return name.substr(0, name.find('.')); }
/// The bundle for an asset's name, or for the name that the bundle index gives it: "view_main.pre".
std::string BundleNameFor(std::string_view name, BundleNameVariant variant);

}  // namespace Res
