#pragma once

#include "script/script_object_base.h"

// What the scripts build a stage from. Rotations are Euler angles.

struct CreatRoadBlockData final : Counted {
    static void Describe(Description<CreatRoadBlockData>& d);

    int roadBlockID = 0;  ///< An index into the chapter's road blocks.
    Vec3 pos;
    Vec3 rotation;
};

struct CreatRoadTrapDataExtParams final : Counted {
    static void Describe(Description<CreatRoadTrapDataExtParams>& d);

    std::string key;
    std::string value;
};

struct CreatRoadTrapData final : Counted {
    static void Describe(Description<CreatRoadTrapData>& d);

    int roadBlockID = 0;
    int groupId = 0;
    int type = 0;
    Vec3 pos;
    Vec3 rotation;
    ListRef<Ref<CreatRoadTrapDataExtParams>> extParams = MakeList<Ref<CreatRoadTrapDataExtParams>>();
};

struct MonsterWave final : Counted {
    static void Describe(Description<MonsterWave>& d);

    int wave = 0;
    ListRef<Vec3> monsterPos = MakeList<Vec3>();
};

struct LevelItem final : Counted {
    static void Describe(Description<LevelItem>& d);

    /// The first with that wave number, or none.
    Ref<MonsterWave> GetMonsterByWave(int index);
    /// The same, but a number beyond the count means wave 0, and an unknown one the first record.
    Ref<MonsterWave> GetRandomMonsterByWave(int index);
    int GetMonsterWaves() const { return creatMonsterData->Count(); }
    std::vector<Ref<CreatRoadBlockData>> GetRoadBlockData();
    std::vector<Ref<CreatRoadTrapData>> GetRoadTrapData();

    int mapID = 0;
    int mapType = 0;
    int mapSize = 0;
    ListRef<Ref<MonsterWave>> creatMonsterData = MakeList<Ref<MonsterWave>>();
    ListRef<Ref<CreatRoadBlockData>> creatRoadBlockData;
    ListRef<Ref<CreatRoadTrapData>> creatRoadTrapData = MakeList<Ref<CreatRoadTrapData>>();
};

class LevelData final : public DataAsset {
public:
    static constexpr std::string_view kAssetName = "mapObj/levelData";

    static void Describe(Description<LevelData>& d);

    /// The first level with that `mapID`, or none.
    Ref<LevelItem> GetDataByID(int index);

    ListRef<Ref<LevelItem>> levels = MakeList<Ref<LevelItem>>();
};
