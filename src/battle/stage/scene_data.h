#pragma once

#include "script/script_object_base.h"

enum class TimeEnum { noon, dust, night, blood };
constexpr auto EnumNames(TimeEnum) { return NumberedNames("noon", "dust", "night", "blood"); }

/// The light of one scene at one time of day.
struct SceneItem final : Counted {
    static void Describe(Description<SceneItem>& d);

    int id = 0;
    TimeEnum time = TimeEnum::noon;
    Color lightColor = kTransparent;
    Vec3 lightForword;
    float lightIntensity = 0;
};

class SceneData final : public ScriptObjectBase<SceneData> {
public:
    static constexpr std::string_view kAssetName = "mapObj/sceneData";
    static void Describe(Description<SceneData>& d) { d.Field("datas", &SceneData::datas); }

    /// A preset that is missing is made from the defaults of that time of day, and kept.
    Ref<SceneItem> Get(int id, TimeEnum timeEnum);

    ListRef<Ref<SceneItem>> datas = MakeList<Ref<SceneItem>>();
};
