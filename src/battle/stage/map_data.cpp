/*
 * Serves map and road block templates out of tables that ChapterDataSplit builds.
 * GetChapterMapBlock joins three sources: the stage table names the maps, the level data names
 * each map's blocks, and the pool holds the templates.
 */
#include "battle/stage/map_data.h"

#include "battle/stage/chapter_data.h"
#include "battle/stage/level_data.h"
#include "battle/stage/stored_lists.h"
#include "resources/manager.h"
#include "script/tables/configs.h"

Ref<Asset> MapData::Build() { return ChapterDataSplit::GetMapData(); }

Handle<SceneObject> MapData::GetMap(int chapter, int size) {
    const Ref<MapItem> item = FirstWith(maps, &MapItem::id, chapter);
    // `size` is an index: with three maps, 0 to 2 are found and 3 gives none.
    return item && size < item->items->Count() ? item->items->At(size) : nullptr;
}

TemplateList MapData::GetChapterMapBlock(int chapter) {
    const Ref<RoadBlockPoolData> blocks = RoadBlockPool::Instance()->GetRoadBlockByChapter(chapter);
    if (!blocks) throw Error("chapter {} has no road blocks", chapter);
    const TemplateList templates = blocks->value;
    // As long as the full list, so that a roadBlockID is a valid index into both. If only blocks 1
    // and 3 of five are used, slots 0, 2 and 4 stay empty.
    TemplateList used = MakeList(std::vector<Handle<SceneObject>>(templates->items.size()));

    const Ref<LevelData> levels = Res::Manager::Load<LevelData>(LevelData::kAssetName);
    const auto stages = Configs::stage();
    for (const auto& [key, stage] : stages->entries()) {
        // Stage 305 belongs to chapter 3. So `chapter` is the chapter's number here, not the
        // resource id that GetMap takes.
        if (stage->id / 100 != chapter || !stage->map) continue;
        for (const int map : *stage->map) {
            const Ref<LevelItem> level = levels->GetDataByID(map);
            if (!level) throw Error("map {} of stage {} has no level record", map, stage->id);
            for (const Ref<CreatRoadBlockData>& block : level->GetRoadBlockData()) {
                used->At(block->roadBlockID) = templates->At(block->roadBlockID);
            }
        }
    }
    return used;
}

Handle<SceneObject> RoadBlockPoolData::GetRoadBlock(int index) {
    return index < std::ssize(ItemsOf(value)) && index >= 0 ? value->At(index) : nullptr;
}

Ref<Asset> RoadBlockPool::Build() { return ChapterDataSplit::GetRoldBlocks(); }

Ref<RoadBlockPoolData> RoadBlockPool::GetRoadBlockByChapter(int chapter) {
    return FirstWith(rpData, &RoadBlockPoolData::chapter, chapter);
}
