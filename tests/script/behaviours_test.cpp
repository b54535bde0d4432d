/*
 * Tests the adapters that pass engine events on to functions of a Lua table. View builds such a
 * table, whose functions write their names into the global `heard`, and each test attaches it
 * through SetLuaTable, causes events by stepping, toggling or dragging, and compares the names in
 * order. An error raised in one function must be logged without stopping the later ones.
 */
#include "engine/scene/templates.h"
#include "script/lua_behaviours.h"
#include "support/game_test.h"
#include "support/test_user.h"

namespace {

struct BehavioursTest : GameTest {
    /// An instance of a class whose functions of those names note their calls.
    Lua::Table View(const std::string& names) {
        // The functions sit in a class behind the metatable, so an adapter has to look them up
        // through __index. A star marks a call that came with an event, and a call is noted before
        // it fails.
        return Script<Lua::Table>("local names = '" + names + R"('
            heard = {}
            local class = {}
            for name in names:gmatch("%S+") do
                class[name] = function(self, event)
                    heard[#heard + 1] = name .. (event and "*" or "")
                    if self.failIn == name then error("broken " .. name) end
                end
            end
            view = setmetatable({}, {__index = class})
            return view)");
    }

    const std::string moments = "_Init _Awake _Start _OnEnable _OnDisable _OnDestroy";
    Handle<SceneObject> object = SceneObject::NewWidget("view");
};

TEST_F(BehavioursTest, AnActiveViewMissesItsCreationAndSurvivesAnError) {
    // The object is already active when the table arrives, so _Awake and the first _OnEnable have
    // passed and are not made up for.
    object->Add<Lua::LuaBehaviour>()->SetLuaTable(View(moments));
    Script("assert(view.sceneObject.name == 'view' and view.rectTransform == view.transform); view.failIn = '_Start'");
    Step();
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(Heard(), "_Init _Start _OnDisable _OnEnable");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("broken _Start")));
}

TEST_F(BehavioursTest, AdaptersShareOneTableUntilTheViewIsDestroyed) {
    const Lua::Table table = View(moments + " OnPointerClick LateUpdate");
    EXPECT_TRUE(Lua::LuaPointerBehavior::Have(table) && Lua::LuaUpdateBehavior::Have(table));
    EXPECT_FALSE(Lua::LuaDragBehavior::Have(table));

    // While the object is inactive, all adapters can get the table before anything runs, so here
    // _Awake and _OnEnable are heard.
    object->SetActive(false);
    const Handle<Lua::LuaBehaviour> lifecycle = object->Add<Lua::LuaBehaviour>();
    const Handle<Lua::LuaPointerBehavior> pointer = object->Add<Lua::LuaPointerBehavior>();
    object->Add<Lua::LuaUpdateBehavior>();
    object->ForEach<Lua::LuaBehaviourBase>([&](Lua::LuaBehaviourBase& adapter) { adapter.SetLuaTable(table); });
    object->SetActive(true);
    Step();
    // The script must know this class before an event can be handed to it.
    lua().Class<PointerEvent>("PointerEvent");
    // The table has no OnPointerDown, so this must pass without a call or an error.
    pointer->OnPointerDown(MakeRef<PointerEvent>());
    pointer->OnPointerClick(MakeRef<PointerEvent>());
    EXPECT_EQ(Heard(), "_Init _Awake _OnEnable _Start LateUpdate OnPointerClick*");

    // Destroying one adapter ends the view for the others as well. The pointer adapter is still
    // there, but its click is no longer heard, nor is LateUpdate.
    lifecycle->Destroy();
    Step();
    EXPECT_THAT(Heard(), testing::EndsWith("_OnDisable _OnDestroy"));
    Step();
    pointer->OnPointerClick(MakeRef<PointerEvent>());
    EXPECT_EQ(Heard(), "");
}

TEST_F(BehavioursTest, ADragReachesTheScriptEvenAfterAnErrorInIt) {
    Instantiate(Template(R"({"rect": {},
        "components": [{"kind": "Canvas"}, {"kind": "Raycaster"}, {"kind": "PointerDispatcher"}],
        "children": [{"name": "pad", "rect": {"sizeDelta": [200, 200]}, "components": [{"kind": "Image"}]}]})"));
    const Lua::Table table = View("OnBeginDrag OnDrag OnEndDrag");
    EXPECT_TRUE(Lua::LuaDragBehavior::Have(table) && !Lua::LuaPointerBehavior::Have(table));
    SceneObject::Find("pad")->Add<Lua::LuaDragBehavior>()->SetLuaTable(table);
    Script("view.failIn = 'OnBeginDrag'");
    Step(2);

    const Vec2 middle = TestUser::PlaceOf("pad");
    // The drag is made in two moves, hence two OnDrag calls. The error in OnBeginDrag does not end
    // the drag.
    TestUser(*this).Drag(middle, middle + Vec2(60, 0), 2);
    EXPECT_EQ(Heard(), "OnBeginDrag* OnDrag* OnDrag* OnEndDrag*");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("broken OnBeginDrag")));
}

TEST_F(BehavioursTest, DisposingOfAListenerReleasesWhatItStillHolds) {
    const int before = lua().referenceCount();
    const Lua::Table table = View("Hear");
    Lua::Function function = table.GetFunction("Hear");
    const auto listener = MakeRef<LuaEventData>(table, function);
    // The function is released through the test's own handle first, so Dispose has to cope with
    // that, and with being called twice.
    function.Release();
    listener->Dispose();
    listener->Dispose();
    // The test's own table handle is empty too, although only the listener was disposed of.
    EXPECT_FALSE(table || listener->self || listener->func);
    EXPECT_EQ(lua().referenceCount(), before);
}

}  // namespace
