/*
 * Tests loading by name through Res::Manager: which bundle a name leads to, what opening it brings
 * along, and what unloading closes again. The fixture supplies a small set of assets that refer to
 * each other, and most tests load from it and then compare the names in BundleTable, the identity
 * of the returned handles and the logged errors. Destruction shows only after a Step, so checks
 * that an object has gone come after one. The update tests write copies and an md5 list into the
 * update folder, then call CheckUpdatePath and unload before they load again.
 */
#include "core/app_const.h"
#include "core/game_main.h"
#include "core/util/file_util.h"
#include "engine/base/text.h"
#include "engine/io/files.h"
#include "engine/scene/clock.h"
#include "engine/scene/templates.h"
#include "pack/packer.h"
#include "resources/bundle_table.h"
#include "resources/update/md5_list.h"
#include "script/lua_file_utils.h"
#include "script/script_object_base.h"
#include "support/game_test.h"

namespace {

using namespace Res::Manager;
using Res::BundleNameVariant;

struct Holder final : Component {
    // Both fields are given in the JSON as paths, and the field's type decides the kind that is
    // loaded. "View/Main" in `text` therefore means the text asset, although a template has the
    // same path.
    static void Describe(Description<Holder>& d) { d.Field("other", &Holder::other).Field("text", &Holder::text); }

    Handle<SceneObject> other;
    Ref<TextAsset> text;
};

struct Chapter final : DataAsset {
    static void Describe(Description<Chapter>& d) { d.Field("monster", &Chapter::monster); }

    Handle<SceneObject> monster;
};

/// A format like a model's: a template with named parts, which come from a file beside it.
FileContent DecodeKit(const AssetFile& file) {
    // The kit's own bytes are only a path, relative to the kit. For hero.kit it leads to "idle
    // walk", which gives two Chapter parts with the names idle and walk.
    const std::string names = file.readBeside(AsText(file.bytes));
    FileContent content{{}, NewTemplate("")};
    for (const std::string_view name : Split(names, ' ')) {
        content.assets.push_back(MakeRef<Chapter>());
        content.assets.back()->name = name;
    }
    return content;
}

struct ManagerTest : GameTest {
    ManagerTest() {
        RegisterKinds<Holder, Chapter>();
        AssetFormats::Register(".kit", DecodeKit);
        Supply({
            {"assets/View/Main.json",
             R"({"components": [{"kind": "Holder", "other": "fx/spark", "text": "View/Main"}]})"},
            {"assets/View/Main.txt", "hello"},
            {"assets/View/Shop.json", R"({"components": [{"kind": "Holder", "other": "fx/spark"}]})"},
            {"assets/fx/spark.json", R"({"name": "spark", "scale": 3})"},
            {"assets/chapter/chapter3.json", R"({"kind": "Chapter", "monster": "fx/spark"})"},
            {"assets/arena.json", R"({"objects": [{"name": "floor", "template": "fx/spark"}]})"},
            {"assets/models/hero.kit", "../models/hero.bin"},
            {"assets/models/hero.bin", "idle walk"},
            {"builtin/template/View/Main.json", R"({"name": "builtIn"})"},
            {"builtin/template/Check/View/Shop.json", R"({"name": "review"})"},
        });
        // Open() has to start out empty, as many tests compare the complete list of open bundles.
        UnLoadUnusedBundle(true);
    }

    // The names come in the table's own order, and the ElementsAre checks rely on it.
    static std::vector<std::string> Open() {
        std::vector<std::string> names;
        for (const auto& [name, bundle] : Service<BundleTable>().bundles) names.push_back(name);
        return names;
    }

    // The last argument asks for the template itself and not for an instance, so two results can
    // be compared to see whether a template was loaded twice.
    static Handle<SceneObject> Shared(std::string_view name) { return LoadTemplate(name, nullptr, false); }

