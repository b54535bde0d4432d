/*
 * Translates between the names of sorting layers and ids counted from "Default", by way of a list
 * read from the settings.
 */
#include "engine/render/sorting.h"

#include "engine/scene/application.h"

namespace {

struct LayerList {
    LayerList() {
        if (const Json* listed = Settings::Find("sortingLayers")) {
            for (const Json& name : listed->AsArray()) names.Add(name.AsText());
        }
        // This makes sure that `origin` is a real place, even without the setting. For Back,
        // Default, Front it is 1, so Back has the id -1 and Front 1.
        if (!names.Contains("Default")) names.Insert(0, "Default");
        origin = names.IndexOf("Default");
    }

    List<std::string> names;
    int origin = 0;
};

}  // namespace

SortingLayer SortingLayer::Named(std::string_view name) {
    const LayerList& layers = Service<LayerList>();
    const int index = layers.names.IndexOf(std::string(name));
    return index < 0 ? 0 : index - layers.origin;
}

std::string SortingLayer::name() const {
    const LayerList& layers = Service<LayerList>();
    // The sum is made in 64 bits because an id can be any int and might overflow.
    const int64_t index = int64_t{id} + layers.origin;
    return index >= 0 && index < layers.names.Count() ? layers.names.items[index] : "";
}

void Codec<SortingLayer>::Load(SortingLayer& layer, const Source& source) {
    layer = SortingLayer::Named(source.Text());
    // `Named` answers an unknown name with "Default", so only the way back to a name reveals it.
    if (layer.name() != source.Text()) throw Error("there is no sorting layer \"{}\"", source.Text());
}
