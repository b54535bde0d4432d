#pragma once

#include "battle/stage/map_data.h"
#include "resources/mapping_data.h"

/// The content of one chapter: the asset "chapter/chapter" followed by its number.
class ChapterDataSplit final : public DataAsset {
public:
    static void Describe(Description<ChapterDataSplit>& d);

    // Each gathers from every chapter of the bundle manifest, or only from `GlobalManager::selectChapter`.
    static Ref<MonsterMappingData> GetMonstersData();
    /// Of the chapters that share a `resID`, the first counts.
    static Ref<MapData> GetMapData();
    static Ref<RoadBlockPool> GetRoldBlocks();

    int id = 0;
    /// A whole number: the id under which the chapter's maps are found.
    std::string resID;
    std::string chaptername;
    TemplateList monsters = MakeList<Handle<SceneObject>>();
    TemplateList maps = MakeList<Handle<SceneObject>>();
    TemplateList blocks = MakeList<Handle<SceneObject>>();
    /// Read from chapter 0 only.
    TemplateList specialmaps = MakeList<Handle<SceneObject>>();
};
