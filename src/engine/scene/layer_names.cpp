/*
 * Turns layer names and numbers from files into layer numbers and mask bits.
 */
#include "engine/scene/layer_names.h"

#include "engine/scene/application.h"

int LayerNames::Number(std::string_view name) {
    const Json* names = Settings::Find("layers");
    // Entries past the 32nd are ignored, and of two equal names the lower number wins.
    for (size_t i = 0; names && !name.empty() && i < names->AsArray().size() && i < 32; ++i) {
        const Json& entry = names->AsArray()[i];
        if (entry.IsText() && entry.AsText() == name) return static_cast<int>(i);
    }
    // "Default" works even when the setting does not list it.
    return name == "Default" ? 0 : -1;
}

int ReadLayer(const Source& source) {
    const int layer = source.json().IsText() ? LayerNames::Number(source.Text()) : Read<int>(source);
    if (layer < 0 || layer > 31) source.Fail(fmt::format("there is no layer {}", source.json().Dump()));
    return layer;
}

void Codec<LayerMask>::Load(LayerMask& mask, const Source& source) {
    if (!source.json().IsArray()) return Read(source, mask.bits);
    mask = 0;
    // Layers 0 and 3 give the bits 1 | 8 = 9.
    source.ForEachItem([&](const Source& layer) { mask.bits |= LayerMask::Of(ReadLayer(layer)).bits; });
}
