#include "script/lua_behaviours.h"
#include "support/game_test.h"

namespace {

struct BehavioursTest : GameTest {
    /// An instance of a class whose functions of those names note their calls.
    Lua::Table View(const std::string& names) {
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

    std::string Heard() { return Script<std::string>("local all = table.concat(heard, ' '); heard = {}; return all"); }

    const std::string moments = "_Init _Awake _Start _OnEnable _OnDisable _OnDestroy";
    Handle<SceneObject> object = SceneObject::NewWidget("view");
};

TEST_F(BehavioursTest, AnActiveViewMissesItsCreationAndSurvivesAnError) {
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

    object->SetActive(false);
    const Handle<Lua::LuaBehaviour> lifecycle = object->Add<Lua::LuaBehaviour>();
    const Handle<Lua::LuaPointerBehavior> pointer = object->Add<Lua::LuaPointerBehavior>();
    object->Add<Lua::LuaUpdateBehavior>();
    object->ForEach<Lua::LuaBehaviourBase>([&](Lua::LuaBehaviourBase& adapter) { adapter.SetLuaTable(table); });
    object->SetActive(true);
    Step();
    lua().Class<PointerEvent>("PointerEvent");
    pointer->OnPointerDown(MakeRef<PointerEvent>());
    pointer->OnPointerClick(MakeRef<PointerEvent>());
    EXPECT_EQ(Heard(), "_Init _Awake _OnEnable _Start LateUpdate OnPointerClick*");

    lifecycle->Destroy();
    Step();
    EXPECT_THAT(Heard(), testing::EndsWith("_OnDisable _OnDestroy"));
    Step();
    pointer->OnPointerClick(MakeRef<PointerEvent>());
    EXPECT_EQ(Heard(), "");
}

}  // namespace
