#pragma once

#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "script/script_object_base.h"

// The data sets that turn a short key into an asset.

struct ObjectCell final : Counted {
    static void Describe(Description<ObjectCell>& d) {
        d.Field("key", &ObjectCell::key).Field("obj", &ObjectCell::obj);
    }

    std::string key = "0";
    Handle<SceneObject> obj;
};

struct SpriteCell final : Counted {
    static void Describe(Description<SpriteCell>& d);

    std::string key = "0";
    Ref<Sprite> sprite;
};

/// Templates by key.
class ObjectResData final : public ScriptObjectBase<ObjectResData> {
public:
    static constexpr std::string_view kAssetName = "ObjectResData";
    static void Describe(Description<ObjectResData>& d) { d.Field("cellList", &ObjectResData::cellList); }

    /// An unknown key is logged, and gives the template of the row "unknown" if there is one.
    static Handle<SceneObject> GetResByID(std::string_view strKey);

    ListRef<Ref<ObjectCell>> cellList = MakeList<Ref<ObjectCell>>();
};

/// The sprite map's file. Keys that it does not know are passed over.
struct ResSpriteMappingSettingData {
    struct ResSpriteMappingDataCell {
        std::string id;
        std::string path;
    };

    static constexpr std::string_view kFile = "ResSpriteMapping.json";
    static ResSpriteMappingSettingData Parse(std::string_view text);

    std::vector<ResSpriteMappingDataCell> list;
};

/// Sprites by id, each loaded at its first use. It has no instance: its tables are static.
class ResSpriteMappingData final : public ScriptObjectBase<ResSpriteMappingData> {
public:
    /// Reads the sprite map. Throws when it is missing or wrong, and no id is then known.
    static void Init();
    /// A failure is logged and gives none.
    static Ref<Sprite> GetResByID(const std::string& strKey);
    /// Unloads the sprites; the ids stay.
    static void Clear();

    ListRef<Ref<SpriteCell>> cellList = MakeList<Ref<SpriteCell>>();
};

struct ChapterItem final : Counted {
    explicit ChapterItem(int id) : id(id) {}

    int id;
    ListRef<Handle<SceneObject>> monsters = MakeList<Handle<SceneObject>>();
};

/// The monsters' templates, chapter by chapter.
class MonsterMappingData final : public ScriptObjectBase<MonsterMappingData> {
public:
    static Ref<Asset> Build();

    /// The first template of that name, or none.
    Handle<SceneObject> GetObject(const std::string& name);
    /// None for an unknown chapter, which is logged unless it is -1.
    ListRef<Handle<SceneObject>> GetMonstersByChapter(int chapterId);

    ListRef<Ref<ChapterItem>> chapters = MakeList<Ref<ChapterItem>>();

private:
    Map<std::string, Handle<SceneObject>> monster_dict_key4name;
    Map<int, Ref<ChapterItem>> chapter_dict_key4id;
};

/// The sprites of the challenge mode. Both operations work on the one instance.
class ChallengeModeResMappingData final : public ScriptObjectBase<ChallengeModeResMappingData> {
public:
    static constexpr std::string_view kAssetName = "ChallengeModeResMappingData";
    static void Describe(Description<ChallengeModeResMappingData>& d);

    Ref<Sprite> GetChallengeModeResByID(std::string_view strKey) const;
    /// Unloads the sprites. No key is known until the next global reset.
    void ReleaseChallengeModeRes() const;

    ListRef<Ref<SpriteCell>> challengeSpriteResList = MakeList<Ref<SpriteCell>>();
};
