/*
 * Answers look-ups from a key, a name or a chapter number with sprites and templates. The cell
 * lists are searched from the front, while the sprite map and the monster look-ups keep tables of
 * what they have found. `ResSpriteMappingData::Init` must run before any sprite id is known: it
 * fills the paths, and `GetResByID` then loads each sprite when it is first wanted. Releasing
 * sprites marks them as unloaded before the references to them are dropped.
 */
#include "resources/mapping_data.h"

#include "resources/hooks.h"
#include "resources/manager.h"

namespace {

// Two tables with different lifetimes: `Clear` empties the sprites but leaves the paths, so a
// sprite can be loaded again afterwards by the same id.
struct SpriteMap {
    Map<std::string, Ref<Sprite>> spriteDict;
    Map<std::string, std::string> resMappingSettingDataDict;
};

// Goes through the rows in order, so of two rows with the same key the first one counts.
template <class Cell>
Ref<Cell> FindCell(const ListRef<Ref<Cell>>& cells, std::string_view key) {
    for (const Ref<Cell>& cell : cells->items) {
        if (cell->key == key) return cell;
    }
    return nullptr;
}

void Unload(const Ref<Sprite>& sprite) {
    // Only sets a mark. Whoever still holds a reference keeps a valid object.
    if (sprite) sprite->unloaded = true;
}

}  // namespace

void SpriteCell::Describe(Description<SpriteCell>& d) {
    d.Field("key", &SpriteCell::key).Field("sprite", &SpriteCell::sprite);
}

Handle<SceneObject> ObjectResData::GetResByID(std::string_view strKey) {
    const ListRef<Ref<ObjectCell>> cells = Instance()->cellList;
    // The fallback serves missing keys only. A row that is found but has an empty template gives
    // none.
    if (const Ref<ObjectCell> cell = FindCell(cells, strKey)) return cell->obj;
    Log::Error("{} 没有找到", strKey);
    const Ref<ObjectCell> fallback = FindCell(cells, "unknown");
    return fallback ? fallback->obj : nullptr;
}

ResSpriteMappingSettingData ResSpriteMappingSettingData::Parse(std::string_view text) {
    const Json json = Json::Parse(text, kFile);
    Resolver noNames;
    const Source root(json, kFile, noNames);
    ResSpriteMappingSettingData data;
    if (const std::optional<Source> list = root.Find("list")) {
        list->ForEachItem([&](const Source& row) {
            data.list.push_back({row.Member("id").Text(), row.Member("path").Text()});
        });
    }
    return data;
}

void ResSpriteMappingData::Init() {
    Map<std::string, std::string>& paths = Service<SpriteMap>().resMappingSettingDataDict;
    paths.Clear();
    Clear();
    // Removing before adding leaves a single registration however often `Init` runs.
    clearAction().Remove(&Clear);
    clearAction().Add(&Clear);

    const Ref<TextAsset> file = Res::Manager::Load<TextAsset>(ResSpriteMappingSettingData::kFile);
    if (!file) throw Error("there is no sprite map");
    // Parsing is finished before the first id is stored, so a file that cannot be parsed leaves no
    // half-filled table. When an id occurs twice, the later path wins.
    for (const auto& [id, path] : ResSpriteMappingSettingData::Parse(file->text).list) paths[id] = path;
}

Ref<Sprite> ResSpriteMappingData::GetResByID(const std::string& strKey) {
    SpriteMap& map = Service<SpriteMap>();
    const std::string* path = map.resMappingSettingDataDict.Find(strKey);
    if (!path) {
        Log::Error("不存在 ::: {}对应的Sprite资源，请检查配置", strKey);
        return nullptr;
    }
    // A reference to the slot itself, so the load below fills the table. After a failure the slot
    // stays empty, and the next call tries again.
    Ref<Sprite>& sprite = map.spriteDict[strKey];
    if (!IsLoaded(sprite)) sprite = Res::Manager::Load<Sprite>(*path);
    if (!sprite) Log::Error("不存在 ::: {}对应的Sprite资源，配置的资源路径为 ::: {}", strKey, *path);
    return sprite;
}

void ResSpriteMappingData::Clear() {
    Map<std::string, Ref<Sprite>>& sprites = Service<SpriteMap>().spriteDict;
    for (const auto& [id, sprite] : sprites.entries()) Unload(sprite);
    sprites.Clear();
}

Ref<Asset> MonsterMappingData::Build() { return Service<ResourcesHooks>().buildMonsterMap(); }

Handle<SceneObject> MonsterMappingData::GetObject(const std::string& name) {
    // Only names that were found are remembered. An unknown name walks through all the chapters at
    // every call, and logs their empty slots again.
    if (const Handle<SceneObject>* known = monster_dict_key4name.Find(name)) return *known;
    for (const Ref<ChapterItem> chapter : *chapters) {
        for (const Handle<SceneObject> monster : *chapter->monsters) {
            if (!monster) {
                Log::Error("chapter {} has an empty monster slot", chapter->id);
            } else if (monster->name == name) {
                return monster_dict_key4name[name] = monster;
            }
        }
    }
    return nullptr;
}

ListRef<Handle<SceneObject>> MonsterMappingData::GetMonstersByChapter(int chapterId) {
    if (const Ref<ChapterItem>* known = chapter_dict_key4id.Find(chapterId)) return (*known)->monsters;
    for (const Ref<ChapterItem> chapter : *chapters) {
        if (chapter->id == chapterId) return (chapter_dict_key4id[chapterId] = chapter)->monsters;
    }
    if (chapterId != -1) Log::Error("章节不存在 {}", chapterId);
    return nullptr;
}

void ChallengeModeResMappingData::Describe(Description<ChallengeModeResMappingData>& d) {
    d.Field("challengeSpriteResList", &ChallengeModeResMappingData::challengeSpriteResList);
}

Ref<Sprite> ChallengeModeResMappingData::GetChallengeModeResByID(std::string_view strKey) const {
    if (const Ref<SpriteCell> cell = FindCell(Instance()->challengeSpriteResList, strKey)) return cell->sprite;
    Log::Error("{} 没有找到,challengeModeResMap", strKey);
    return nullptr;
}

void ChallengeModeResMappingData::ReleaseChallengeModeRes() const {
    // The reset action below copies this reference, which keeps the emptied instance alive for the
    // action to mark.
    const Ref<ChallengeModeResMappingData> instance = Instance();
    // Has to come before the list is cleared, as the list is the way to the sprites.
    for (const Ref<SpriteCell> cell : *instance->challengeSpriteResList) Unload(cell->sprite);
    instance->challengeSpriteResList->Clear();
    // Otherwise its bundle would hand out the emptied asset again after the reset.
    clearAction().Add([instance] { instance->unloaded = true; });
}
