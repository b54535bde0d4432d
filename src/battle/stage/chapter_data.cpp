/*
 * Gathers monsters, maps and road blocks from the chapter assets into the tables that the stage
 * code searches. The three getters each run LoadChapters anew and keep nothing, so a change of
 * `selectChapter` shows only in tables built afterwards.
 */
#include "battle/stage/chapter_data.h"

#include "battle/global_manager.h"
#include "battle/stage/stored_lists.h"
#include "engine/base/text.h"
#include "resources/manager.h"

namespace {

struct Chapter {
    int number;
    Ref<ChapterDataSplit> content;
};

// Gives none for text that is no integer or does not fit an int, so callers choose whether to skip
// or to throw.
std::optional<int> ParseInt(std::string_view text) {
    const std::optional<int64_t> number = ParseInteger(Trim(text));
    return number && std::in_range<int>(*number) ? std::optional<int>(*number) : std::nullopt;
}

/// In the manifest's order. One that does not load is left out.
std::vector<Chapter> LoadChapters() {
    constexpr std::string_view kBundlePrefix = "chapter_chapter";
    // A negative selection means every chapter.
    const int selected = Service<GlobalManager>().selectChapter;
    std::vector<Chapter> chapters;
    for (const std::string& bundle : Res::Manager::Manifest()->BundleNames()) {
        if (!Contains(bundle, kBundlePrefix)) continue;
        // "chapter_chapter12.scr" leaves "12" and loads "chapter/chapter12". A name that leaves
        // anything but a number is skipped without a message.
        const std::optional<int> number = ParseInt(ReplaceAll(ReplaceAll(bundle, kBundlePrefix, ""), ".scr", ""));
        if (!number || (selected >= 0 && selected != *number)) continue;
        if (const auto content = Res::Manager::Load<ChapterDataSplit>(fmt::format("chapter/chapter{}", *number))) {
            chapters.push_back({*number, content});
        }
    }
    return chapters;
}

void AddMaps(MapData& data, int id, std::string name, TemplateList maps) {
    const auto item = MakeRef<MapItem>();
    item->id = id;
    item->mapName = std::move(name);
    item->items = std::move(maps);
    data.maps->Add(item);
}

}  // namespace

void ChapterDataSplit::Describe(Description<ChapterDataSplit>& d) {
    d.Field("id", &ChapterDataSplit::id)
        .Field("resID", &ChapterDataSplit::resID)
        .Field("chaptername", &ChapterDataSplit::chaptername)
        .Field("monsters", &ChapterDataSplit::monsters)
        .Field("maps", &ChapterDataSplit::maps)
        .Field("blocks", &ChapterDataSplit::blocks)
        .Field("specialmaps", &ChapterDataSplit::specialmaps);
}

Ref<MonsterMappingData> ChapterDataSplit::GetMonstersData() {
    auto data = MakeRef<MonsterMappingData>();
    for (const auto& [number, content] : LoadChapters()) {
        const auto item = MakeRef<ChapterItem>(number);
        item->monsters = content->monsters;
        data->chapters->Add(item);
    }
    return data;
}

Ref<MapData> ChapterDataSplit::GetMapData() {
    auto data = MakeRef<MapData>();
    for (const auto& [number, content] : LoadChapters()) {
        // The special maps get an item of their own under id -1, apart from chapter 0's ordinary
        // maps. If another chapter is selected, chapter 0 is not loaded and there is no such item.
        if (number == 0) AddMaps(*data, MapItem::kSpecial, "", content->specialmaps);
        const std::optional<int> resource = ParseInt(content->resID);
        // One bad resID stops the whole gathering, so no partial table is returned.
        if (!resource) throw Error("the resID \"{}\" of chapter {} is no whole number", content->resID, number);
        // If chapters 1 and 4 both have resID "7" and chapter 1 comes first in the manifest, id 7
        // gets chapter 1's maps and those of chapter 4 are dropped.
        if (!FirstWith(data->maps, &MapItem::id, *resource)) AddMaps(*data, *resource, content->name, content->maps);
    }
    return data;
}

Ref<RoadBlockPool> ChapterDataSplit::GetRoldBlocks() {
    auto pool = MakeRef<RoadBlockPool>();
    for (const auto& [number, content] : LoadChapters()) {
        const auto entry = MakeRef<RoadBlockPoolData>();
        entry->chapter = number;
        entry->value = content->blocks;
        pool->rpData->Add(entry);
    }
    return pool;
}
