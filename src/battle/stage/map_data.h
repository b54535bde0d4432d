#pragma once

#include "engine/scene/scene_object.h"
#include "script/script_object_base.h"

struct MapItem final : Counted {
    /// The resource id of a chapter's content, or -1 for the special maps.
    int id = 0;
    std::string mapName;
    /// The map templates, by size index.
    ListRef<Handle<SceneObject>> items;
};

/// The map templates of all chapters.
class MapData final : public ScriptObjectBase<MapData> {
public:
    static Ref<Asset> Build();

    /// None for an unknown resource id, or a size beyond its templates.
    Handle<SceneObject> GetMap(int chapter, int size);
    /// The chapter's road-block templates by id, with none for those that none of its maps places.
    /// Throws when the chapter, one of its maps or a road block is unknown.
    static ListRef<Handle<SceneObject>> GetChapterMapBlock(int chapter);

    ListRef<Ref<MapItem>> maps = MakeList<Ref<MapItem>>();
};
