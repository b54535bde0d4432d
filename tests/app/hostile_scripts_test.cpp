#include <sys/resource.h>

#include <filesystem>

#include "battle/stage/map_data.h"
#include "engine/io/files.h"
#include "engine/render/material.h"
#include "engine/scene/templates.h"
#include "engine/widgets/font.h"
#include "resources/mapping_data.h"
#include "support/hud.h"
#include "support/picture.h"

// Calls everything that is bound with arguments of every kind, in a running battle. A call may return or
// raise an error, and errors may be logged; a crash, a hang or a sanitizer's report is what fails.
// VORTMARK_HOSTILE_SEED tries other calls, VORTMARK_HOSTILE_ROUND picks one round of a shard, and
// VORTMARK_TEST_LOG shows each call before it is made.

namespace {

using Lua::Member;
using Names = std::vector<std::string>;

constexpr int kShards = 12;
/// Each round has a fresh world, because little is left of one after a few dozen members.
constexpr int kRounds = 48;
constexpr int kFramesPerPicture = 64;

/// These would act on the machine. A name stands for a member or for a whole namespace.
const Names kLeftOut = {
    // Files and folders.
    "Util.CreateDirectory", "Util.DeleteDirectory", "Util.CopyDirectory", "Util.MoveDirectory", "Util.DelEmptyDir",
    "Util.GetFileContent", "Util.md5file", "Util.sha256File", "Util.WriteLog", "Util.WriteLogToFile",
    "Res.Manager._assetbundlesavepath", "Res.Manager.Init", "Res.Manager.CheckUpdatePath", "Res.Manager.ExportLua",
    "Res.Manager.ExportLuaBundle", "Res.Manager.ExportStreamingAssets", "Res.Manager.CopyMD5",
    "Res.Manager.ClearAllAbBundle", "Platform.PlatformBase.InstallApk",
    // Addresses and the network.
    "Util.OpenUrl", "Util.OpenURL", "Util.OpenSubscriptionData", "Platform.PlatformBase.GoToGoogle", "Util.WWW",
    "Util.CheckIdentityCard", "Util.CheckNetWork", "Res.DownManager", "Torvane.NetworkInterfaceBase.connectTo",
    // The end of the program.
    "App.Quit"};

const Names kWithoutSpecimen = {
    "TcpSocket",  // Only connecting makes one.
};

bool Covers(const std::string& name, const Member& member) { return name == member.fullName || name == member.owner; }

/// A script's view of the members that may be called.
std::vector<Lua::Table> Members(Lua::State& lua) {
    constexpr const char* kRoles[] = {"function", "method", "get", "set", "static get", "static set", "operator"};
    std::vector<Lua::Table> members;
    for (const Member* member : lua.members()) {
        if (std::ranges::any_of(kLeftOut, [&](const std::string& name) { return Covers(name, *member); })) continue;
        const Lua::Table entry = members.emplace_back(Lua::Table::New());
        entry.Set("owner", member->owner);
        entry.Set("name", member->name);
        entry.Set("role", kRoles[static_cast<int>(member->role)]);
        entry.Set("parameters", member->Parameters());
    }
    return members;
}

/// By name, each class's base class and whether a file can name it as a component.
Lua::Table Classes(Lua::State& lua) {
    const Lua::Table classes = Lua::Table::New();
    for (const Lua::ClassInfo* info : lua.classes()) {
        const Kind* kind = info->type ? Kinds::Find(*info->type) : nullptr;
        const Lua::Table entry = Lua::Table::New();
        if (info->parent) entry.Set("parent", info->parent->name);
        if (kind && kind->isComponent) entry.Set("kind", kind->name);
        classes.Set(info->name, entry);
    }
    return classes;
}

long PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

class HostileScriptsTest : public GameTest {
protected:
    void SetUp() override {
        // A member that was renamed must not slip into the walk.
        const std::vector<const Member*> members = lua().members();
        for (const std::string& name : kLeftOut) {
            ASSERT_TRUE(std::ranges::any_of(members, [&](const Member* member) { return Covers(name, *member); }))
                << name << " is no longer bound";
        }
        std::map<std::string, std::string> files;
        for (const std::string name : {"cabinet", "levels", "mapObj/sceneData", "behavior/chase"})
            files["assets/" + name + ".json"] = Fixture(name.substr(name.rfind('/') + 1) + ".json");
        for (const std::string name :
             {"guide/CircleOverlay", "guide/RectOverlay", "shaders/guideCircle", "shaders/guideRect"})
            files["assets/" + name + ".json"] = Files::Read(SourcePath("content/assets/" + name + ".json"));
        files["assets/blood/bone.json"] = R"({"components": [{"kind": "SpriteRenderer", "sprite": "dot"}]})";
        files["assets/note.txt"] = "note";
        files["assets/dot.png"] = MakeRef<Texture>(2, 2)->EncodePng();
        Supply(files);
    }

