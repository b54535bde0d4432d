#pragma once

#include "engine/scene/scene_object.h"
#include "script/script_object_base.h"

// The templates that stages are made of, gathered from the chapters at first use.

using TemplateList = ListRef<Handle<SceneObject>>;

struct MapItem final : Counted {
    /// The id of the item that holds the special maps.
    static constexpr int kSpecial = -1;

    /// The resource id of a chapter's content.
    int id = 0;
    std::string mapName;
    /// By size.
    TemplateList items = MakeList<Handle<SceneObject>>();
};

class MapData final : public ScriptObjectBase<MapData> {
public:
    static Ref<Asset> Build();

    /// `chapter` is a resource id. None for an unknown one, or a size beyond its maps.
    Handle<SceneObject> GetMap(int chapter, int size);
    /// The chapter's road blocks, with none in the place of each that no map of its stages uses.
    static TemplateList GetChapterMapBlock(int chapter);

    ListRef<Ref<MapItem>> maps = MakeList<Ref<MapItem>>();
};

struct RoadBlockPoolData final : Counted {
    /// None outside the list.
    Handle<SceneObject> GetRoadBlock(int index);

    int chapter = 0;
    TemplateList value;
};

class RoadBlockPool final : public ScriptObjectBase<RoadBlockPool> {
public:
    static Ref<Asset> Build();

    /// The first entry of that chapter, or none.
    Ref<RoadBlockPoolData> GetRoadBlockByChapter(int chapter);

    ListRef<Ref<RoadBlockPoolData>> rpData = MakeList<Ref<RoadBlockPoolData>>();
};
