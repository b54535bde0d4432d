#include "resources/bundle_names.h"

#include "engine/base/text.h"

namespace Res {

using enum BundleNameVariant;

std::string_view NameOf(BundleNameVariant variant) {
    constexpr std::string_view kNames[] = {"template", "audio",    "shader", "scene",    "scriptObject", "image",
                                           "text",     "material", "other",  "animator", "ttf"};
    return kNames[static_cast<size_t>(variant)];
}

BundleNameVariant VariantOfClass(std::string_view className) {
    constexpr std::pair<std::string_view, BundleNameVariant> kClasses[] = {
        {"SceneObject", template_}, {"AudioClip", audio},   {"TextAsset", text},
        {"Shader", shader},         {"Texture", image},     {"Sprite", image},
        {"SceneAb", scene},         {"Material", material}, {"AnimatorController", animator},
    };
    for (const auto& [name, variant] : kClasses) {
        if (name == className) return variant;
    }
    return other;
}

std::string BundleNameFor(std::string_view name, BundleNameVariant variant) {
    if (variant == shader) return std::string(kShaderBundle);
    std::string bundle = ReplaceAll(ToLower(name), "/", "_");
    if (Contains(bundle, ".") && !bundle.ends_with('.')) return bundle;
    return bundle.append(".").append(variant == template_ ? "pre" : NameOf(variant).substr(0, 3));
}

}  // namespace Res