    static std::string Fixture(const std::string& name) { return Files::Read(SourcePath("tests/app/hostile/" + name)); }

    /// Sets a battle up in a fresh world and gives the script that attacks it.
    Lua::Table BeginRound(int seed) {
        config.seed = seed;
        // The walk before may have saved any preference, a sound volume of -3e38 for one.
        Shutdown();
        std::filesystem::remove(writable / "preferences.json");
        Restart();
        log.clear();
        Hud hud(*this);
        hud.ArmHero();
        float x = -6;
        for (const char* kind : {"EnemyControl", "MoveEnemyControl", "ThrowEnemyControl", "BossEnemyControl"})
            hud.AddEnemy({x += 2.5f, 0, 5}, {.kind = kind, .id = kind[0] == 'B' ? 2 : 1, .hp = 5000, .attack = 1});

        std::vector<SkillRef> skills;
        for (const EnumName type : EnumNames(eAttackType{})) {
            skills.push_back(hud.NewSkill(static_cast<eAttackType>(type.value)));
            skills.back()->curveAnim = MakeRef<SkillCurve>();
        }
        const auto stock = lua().Run<Lua::Table>(Fixture("stock.lua"), "stock.lua");
        stock.GetFunction("Prepare").Call(Classes(lua()), skills, hud.view, UnreachableRecords());
        Step(15);
        stock.GetFunction("Gather").Call(Members(lua()));
        // Lists, maps and slots are bound when the first of their type has crossed, so there are more members now.
        return lua().Load(Fixture("walk.lua"), "walk.lua").Call<Lua::Table>(stock, Members(lua()), seed);
    }

    /// What the arena's content gives scripts no way to.
    static std::vector<Ref<Counted>> UnreachableRecords() {
        const auto maps = MakeRef<MapData>();
        maps->maps->Add(MakeRef<MapItem>());
        return {maps, MakeRef<RoadBlockPool>(), MakeRef<ChallengeModeResMappingData>(), MakeRef<ResSpriteMappingData>(),
                Font::Default()};
    }
};

TEST_F(HostileScriptsTest, EveryClassHasASpecimen) {
    EXPECT_THAT(BeginRound(1).GetFunction("ClassesWithoutSpecimen").Call<Names>(),
                testing::UnorderedElementsAreArray(kWithoutSpecimen));
    TakeErrors();
}

TEST_F(HostileScriptsTest, NoRecursionOverflowsTheNativeStack) {
    BeginRound(1);
    for (const auto& abuse : lua().Run<std::vector<Lua::Function>>(Fixture("recursions.lua"), "recursions.lua")) {
        ErrorOf([&] { abuse.Call(); });
        Step(3);
        lua().CollectAll();
        Step();
        EXPECT_EQ(Script<int>("return #Bytes(3)"), 3);
    }
    Shutdown();
    TakeErrors();
}

class HostileWalkTest : public HostileScriptsTest, public testing::WithParamInterface<int> {};

TEST_P(HostileWalkTest, EveryCallReturnsOrRaises) {
    const char* chosen = std::getenv("VORTMARK_HOSTILE_SEED");
    const int seed = chosen ? std::atoi(chosen) : 1;
    const long memoryBefore = PeakMegabytes();
    for (int round = GetParam(); round < kRounds; round += kShards) {
        if (const char* only = std::getenv("VORTMARK_HOSTILE_ROUND"); only && std::atoi(only) != round) continue;
        const Lua::Table walk = BeginRound(seed * kRounds + round);
        const auto proceed = walk.GetFunction("Start").Call<Lua::Function>(round, kRounds);
        for (int frame = 1; proceed.Call<bool>(); ++frame) {
            Step(1, frame % 4 == 0 ? 0.2 : kFrame);
            if (frame % kFramesPerPicture == 0) ErrorOf([] { Picture(); });
            TakeErrors();
        }
        // Were the arguments all refused, the walk would prove nothing about the members' bodies.
        EXPECT_GT(walk.GetFunction("ShareThatReturned").Call<double>(), 0.6) << "round " << round;
        // Fields and readers are also called directly, by compiled code and by the interpreter alike.
        EXPECT_GT(lua().directCallCount(), 0u) << "round " << round;
    }
    EXPECT_LT(PeakMegabytes() - memoryBefore, 1500);
    Shutdown();
    TakeErrors();
}

INSTANTIATE_TEST_SUITE_P(Shards, HostileWalkTest, testing::Range(0, kShards));

}  // namespace