    /// Puts files into the update folder, with a local md5 list that names each at its size.
    static void Update(const std::map<std::string, std::string>& files) {
        std::string list;
        for (const auto& [name, bytes] : files) {
            // The list is written after the files and CheckUpdatePath comes last, so that the list
            // and the files it names are both in place when the folder is looked at.
            Files::Write(ABPath() + name, bytes);
            list += fmt::format("{}:{}:{}:\n", name, Util::md5(bytes), bytes.size());
        }
        Files::Write(ABPath() + "md5/md5", list);
        CheckUpdatePath();
    }

    // The name is taken by value because the routine goes on after the caller's argument has gone.
    // `result` has to outlive the routine, and it is written only when the load is finished.
    static Routine Await(std::string name, Handle<SceneObject>* result) {
        *result = co_await LoadAsync<SceneObject>(name);
    }
};

TEST(BundleNames, FollowTheKindUnlessTheyHaveAnExtension) {
    // Slashes become underscores, letters become small, and the kind adds its ending unless the
    // name has one. "odd." ends in a dot with nothing after it, which counts as no extension, so
    // the result has two dots. Shaders share one bundle whatever their name is.
    const std::tuple<const char*, BundleNameVariant, const char*> cases[] = {
        {"View/DownProgress", BundleNameVariant::template_, "view_downprogress.pre"},
        {"chapter/chapter3", BundleNameVariant::scriptObject, "chapter_chapter3.scr"},
        {"fonts/title.ttf", BundleNameVariant::other, "fonts_title.ttf"},
        {"odd.", BundleNameVariant::text, "odd..tex"},
        {"fx/glow.x", BundleNameVariant::shader, "allshader"},
    };
    for (const auto& [name, variant, bundle] : cases) EXPECT_EQ(Res::BundleNameFor(name, variant), bundle);
}

TEST_F(ManagerTest, LoadsAcrossBundlesAndASecondLoadOpensNoFile) {
    const Handle<SceneObject> parent = SceneObject::New("parent");
    // The extension in the request is dropped: the view is found under View/Main and named after
    // its bundle.
    const Handle<SceneObject> view = LoadTemplate("View/Main.anything", parent);
    EXPECT_EQ(view->name, "view_main.pre");
    EXPECT_EQ(view->transform()->parent(), parent->transform());
    EXPECT_EQ(view->Get<Holder>()->other->name, "spark");
    // One request opens three bundles, since the view's two fields need the spark and the text.
    EXPECT_THAT(Open(), ElementsAre("fx_spark.pre", "view_main.pre", "view_main.tex"));

    // With the files gone from disk, the loads below can only succeed from bundles that are
    // already open.
    for (const std::string& name : Open()) Files::Delete(GetBundleFullPath(name));
    EXPECT_EQ(Load<TextAsset>("View/Main"), view->Get<Holder>()->text);
    EXPECT_EQ(Shared("fx/spark"), view->Get<Holder>()->other);
    // The script gives the kind as a word, and its case does not matter.
    Script(R"(assert(Res.Manager.Load("View/Main", "TEXT").text == "hello")
              assert(Res.Manager.Load("View/Main", "template"):Get("Holder")))");
}

TEST_F(ManagerTest, OneFileServesAsSeveralKindsAndParts) {
    // The part after # picks an asset inside the file by its name. Without it, the same kind gives
    // another asset than walk.
    const Ref<Chapter> walk = Load<Chapter>("models/hero#walk");
    EXPECT_TRUE(walk && LoadTemplate("models/hero"));
    EXPECT_EQ(Load<Chapter>("models/hero#walk"), walk);
    EXPECT_NE(Load<Chapter>("models/hero"), walk);
    // "Clip" is no known kind. It is logged as other, and the part is still found by its name.
    EXPECT_EQ(Load("models/hero#walk", "Clip").asset, walk);
    EXPECT_TRUE(Logged("clip:该类型为other  name:models/hero#walk"));
    EXPECT_THAT(Open(), ElementsAre("models_hero.pre"));
}

TEST_F(ManagerTest, AnExactFileNameWinsOverAnEarlierPathThatContainsIt) {
    // superhero.txt stands first and contains "hero", so a plain search for the text would stop
    // there. Hero.txt wins because its whole file name fits, whatever the case. "ero" fits no
    // whole name and falls back to the first path that contains it.
    Update({{"all.tex", BundleFile::Compose({{"x/superhero.txt", "super"}, {"x/Hero.txt", "plain"}})}});
    // The dictionary sends these names to the bundle All, which becomes all.tex for a text asset.
    for (const char* name : {"hero", "ero", "villain"}) (*Service<Variables>().assetBundleInfoDict)[name] = "All";
    EXPECT_EQ(Load<TextAsset>("hero")->text, "plain");
    EXPECT_EQ(Load<TextAsset>("ero")->text, "super");
    EXPECT_FALSE(Load<TextAsset>("villain"));
    EXPECT_THAT(TakeErrors(), ElementsAre("text/villain该资源不存在"));
}

TEST_F(ManagerTest, TheListsEditionIsServedAndADamagedCopyGoes) {
    const std::string newer = BundleFile::Compose({{"View/Main.txt", "newer"}});
    const std::string line = fmt::format("view_main.tex:{}:{}:", Util::md5(newer), newer.size());
    const std::string packagedLine(
        Md5List::Index(Files::Read(WwwStreamingAssetsPath(true) + "md5/md5")).Find("view_main.tex").value());
    std::string spoilt = newer;
    // One changed bit leaves the length as it was, so a comparison of sizes does not notice it.
    // The bundle still opens, and the damage shows when its content is read.
    spoilt[spoilt.size() - 6] ^= 1;
    // Each row gives the copy's bytes, the md5 list, whether a marker file lies beside the copy,
    // the text expected from the load, whether the copy is still there afterwards, and a part of
    // each error in order. Empty bytes mean that there is no copy, and "none" means that the load
    // gives null.
    const struct {
        std::string bytes;
        std::string list;
        bool marked;
        std::string text;
        bool copyStays;
        std::vector<std::string> errors;
    } cases[] = {
        {newer, line, false, "newer", true, {}},
        // A marker in the update folder is left over from an older layout, and vouches for nothing.
        {newer, line, true, "newer", true, {}},
        {newer, fmt::format("view_main.tex::{}:", newer.size()), true, "newer", true, {}},
        // The package serves what it ships, and what no list names.
        {newer, packagedLine, false, "hello", true, {}},
        {newer, "other.tex:0:1:", false, "hello", true, {}},
        {newer, "", false, "hello", true, {}},
        {newer, "../a:0:1:", false, "hello", true, {"leads out of its folder"}},
        // Anything else fails, and never lets the packaged bundle of another edition stand in.
        {"", line, false, "none", false, {"No such file", "not available"}},
        {newer.substr(0, 20), line, false, "none", false, {"No such file", "not available"}},
        {newer,
         fmt::format("view_main.tex:{}:{}:", Util::md5(newer), newer.size() + 1),
         false,
         "none",
         false,
         {"No such file", "not available"}},
        {std::string(newer.size(), 'x'), line, false, "none", false, {"it is no bundle", "not available"}},
        {spoilt, line, false, "none", false, {"cannot read View/Main.txt"}},
    };
    for (int row = 0; const auto& [bytes, list, marked, text, copyStays, errors] : cases) {
        SCOPED_TRACE(row++);
        const std::string copy = ABPath() + "view_main.tex";
        Files::Write(copy, bytes);
        // The copy of the row before may still be there, so a row without a copy has to remove it.
        if (bytes.empty()) Files::Delete(copy);
        Files::Write(ABPath() + "md5/md5", list);
        Files::Delete(copy + "__");
        if (marked) Files::Write(copy + "__", std::to_string(newer.size()));
        // The new list must be looked at first, and the open bundles closed after that. Otherwise
        // the load could be answered from the bundle that the row before left open.
        CheckUpdatePath();
        UnLoadUnusedBundle(true);
        const Ref<TextAsset> asset = Load<TextAsset>("View/Main");
        EXPECT_EQ(asset ? asset->text : "none", text);
        EXPECT_EQ(Files::Exists(copy), copyStays);
        std::vector<testing::Matcher<std::string>> expected;
        for (const std::string& error : errors) expected.push_back(HasSubstr(error));
        EXPECT_THAT(TakeErrors(), testing::ElementsAreArray(expected));
    }

    // The manifest, damaged at its own size, goes too.
    const std::string manifest = Files::Read(WwwStreamingAssetsPath(true) + "main");
    std::string damaged = manifest;
    damaged[damaged.size() - 6] ^= 1;
    Files::Write(ABPath() + "main", damaged);
    // The list gives the md5 of the undamaged manifest and a size that the damaged one also has.
    // The entry for view_main.tex is correct, yet its load fails too, because the manifest cannot
    // be read.
    Files::Write(ABPath() + "md5/md5", fmt::format("main:{}:{}:\n{}", Util::md5(manifest), manifest.size(), line));
    Files::Write(ABPath() + "view_main.tex", newer);
    CheckUpdatePath();
    UnLoadUnusedBundle(true);
    EXPECT_FALSE(Load<TextAsset>("View/Main"));
    EXPECT_THAT(TakeErrors(), testing::Contains(HasSubstr("dependency manifest")));
    EXPECT_FALSE(Files::Exists(ABPath() + "main"));
}

TEST_F(ManagerTest, BuiltInModeAndReviewMode) {
    Service<AppConst>().IsCheck = true;
    // With IsCheck on, the name leads to the template below Check/. The object is expected at the
    // root under its own name, although a parent was passed.
    const Handle<SceneObject> review = LoadTemplate("View/Shop", SceneObject::New("parent"), false);
    EXPECT_EQ(review, SceneObject::Find("/review"));

    // From here on only the built-in templates answer. IsCheck is still on, but Check/ has no
    // View/Main, so the plain built-in one is used.
    Service<Variables>().abdown = false;
    EXPECT_EQ(LoadTemplate("View/Main")->name, "builtIn");
    EXPECT_FALSE(LoadTemplate("fx/spark"));
    // The misspelt name is intended: the error then tells what the folder does hold, here Main.
    EXPECT_FALSE(LoadTemplate("View/Mian"));
    Load<Res::SceneAb>("arena");
    Service<AppConst>().IsCheck = false;
    Handle<SceneObject> result;
    // The asynchronous way reports the same failure in another form, with the kind and without the
    // folder's content.
    StartServiceRoutine(Await("fx/spark", &result));
    Step(3);
    EXPECT_THAT(TakeErrors(), ElementsAre("没有找到fx/spark对象", "template/fx/ holds none", "没有找到View/Mian对象",
                                          "template/View/ holds Main", "动态加载scene需要从ab文件加载!",
                                          "没有找到fx/spark:template对象"));
    EXPECT_THAT(Open(), IsEmpty());
}

TEST_F(ManagerTest, ASceneReplacesThePresentOne) {
    const Handle<SceneObject> old = SceneObject::New("old");
    // A scene that does not exist must leave the present one alone, so `old` is still there after
    // a frame.
    Load<Res::SceneAb>("nowhere");
    Step();
    EXPECT_TRUE(old);
    EXPECT_THAT(TakeErrors(), testing::Contains(HasSubstr("no scene \"nowhere\"")));
    Load<Res::SceneAb>("arena");
    Step();
    EXPECT_FALSE(old);
    // The floor is made from fx/spark, whose scale is 3, so the number shows that the scene's
    // template was resolved.
    EXPECT_EQ(SceneObject::Find("floor")->transform()->localScale().x, 3);
}

TEST_F(ManagerTest, AnAsynchronousLoadKeepsWhatWasOpenedMeanwhileAndSurvivesAnUnload) {
    Handle<SceneObject> result;
    StartServiceRoutine(Await("View/Shop", &result));
    // This opens the spark while the routine is still under way. The view must then refer to this
    // same template and not to a second one.
    const Handle<SceneObject> spark = Shared("fx/spark");
    EXPECT_FALSE(result);
    Step(6);
    EXPECT_EQ(result->Get<Holder>()->other, spark);

    // The unload falls after 0 to 5 frames, so it meets the load at different stages. Wherever it
    // falls, the finished view must have a live spark.
    for (int frames = 0; frames < 6; ++frames) {
        UnLoadUnusedBundle(true);
        // Without this, the view of the pass before could be taken for the new result.
        result = nullptr;
        StartServiceRoutine(Await("View/Main", &result));
        Step(frames);
        UnLoadUnusedBundle(true);
        Step(8);
        EXPECT_TRUE(result->Get<Holder>()->other) << frames;
    }
}

TEST_F(ManagerTest, ADependencyThatAnUnloadClosedIsOpenedAgain) {
    const Handle<SceneObject> spark = LoadTemplate("View/Shop")->Get<Holder>()->other;
    const Ref<TextAsset> text = LoadTemplate("View/Main")->Get<Holder>()->text;
    // The spark is closed along with the main view although the shop, which stays open, uses it as
    // well. An unload does not count users.
    UnloadTemplate("View/Main");
    EXPECT_THAT(Open(), ElementsAre("view_shop.pre"));
    Step();
    EXPECT_FALSE(spark || IsLoaded(text));

    // What the main view needs goes with it, also when the view itself is not open.
    const Handle<SceneObject> sparkAgain = LoadTemplate("View/Shop")->Get<Holder>()->other;
    // The check after the next unload would also pass on a handle that was never set.
    ASSERT_TRUE(sparkAgain);
    UnloadTemplate("View/Main");
    EXPECT_THAT(Open(), ElementsAre("view_shop.pre"));
    Step();
    EXPECT_FALSE(sparkAgain);
    // The shop's bundle was open all the time. Loading from it again has to open the spark's
    // bundle anew.
    EXPECT_TRUE(LoadTemplate("View/Shop")->Get<Holder>()->other);
}

TEST_F(ManagerTest, AChapterTakesItsFontsWithItAndLeavesTheShaders) {
    // Only the bundles' names count.
    for (const std::string name : {"allshader", "title.ttf"}) {
        // A copy of a valid bundle under another name is enough, and the added dependencies make
        // the chapter need both.
        Files::Write(GetBundleFullPath(name), Files::Read(GetBundleFullPath("view_main.tex")));
        Manifest()->dependencies.at("chapter_chapter3.scr").push_back(name);
    }
    (*Service<Variables>().assetBundleInfoDict)["View/Main"] = "title.ttf";
    // The dictionary entry sends View/Main to title.ttf, so this text lives in the font bundle and
    // shows whether that is closed.
    const Ref<TextAsset> font = Load<TextAsset>("View/Main");
    ASSERT_TRUE(font && Load<Chapter>("chapter/chapter3"));
    UnloadChapter(3);
    EXPECT_THAT(Open(), ElementsAre("allshader"));
    EXPECT_FALSE(IsLoaded(font));
}

TEST_F(ManagerTest, UnloadingWithoutObjectsKeepsTemplatesAndDoesNotMultiplyThem) {
    const Handle<SceneObject> spark = Shared("fx/spark");
    // Chapter 3 depends on the spark, but the chapter is not open, so nothing is closed.
    // UnloadTemplate differs here: it closes the dependencies of a view that is not open.
    UnloadChapter(3);
    EXPECT_THAT(Open(), ElementsAre("fx_spark.pre"));
    const Ref<Chapter> chapter = Load<Chapter>("chapter/chapter3");
    UnloadChapter(-1);
    Step();
    EXPECT_THAT(Open(), IsEmpty());
    // The chapter asset is unloaded, while the template outlives its bundle. Only
    // UnLoadUnusedBundle(true) removes it below.
    EXPECT_TRUE(spark && chapter->unloaded);

    // The bundle is opened again here, and the template that is still alive has to be reused.
    EXPECT_EQ(Shared("fx/spark"), spark);
    UnLoadUnusedBundle(false);
    EXPECT_EQ(Shared("fx/spark"), spark);
    UnLoadUnusedBundle(true);
    Step();
    EXPECT_FALSE(spark);
}

TEST_F(ManagerTest, ThePoolResetsWhatItHandsOutAndSkipsTheDestroyed) {
    const Handle<SceneObject> parent = SceneObject::New("parent");
    const Handle<SceneObject> first = LoadTemplateFromPool("fx/spark");
    const Handle<SceneObject> second = LoadTemplateFromPool("fx/spark");
    first->transform()->SetPosition({1, 2, 3});
    PushTemplateToPool("fx/spark", first);
    PushTemplateToPool("fx/spark", second);
    EXPECT_EQ(GetPoolCount("fx/spark"), 2);
    // No frame passes before the next request, so the pool itself has to notice that this one is
    // destroyed.
    second->Destroy();

    EXPECT_EQ(LoadTemplateFromPool("fx/spark", parent), first);
    EXPECT_TRUE(first->activeInHierarchy() && first->transform()->parent() == parent->transform());
    EXPECT_THAT(first->transform()->localPosition(), IsNear(Vec3(0)));
    // The scale is set to 1, not to the template's own 3.
    EXPECT_THAT(first->transform()->localScale(), IsNear(Vec3(1)));
    PushTemplateToPool("fx/spark", first);
    UnLoadCache();
    Step();
    EXPECT_FALSE(first);
}

TEST_F(ManagerTest, TheAllowListHoldsOnItsDayOnly) {
    AddGameMain();
    GameMain::instance()->config = MakeRef<TextAsset>();
    GameMain::instance()->config->text = R"({"ChannelID": "shop"})";
    const auto channelOn = [&](DateTime day) {
        const std::string record = R"({"ChannelID": "测试", "abDown": true})";
        // The list is composed for a local day, so the UTC time is converted before it is
        // formatted.
        Files::Write(writable / "white", ComposeAllowList(record, day.ToLocal().Format("yyyy-MM-dd")));
        Init();
        return std::pair(Service<AppConst>().ChannelID, Service<AppConst>().isWhite);
    };
    EXPECT_EQ(channelOn(Time::UtcNow()), std::pair(std::string("测试"), true));
    // The record has abDown at true, and abdown() is expected to be false.
    EXPECT_FALSE(abdown());
    // Two days back is another date in any time zone. The channel then comes from the config
    // again, and one error is logged.
    EXPECT_EQ(channelOn(Time::UtcNow().AddSeconds(-2 * 86400)), std::pair(std::string("shop"), false));
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(ManagerTest, TheSaveFoldersListChoosesTheScriptBundles) {
    AddGameMain();
    std::map<std::string, std::string> bundles;
    for (const std::string name : {"a64", "b32", "c64"}) {
        // The scripts are empty, so a file that is found but has no bytes must still count as
        // found.
        bundles[name] = BundleFile::Compose({{"x/_platform64/" + name + ".bytes", ""}});
    }
    Update(bundles);
    Service<Variables>()._assetbundlesavepath = writable / "save/";
    // Of these four, only a64 has the lua mark, a name with 64 and a bundle. gone64 has no bundle,
    // b32 has the other number and c64 has no mark. The two kinds of line ending are mixed to show
    // that both are read.
    Files::Write(md5path() + "md5", "gone64:0:1:lua:\r\na64:0:1:lua:\r\nb32:0:1:lua:\nc64:0:1:\n");

    // The callback must not run inside the call itself, but two frames later it has.
    Script("Res.Manager.ExportLua(function() done = true end); assert(not done)");
    Step(2);
    Script("assert(done)");
    const LuaFileUtils& store = LuaFileUtils::Instance();
    EXPECT_TRUE(store.ReadFile("a64"));
    EXPECT_FALSE(store.ReadFile("b32") || store.ReadFile("c64"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("gone64")));
}

}  // namespace
