/*
 * Finds the light preset for a scene and time of day, or adds a default one to the list. Later
 * calls with the same pair then get that same record, along with any change made to it.
 */
#include "battle/stage/scene_data.h"

#include "battle/stage/stored_lists.h"

namespace {

/// A colour and an intensity.
std::pair<Color, float> DefaultLight(TimeEnum time) {
    switch (time) {
        case TimeEnum::dust: return {{1, 0.93f, 0.8f}, 0.9f};
        case TimeEnum::night: return {{0.8f, 0.8f, 1}, 10};
        case TimeEnum::blood: return {{0.8f, 0.08f, 0.08f}, 1};
        // Noon ends up here, as does any value outside the enum.
        default: return {kWhite, 1};
    }
}

}  // namespace

void SceneItem::Describe(Description<SceneItem>& d) {
    d.Field("id", &SceneItem::id)
        .Field("time", &SceneItem::time)
        .Field("lightColor", &SceneItem::lightColor)
        .Field("lightForword", &SceneItem::lightForword)
        .Field("lightIntensity", &SceneItem::lightIntensity);
}

Ref<SceneItem> SceneData::Get(int id, TimeEnum timeEnum) {
    for (const Ref<SceneItem>& item : ItemsOf(datas)) {
        // Both must match, since a scene has one record for each time of day. Empty entries are
        // passed over.
        if (item && item->id == id && item->time == timeEnum) return item;
    }
    auto item = MakeRef<SceneItem>();
    item->id = id;
    item->time = timeEnum;
    item->lightForword = {0.4f, -1, -0.4f};
    std::tie(item->lightColor, item->lightIntensity) = DefaultLight(timeEnum);
    datas->Add(item);
    return item;
}
