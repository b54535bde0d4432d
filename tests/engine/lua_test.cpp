/*
 * Runs short Lua scripts against a few bound C++ types and checks values, error texts and
 * reference counts from both sides. The fixture binds the types, then a test runs source through
 * Script, or through ScriptError when the source has to fail. Globals outlive a chunk, so many
 * tests prepare state in one call and use it in later ones. Failures inside finalisers and
 * profiler callbacks reach no caller; they are logged, and TakeErrors collects them. Lifetime
 * tests run CollectAll, then Step, then read a count, because the collector itself frees no bound
 * object.
 */
#include "engine/io/files.h"
#include "script/lua_manager.h"
#include "support/game_test.h"

namespace {

// Offers the kinds of member that the bindings must carry: a small integer, a 64-bit one, a
// struct, a reference, shared collections, an event and callbacks. A Ref can be made from a plain
// pointer to it, which the Hand binding relies on.
struct Item : Counted {
    virtual std::string Label() const { return "item"; }
    // Whole-number division: a weight of 12 in 3 parts gives 4, and a weight of 1 in 2 parts gives
    // 0. The throw lets tests see a C++ exception arrive in a script as an error with the member's
    // name and the script's place.
    int Share(int parts) const {
        if (parts == 0) throw Error("no share of 0 parts");
        return weight / parts;
    }
    // Takes a struct by value. From the default place, the point (3, 4, 0) is 5 away, a number
    // that the direct call test counts on.
    float Reach(Vec3 point) const { return Distance(place, point); }
    // Looks like a plain reader, but once price holds a script function this call runs a script.
    // The direct call test uses it for that reason.
    int Priced(int count) const { return price(count); }

    int weight = 1;
    // Scripts see this as a boxed 64-bit integer, since a Lua number is a double and cannot tell
    // 2^53 + 1 from 2^53.
    int64_t serial = 0;
    Vec3 place;
    Ref<Item> inner;
    // Has a reference count of its own. A test that keeps a second reference sees 2 while the item
    // lives and 1 once the item is freed, without holding the item itself.
    ListRef<Ref<Item>> contents = MakeList<Ref<Item>>();
    // Bound with a getter alone: a script can change the entries but cannot put another map here.
    MapRef<int, std::string> notes = MakeMap<int, std::string>();
    Event<int> dropped;
    // The default gives 20 for a count of 2. A script may replace it with a function of its own.
    Callback<int(int)> price = [](int count) { return 10 * count; };
    // Empty until a script assigns it. The bound Hand calls it with the item itself, so a script
    // can make C++ call straight back into a script.
    Callback<void(Ref<Item>)> handed;
};

// Bound without a Label of its own. A script's call finds the binding of Item, and the virtual
// call then picks this override.
struct Sword : Item {
    std::string Label() const override { return "sword"; }
};

// Is not registered with the bindings, so a script has to see it as its nearest bound base,
// Game.Sword.
struct UnboundSword final : Sword {};

// GoogleTest builds a new fixture for each test, so the classes are bound before the test's first
// script. Many expected error texts contain the class and member names given here, so renaming a
// binding breaks them.
class LuaTest : public GameTest {
protected:
    LuaTest() {
        // Split returns a pair, which reaches a script as two values: a weight of 1 split at 3
        // gives 3 and -2. Hand makes a new Ref from the plain reference, so the callback receives
        // a counted reference to the same object.
        lua()
            .Class<Item>("Game.Item")
            .Constructor<>()
            .Method("Label", &Item::Label)
            .Method("Split", [](Item& item, int part) { return std::pair(part, item.weight - part); })
            .Method("Share", &Item::Share)
            .Method("Reach", &Item::Reach)
            .Method("Priced", &Item::Priced)
            .Field("inner", &Item::inner)
            .Field("weight", &Item::weight)
            .Field("serial", &Item::serial)
            .Field("place", &Item::place)
            .Field("contents", &Item::contents)
            .Getter("notes", &Item::notes)
            .Field("dropped", &Item::dropped)
            .Field("price", &Item::price)
            .Field("handed", &Item::handed)
            .Method("Hand", [](Item& item) { item.handed(Ref<Item>(&item)); });
        // The declared result is Ref<Item> while the object is an UnboundSword. The script must
        // still get a Game.Sword, which shows that the class is chosen by the object's real type
        // and not by the declared one.
        lua().Class<Sword, Item>("Game.Sword").Function("New", [] { return Ref<Item>(MakeRef<UnboundSword>()); });
    }
};

// The sword also serves as a table key. Table lookup goes by raw identity and ignores __eq, so two
// boxes that merely compare equal would fail here.
TEST_F(LuaTest, OneObjectIsOneValueOfItsNearestBoundClass) {
    // Label is replaced on the base class after the sword has already called it. The second call
    // must give the new function, so the first lookup may not be kept for good.
    Script(R"(
        local bag, sword = Game.Item.New(), Game.Sword()
        bag.contents:Add(sword)
        assert(bag.contents[1] == sword and ({[sword] = true})[bag.contents[1]])
        assert(sword:Label() == "sword" and getmetatable(sword) == "Game.Sword")
        local object = SceneObject.New("a")
        assert(object.transform.sceneObject == object and object:Get("Transform") == object.transform)

        Game.Item.Label = function() return "patched" end
        assert(sword:Label() == "patched")
    )");
}

// Reading a struct gives a copy and reading a collection gives the shared one. Setting
// item.place.x therefore leaves the item at (2, 4, 5), which is 2 * (1, 2, 3) less (0, 0, 1),
// while writes to item.notes stay.
TEST_F(LuaTest, ValuesAreCopiedAndCollectionsShared) {
    // The map keeps insertion order, so adding 7, 3 and 5 and then removing 3 leaves "7a5c".
    // Removal during iteration is allowed: round 1 removes position 1 of three, round 2 removes
    // position 2 of the remaining two, and the loop ends with one left. Bytes are indexed from 1,
    // but ToString counts its start from 0, so ToString(1, 2) of "Hello" gives "el".
    Script(R"(
        local item = Game.Item()
        item.place = 2 * Vec3(1, 2, 3) - Vec3(0, 0, 1)
        item.place.x = 99
        assert(item.place == Vec3(2, 4, 5) and item.place ~= Vec2(2, 4))
        assert((Quat.Euler(0, 90, 0) * Vec3(0, 0, 1)).x > 0.999)

        item.notes[7] = "a"
        item.notes[3] = "b"
        item.notes[5] = "c"
        item.notes[3] = nil
        local seen = ""
        for key, value in item.notes:Items() do seen = seen .. key .. value end
        assert(seen == "7a5c" and #item.notes == 2 and item.notes[3] == nil)

        item.contents = { Game.Item(), Game.Item(), Game.Item() }
        for i in item.contents:Items() do item.contents:RemoveAt(i) end
        assert(#item.contents == 1)

        item.serial = 9007199254740993LL
        assert(item.serial == 9007199254740993LL)
        local bytes = Bytes("hello")
        bytes[1] = 72
        assert(#bytes == 5 and bytes:ToString() == "Hello" and bytes:ToString(1, 2) == "el")
        assert(select(2, item:Split(3)) == -2 and item.price(2) == 20)
    )");
}

TEST_F(LuaTest, MisuseRaisesAnErrorThatNamesTheMemberAndThePlace) {
    // Both are globals because every case below runs as a chunk of its own and has to find them.
    Script("item, gone = Game.Item(), SceneObject.New('gone'); gone:Destroy()");
    Step();
    Script("assert(Exists(item) and not Exists(gone) and not Exists(nil))");
    const std::pair<const char*, const char*> cases[] = {
        {"\nreturn gone.name", "test:2: SceneObject.name: the object has been destroyed"},
        {"return gone.layer", "test:1: SceneObject.layer: the object has been destroyed"},
        {"item.Share(3)", "Game.Item.Share: expected Item, got number"},
        {"item:Share(0/0)", "Game.Item.Share: argument 1: expected a number from"},
        {"item:Share(0)", "test:1: Game.Item.Share: no share of 0 parts"},
        {"item:Reach(Vec2())", "Game.Item.Reach: argument 1: expected Vec3, got Vec2"},
        {"item.inner = Vec2()", "Game.Item.inner: expected Item, got Vec2"},
        {"item.weight = 'x'", "Game.Item.weight: expected number, got string"},
        {"item.weight = 2^40", "Game.Item.weight: expected a number from"},
        {"item.place = Vec3(0/0)", "Vec3.New: argument 1: expected number, got NaN"},
        {"item.Split(3)", "Game.Item.Split: expected Item, got number"},
        {"item.Label(io.stdout)", "expected Item, got userdata"},
        {"item.Label(newproxy())", "expected Item, got userdata"},
        {"item.contents:Add(Vec2())", "argument 1: expected Item, got Vec2"},
        {"return item.contents[1]", "position 1 is out of range for 0 items"},
        {"return item.colour", "test:1: Game.Item has no member colour"},
        {"item.notes = nil", "Game.Item.notes cannot be set"},
        {"Time.speed = 1", "Time has no member speed"},
        {"return Ease.Wobble", "Ease has no member Wobble"},
        {"Sequence():SetEase(99)", "99 is no Ease"},
        {"Bytes(true)", "fit none of its forms: (int64) (Bytes or string)"},
        {"Bytes(4):ToString(2, 3)", "out of range"},
        {"SceneObject.New('a'):Add('TextAsset')", "cannot be added"},
        {"item.dropped = function() item.dropped(1) end item.dropped(1)", "nested too deeply"},
        {"error({})", "a script raised a table"},
    };
    // The source is streamed into the failure text, since one expectation serves the whole table.
    for (const auto& [source, message] : cases) EXPECT_THAT(ScriptError(source), HasSubstr(message)) << source;
    // ScriptError gives the traceback along with the message, so the name of the failing function
    // can be found in it.
    EXPECT_THAT(ScriptError("local function inner() error('x') end inner()"), HasSubstr("in function 'inner'"));
}

// Fields, and members that only read, are called directly from compiled code (fast_call.h).
TEST_F(LuaTest, CompiledCodeCallsFieldsAndReadersDirectlyWithTheSameResultsAndErrors) {
    const auto item = MakeRef<Item>();
    // Divides evenly by 1, 2 and 3, the parts that the loop asks for, so that the expected sum
    // stays in whole numbers.
    item->weight = 12;
    lua().globals().Set("item", item);
    // Later checks use the difference from this value, so direct calls made earlier do not matter.
    const uint64_t before = lua().directCallCount();
    // Each round adds 12 for the weight and 5 for the reach, hence 200 * 17. Priced adds 10 * i,
    // in total 10 * 200 * 201 / 2. Over 1 to 200, i % 3 is 0 in 66 rounds and 1 or 2 in 67 rounds
    // each, so Share gives 12 sixty-six times, and 6 and 4 sixty-seven times each.
    Script(R"(
        local other, sum, same = Game.Item(), 0, true
        for i = 1, 200 do
            item.weight = 12
            item.inner = i % 2 == 0 and other or nil
            sum = sum + item.weight + item:Share(i % 3 + 1) + item:Reach(Vec3(3, 4, 0)) + item:Priced(i)
            same = same and (item.inner == (i % 2 == 0 and other or nil))
        end
        assert(sum == 200 * 17 + 10 * 200 * 201 / 2 + 4 * 67 + 6 * 67 + 12 * 66 and same, sum)
        assert(item:Share(0LL + 2) == 6)
    )");
    // A round makes seven direct calls: it sets weight and inner, reads each of them once, and
    // calls Share, Reach and Priced. The rounds that run before the loop is compiled count as
    // well. The added 1 is the final Share, and the 1 taken away is that same call, whose boxed
    // argument sends it by the usual road.
    EXPECT_EQ(lua().directCallCount() - before, 200 * 7 + 1 - 1) << "all but the call with a boxed integer";

    // What goes wrong in compiled code is raised as on the usual road.
    EXPECT_THAT(ScriptError("for i = 1, 200 do item:Share(i < 150 and 1 or 0) end"),
                HasSubstr("test:1: Game.Item.Share: no share of 0 parts"));
    // The first 149 rounds pass a good value, enough for LuaJIT to compile the loop by its default
    // settings, so the bad value in round 150 meets compiled code.
    EXPECT_THAT(ScriptError("for i = 1, 200 do item:Share(i < 150 and 1 or 0/0) end"),
                HasSubstr("Game.Item.Share: argument 1: expected a number from"));
    // The dot passes the receiver explicitly, so the wrong type can be put in the place of the
    // object itself and not just in an argument.
    EXPECT_THAT(ScriptError("for i = 1, 200 do item.Reach(i < 150 and item or Vec2(), Vec3()) end"),
                HasSubstr("Game.Item.Reach: expected Item, got Vec2"));

    // A reader that turns out to call the scripts back keeps to the usual road from then on.
    Script(R"(
        item.price = function(count) return count + 1 end
        for i = 1, 200 do assert(item:Priced(i) == i + 1) end
    )");
    // Read after the loop, when Priced has already moved to the usual road. One more call must
    // then leave the counter as it is.
    const uint64_t after = lua().directCallCount();
    Script("assert(item:Priced(1) == 2)");
    EXPECT_EQ(lua().directCallCount(), after);
}

// No value but a box can wear a box's metatable: `debug.setmetatable` gives none of them away. A table can, by
// `setmetatable`, once `debug` has fetched one. Each road refuses that table as the usual one does: in compiled
// code, which first meets the member with real boxes, in the interpreter, and on the usual road itself.
TEST_F(LuaTest, AValueThatOnlyWearsABoxsMetatableIsRefusedOnEveryRoad) {
    // The helpers reach the bindings' inner tables through upvalues found by name: "getters",
    // "setters", "functions" and "slow". Renaming one of these in the bindings breaks the test.
    // errorOf passes 100 genuine values and then 200 forged ones, and insists on a single distinct
    // message, so the text may not change when the loop gets compiled. Forge needs its order: the
    // compiled run comes first, then jit.off and jit.flush drop the traces so that the second run
    // is really interpreted.
    Script(R"(
        local function upvalue(f, name)
            for i = 1, 64 do
                local key, value = debug.getupvalue(f, i)
                if key == name then return value end
            end
        end
        function membersOf(value, role)
            local meta = debug.getmetatable(value)
            return upvalue(role == "setters" and meta.__newindex or meta.__index, role)
        end

        -- Calls the member 300 times and gives the one error that the forged value met, less its place.
        local function errorOf(member, call, genuine, forged)
            local messages, count = {}, 0
            for i = 1, 300 do
                local ok, message = pcall(call, member, i <= 100 and genuine or forged)
                if not ok then
                    message = message:gsub("^[^:]*:%d+: ", "")
                    if not messages[message] then count = count + 1 end
                    messages[message] = true
                end
            end
            assert(count == 1, "the forged value met " .. count .. " errors")
            return next(messages)
        end

        function Forge(forged, genuine, owner, role, name, call)
            local member = membersOf(owner, role)[name]
            setmetatable(forged, debug.getmetatable(genuine))
            local traces = 0
            local function count(what) if what == "stop" then traces = traces + 1 end end
            jit.attach(count, "trace")
            local compiled = errorOf(member, call, genuine, forged)
            jit.attach(count)
            assert(traces > 0, "nothing was compiled")
            jit.off()
            jit.flush()
            local interpreted = errorOf(member, call, genuine, forged)
            jit.on()
            local usual = errorOf(upvalue(member, "slow"), call, genuine, forged)
            return compiled, interpreted, usual
        end

        item, bounds, object = Game.Item(), Bounds(Vec3(), Vec3(2, 2, 2)), SceneObject.New("real")
        -- A light userdata that points at something other than a box.
        light = select(2, debug.getupvalue(SceneObject.New, 1))
        assert(type(light) == "userdata" and light ~= require("cjson").null)
    )");
    // Holds Lua expressions as text, to be pasted into a call of Forge; only the message is
    // compared as it stands. The role names the inner table that holds the member.
    struct Case {
        const char* forged;
        const char* genuine;
        const char* owner;
        const char* role;
        const char* name;
        const char* call;
        // The whole text and not a part of it, since errorOf has already cut off the leading
        // place.
        const char* message;
    };
    // The forged table turns up in four positions: as an argument, as the object of a getter, as
    // the object of a method and as the value given to a setter.
    const Case cases[] = {
        {"{}", "Vec3()", "bounds", "functions", "Contains", "function(f, v) return f(bounds, v) end",
         "Bounds.Contains: argument 1: expected Vec3, got table"},
        {"{}", "object", "object", "getters", "active", "function(f, v) return f(v) end",
         "SceneObject.active: expected SceneObject, got table"},
        {"{}", "item", "item", "functions", "Share", "function(f, v) return f(v, 2) end",
         "Game.Item.Share: expected Item, got table"},
        {"{}", "Game.Item()", "item", "setters", "inner", "function(f, v) return f(item, v) end",
         "Game.Item.inner: expected Item, got table"},
    };
    // What wore a box's metatable before, and could be read as a box: none of it can now.
    Script(R"(
        for _, forged in ipairs({ false, require('cjson').null, newproxy(false), light, io.stdout, 1 }) do
            if forged == false then forged = nil end
            for _, genuine in ipairs({ Vec3(), object, item }) do
                local ok = pcall(debug.setmetatable, forged, debug.getmetatable(genuine))
                assert(not ok and debug.getmetatable(forged) ~= debug.getmetatable(genuine), tostring(forged))
            end
        end
    )");
    for (const Case& forgery : cases) {
        // Doubled braces come out of fmt as single ones. They make a Lua table around the call,
        // which gathers Forge's three results into one vector.
        const auto roads = Script<std::vector<std::string>>(fmt::format("return {{Forge({}, {}, {}, '{}', '{}', {})}}",
                                                                        forgery.forged, forgery.genuine, forgery.owner,
                                                                        forgery.role, forgery.name, forgery.call));
        // An ASSERT, because the next line indexes the vector.
        ASSERT_EQ(roads.size(), 3u);
        const std::string &compiled = roads[0], &interpreted = roads[1], &usual = roads[2];
        const std::string label = fmt::format("{} as {}, {}", forgery.forged, forgery.genuine, forgery.name);
        // The usual road is held to the literal text first, and the other two are then compared
        // with it.
        EXPECT_EQ(usual, forgery.message) << label;
        EXPECT_EQ(compiled, usual) << label;
        EXPECT_EQ(interpreted, usual) << label;
    }
}

// A getter that gives none gives nil, whatever a script has put into the registry, and its loop compiles.
TEST_F(LuaTest, AGetterThatGivesNoneGivesNilAndItsLoopCompiles) {
    // A new object at the root has no parent, and a new item has no inner, so both getters have
    // nothing to give. The planted registry entry would show up as a value that is not nil. The
    // select call also checks that the getter returns one nil and not an empty list of results.
    // Calling jit.attach again without an event removes the callback, so that aborts are counted
    // for the loop alone.
    const auto counts = Script<std::vector<int>>(R"(
        local root, item = SceneObject.New("root").transform, Game.Item()
        debug.getregistry()[-1] = "planted"
        local aborts = 0
        local function count(what) if what == "abort" then aborts = aborts + 1 end end
        jit.attach(count, "trace")
        local parents, inners = 0, 0
        for i = 1, 1000 do
            if root.parent ~= nil then parents = parents + 1 end
            if item.inner ~= nil then inners = inners + 1 end
        end
        jit.attach(count)
        jit.off()
        local interpreted = root.parent == nil and select("#", item.inner) == 1 and item.inner == nil
        jit.on()
        return {parents + inners, interpreted and 1 or 0, aborts}
    )");
    ASSERT_EQ(counts.size(), 3u);
    EXPECT_EQ(counts[0], 0) << "compiled code gave the registry's value";
    EXPECT_EQ(counts[1], 1) << "the interpreter gave the registry's value";
    // An abort would mean that LuaJIT had started to record the loop and given up, for example
    // over a call that it cannot compile.
    EXPECT_EQ(counts[2], 0) << "traces aborted";
}

// A hook that raises can leave a direct call unsettled anywhere in it; the next call must not take that for
// its own outcome.
TEST_F(LuaTest, ADirectCallThatAHookCutShortLeavesNothingForTheNext) {
    const auto item = MakeRef<Item>();
    lua().globals().Set("item", item);
    // Cut 1 raises at the first line run inside the bindings' own chunk, cut 2 at the second, and
    // so on. A cut beyond the last line that the getter runs raises nothing, and the round is then
    // a plain read.
    for (int cut = 1; cut <= 12; ++cut) {
        // A record that has no script value yet, so that reading it leaves a result for the script to take.
        item->inner = MakeRef<Item>();
        // The one pair of braces takes the cut number, so a table constructor in this script would
        // need doubled braces. Level 2 in the hook is the function whose line is about to run.
        // After the cut, reading weight must give a number; a result left over from the read of
        // inner would show up here as an item.
        Script(fmt::format(R"(
            local lines = 0
            debug.sethook(function()
                if debug.getinfo(2, "S").source == "=bindings" then
                    lines = lines + 1
                    if lines == {} then error("cut") end
                end
            end, "l")
            pcall(function() return item.inner end)
            debug.sethook()
            local weight = item.weight
            assert(type(weight) == "number", "got " .. tostring(weight))
            assert(item:Share(1) == 1 and getmetatable(item.inner) == "Game.Item")
        )",
                           cut));
    }
}

// The error passes from the script handler through the C++ event and back into pcall, all inside a
// coroutine.
TEST_F(LuaTest, ACoroutineGoesOnInCompiledCodeAfterCatchingTheErrorOfAHandler) {
    // Each of the 300 rounds catches one error and then runs a loop that fills 100 places, so the
    // sum is 300 * 100 = 30000. A round that broke off early or miscounted would change it.
    EXPECT_EQ(Script<int>(R"(
        local item = Game.Item()
        item.dropped:Add(function() error("refused") end)
        local function count(limit)
            local made = {}
            for i = 1, limit do made[i] = { i } end
            return #made
        end
        return coroutine.wrap(function()
            local sum = 0
            for _ = 1, 300 do
                assert(not pcall(item.dropped, 1))
                sum = sum + count(100)
            end
            return sum
        end)()
    )"),
              30000);
}

TEST_F(LuaTest, SlotsTakeScriptFunctionsAndRunInsideCoroutines) {
    // The same function is added twice and removed once, which must leave one entry. The call
    // inside the coroutine therefore brings total to 1, where removing both would leave 0 and
    // removing none would give 2.
    const auto item = Script<Ref<Item>>(R"(
        local item = Game.Item()
        total = 0
        local function add(n) total = total + n end
        item.dropped:Add(add)
        item.dropped:Add(add)
        item.dropped:Remove(add)
        coroutine.wrap(function() item.dropped(1) end)()
        item.price = function(count) return count + total end
        return item
    )");
    // Called from C++ this time: total goes from 1 to 11, so the script's price gives 100 + 11 =
    // 111.
    item->dropped(10);
    EXPECT_EQ(item->price(100), 111);

    // Held past the end of the scripts on purpose, to see what a handle does when its table is
    // gone.
    const Lua::Table kept = lua().globals();
    // Takes the script manager down while C++ still holds the event, the callback and the table.
    // All three must then test as empty.
    Lua::LuaManager::instance()->sceneObject()->Destroy();
    Step();
    lua();
    EXPECT_FALSE(item->dropped || item->price || kept);
    // Raising the event after its script handler is gone must do nothing, not call into the closed
    // scripts.
    item->dropped(1);
    // What the scripts held is released too, which leaves the reference in this test.
    EXPECT_EQ(item->refCount(), 1);
}

TEST_F(LuaTest, RecordKeepsItsValueWhileEitherSideHoldsItAndIsFreedAfterBoth) {
    // The table has weak keys, so the mark lasts just as long as the script value that stands for
    // the item. Finding it again later proves that the value was kept and not made anew.
    auto item = Script<Ref<Item>>(R"(
        local item = Game.Item()
        marks = setmetatable({[item] = "mine"}, {__mode = "k"})
        return item
    )");
    // A second reference to the list, through which the item's end can be seen after the test has
    // let go of the item.
    const ListRef<Ref<Item>> contents = item->contents;
    // At this point C++ alone holds the item, and its script value must still survive the
    // collection.
    lua().CollectAll();
    // Moves the program's reference into a script global and clears the local one, so from here on
    // the script side alone holds the item.
    lua().globals().Set("again", std::exchange(item, nullptr));
    lua().CollectAll();
    Step();
    Script("assert(marks[again] == 'mine' and again.weight == 1); again = nil");
    lua().CollectAll();
    // One reference belongs to the item, which is still there, and one to this test. The Step that
    // follows frees the item and brings the count to 1.
    EXPECT_EQ(contents->refCount(), 2) << "nothing is freed under the collector";
    Step();
    EXPECT_EQ(contents->refCount(), 1);
}

// The collector may run a finaliser inside any call of the program's that makes a value, outside every
// protected call of the scripts.
TEST_F(LuaTest, AHandlerOfObjectsGetsEachAsItsOneValueAndLeavesTheStackAsItWas) {
    const auto handler = Script<Lua::Function>(R"(
        return function(object, item, other)
            assert(object == held and item == heldItem and (other == nil) == (held == nil), "mixed up")
            if item.weight < 0 then error("negative") end
        end)");
    const Handle<SceneObject> object = SceneObject::New("held");
    const Handle<SceneObject> gone = SceneObject::New("gone");
    const auto item = MakeRef<Item>();
    lua().globals().Set("heldItem", item);
    lua().globals().Set("held", object);
    // Far more calls than the stack has places: each that left a value behind would use one up.
    for (int i = 0; i < 140'000; ++i) {
        // Even rounds return normally and odd ones raise, so both ways out of the call are tested
        // for leftovers on the stack.
        item->weight = i % 2 == 0 ? 1 : -1;
        const std::string error = ErrorOf([&] { handler.Call(object, item, object); });
        ASSERT_EQ(error.empty(), i % 2 == 0) << i;
        if (!error.empty()) ASSERT_THAT(error, testing::HasSubstr("test:4: negative")) << i;
    }
    // The last round, 139,999, was odd and left -1, with which the handler would raise again.
    item->weight = 1;
    gone->Destroy();
    Step();
    // The handler compares its first argument with held. Clearing it makes the next call demand
    // nil for the handle of a destroyed object.
    lua().globals().Set("held", nullptr);
    handler.Call(Handle<SceneObject>(gone), item, Handle<SceneObject>(gone));
    EXPECT_EQ(Script<int>("return 1 + 1"), 2);
}

// Each way by which a script can give a value a finaliser, with a finaliser that raises or yields. The objects
// are dropped inside compiled loops, on the main thread and in a coroutine, so the collector runs finalisers there.
TEST_F(LuaTest, AFinaliserThatRaisesOrYieldsIsLoggedWhereverTheCollectorRunsIt) {
    // Each fragment gives a finaliser to one value and drops it. They read the globals finaliser
    // and guarded, which must be set before they run.
    const std::string_view installs[] = {
        "getmetatable(newproxy(true)).__gc = finaliser",
        "rawset(getmetatable(newproxy(true)), '__gc', finaliser)",
        "local p = newproxy(true); getmetatable(p).__gc = finaliser; newproxy(p)",
        "debug.setmetatable(newproxy(false), { __gc = finaliser })",
        "local own = {}; debug.setmetatable(newproxy(false), own); rawset(own, '__gc', finaliser)",
        "rawset(debug.getmetatable(newproxy(true)), '__gc', finaliser)",
        "ffi.gc(ffi.new('int[1]'), finaliser)",
        "ffi.new(guarded)",
    };
    // Each body adds to ran before it fails, so the scripts below can count finalisers that did
    // not finish. The second column is the part of the message that tells the two failures apart.
    const std::string_view finalisers[][2] = {
        {"local owner; finaliser = function() ran = ran + 1; owner.release() end", "attempt to index upvalue 'owner'"},
        {"finaliser = function() ran = ran + 1; coroutine.yield(1) end", "attempt to yield"},
    };
    // The two structs serve one finaliser each, because ffi.metatype accepts a type just once. The
    // last line makes sure that the compiler is on, as the test is about compiled loops.
    Script(R"(
        ffi = require("ffi")
        ffi.cdef("struct guarded1 { int n; }; struct guarded2 { int n; };")
        kind = 0
        assert(jit.status())
    )");
    for (const auto& [finaliser, error] : finalisers) {
        // Runs as a chunk of one line, so errors from the finaliser bear the place test:1, as
        // expected below.
        Script(finaliser);
        Script("kind = kind + 1; guarded = 'struct guarded' .. kind; ffi.metatype(guarded, { __gc = finaliser })");
        for (const std::string_view install : installs) {
            SCOPED_TRACE(install);
            // churn makes 200 objects and then up to 200,000 small tables, whose only use is to
            // drive the collector until enough finalisers have run. It runs in a coroutine first
            // and on the main thread after that. The closing collection clears what is left, so
            // that the next fragment does not count it.
            Script(fmt::format(R"(
                ran = 0
                local function churn()
                    for i = 1, 200 do {install} end
                    local garbage = 0
                    for i = 1, 200000 do
                        local t = {{ i }}
                        garbage = garbage + #t
                        if ran >= 200 then break end
                    end
                end
                coroutine.wrap(churn)()
                churn()
                assert(ran >= 200, "only " .. ran .. " finalisers ran")
                collectgarbage()
            )",
                               fmt::arg("install", install)));
            // Takes the log once per fragment, which ties the errors to the one named in the
            // trace.
            const std::vector<std::string> errors = TakeErrors();
            EXPECT_GE(errors.size(), 200u);
            EXPECT_THAT(errors, testing::Each(testing::AllOf(HasSubstr("a finaliser failed: test:1: "),
                                                             HasSubstr(error), HasSubstr("stack traceback:"))));
        }
    }
    // What cannot be called fails as a finaliser too.
    Script(R"(
        for i = 1, 100 do
            getmetatable(newproxy(true)).__gc = "not a function"
            ffi.gc(ffi.new("int[1]"), "not a function")
        end
        collectgarbage()
        collectgarbage()
    )");
    // 100 rounds with two values each make exactly 200 errors, one for each value.
    EXPECT_THAT(TakeErrors(),
                testing::AllOf(testing::SizeIs(200), testing::Each(HasSubstr("attempt to call a string value"))));
    // After so many failures inside the collector, an ordinary call must still work.
    EXPECT_EQ(Script<int>("return #Bytes(3)"), 3);
}

// A library's own userdata wear its metatable, which a script reaches by these roads. A finaliser written there,
// one that wraps the library's and then fails, runs guarded, in compiled loops as elsewhere.
TEST_F(LuaTest, AFinaliserWrittenIntoALibrarysMetatableIsGuarded) {
    // Pairs an expression that reaches the metatable with one that makes an object wearing it. The
    // first four roads lead to the table of file handles, the last to that of lpeg patterns.
    const std::string_view roads[][2] = {
        {"getmetatable(io.stdout)", "io.open('/dev/null')"},
        {"io.stdout.__index", "io.open('/dev/null')"},
        {"debug.getmetatable(io.stderr)", "io.open('/dev/null')"},
        {"debug.getfenv(io.open)", "io.open('/dev/null')"},
        {"getmetatable(lpeg.P(1))", "lpeg.P('x')"},
    };
    Script("lpeg = require('lpeg')");
    for (const auto& [road, make] : roads) {
        // The name is pasted in as jit.on or jit.off, so both the compiler and the interpreter are
        // covered.
        for (const std::string_view compiler : {"on", "off"}) {
            SCOPED_TRACE(fmt::format("{}, compiler {}", road, compiler));
            // The new finaliser calls the library's own first, so the object is really closed, and
            // then fails on a local that is nil. The original goes back into the table at the end;
            // otherwise the next road to the same table would wrap the wrapper.
            Script(fmt::format(R"(
            jit.{compiler}()
            meta = {road}
            local close = meta.__gc
            assert(type(close) == "function")
            meta.__gc = function(object) close(object); ran = ran + 1; local log; log.closed = true end
            assert(meta.__gc ~= close and {road} == meta)
            ran = 0
            local function churn()
                for i = 1, 200 do local object = {make} end
                for i = 1, 200000 do
                    local t = {{ i }}
                    if ran >= 200 then break end
                end
            end
            coroutine.wrap(churn)()
            churn()
            collectgarbage()
            assert(ran >= 200, "only " .. ran .. " finalisers ran")
            meta.__gc = close
            jit.on()
        )",
                               fmt::arg("road", road), fmt::arg("make", make), fmt::arg("compiler", compiler)));
            const std::vector<std::string> errors = TakeErrors();
            EXPECT_GE(errors.size(), 200u);
            EXPECT_THAT(errors, testing::Each(testing::AllOf(HasSubstr("a finaliser failed: test:"),
                                                             HasSubstr("attempt to index local 'log'"))));
        }
    }
    // The handles' methods, and what a script adds to the table, are where they were.
    Script(R"(
        local meta = getmetatable(io.stdout)
        meta.__index.described = function(file) return "a file" end
        assert(io.stdout:described() == "a file" and io.stdout.write == meta.write)
        assert(getmetatable(io.stdout) == getmetatable(io.stderr) and rawget(meta, "__gc") == nil)
        assert(getmetatable(lpeg.P(1)).__index == lpeg and getmetatable({}) == nil)
        local file = io.open("/dev/null")
        assert(file:read("*a") == "" and file:close())
    )");
    // A bound class's finaliser frees what its objects hold.
    EXPECT_THAT(ScriptError("debug.getmetatable(Game.Item()).__gc = function() end"),
                HasSubstr("test:1: the finaliser of a bound class belongs to the program"));
    // A plain assignment is refused, as checked above, but rawset skips __newindex and raises
    // nothing. Bound objects must go on working after it and after a full collection.
    Script("rawset(debug.getmetatable(Game.Item()), '__gc', function() error('ran') end)");
    lua().CollectAll();
    EXPECT_EQ(Script<int>("local item = Game.Item(); item.weight = 4; return item.weight"), 4);
}

// Each of these calls the script back from a library function, which keeps a frame on the native stack.
TEST_F(LuaTest, RecursionThroughALibraryFunctionEndsInStackOverflow) {
    const std::string_view recursions[] = {
        "local function expand(t) return (t:gsub('(%w+)', expand)) end; return expand('name')",
        "local lookup; lookup = setmetatable({}, { __index = function(_, k) return (k:gsub('%w+', lookup)) end }); "
        "return lookup.name",
        "local nested; nested = lpeg.Cmt(lpeg.P(1), function(s, i) return nested:match(s) and i end); "
        "return nested:match('ab')",
        "local again; again = lpeg.P(1) / function(s) return again:match(s) end; return lpeg.match(again, 'ab')",
        "local function again() return assert(coroutine.resume(coroutine.create(again))) end; return again()",
        "local function again() return coroutine.wrap(again)() end; return again()",
        "local function again() table.sort({ 3, 2, 1 }, function(a, b) again(); return a < b end) end; again()",
        "local function again() table.foreach({ 1 }, again) end; again()",
        "local t = setmetatable({}, { __tostring = function(s) return string.format('%s', s) end }); "
        "return tostring(t)",
        "local function again() return load(function() assert(again()) end) end; return assert(again())",
        "setmetatable(package.preload, { __index = function(_, name) return function() require(name .. 'x') end "
        "end }); require('x')",
        "local socket, ask = require('socket.core'), {}; "
        "function ask.getfd() socket.select({ ask }, nil, 0); return -1 end; socket.select({ ask }, nil, 0)",
        "local again; again = require('socket.core').protect(function() return again() end); return again()",
    };
    // The last two recursions need socket.core.
    Lua::LuaManager::OpenLuaSocket();
    Script("lpeg = require('lpeg')");
    for (const std::string_view recursion : recursions) {
        EXPECT_THAT(ScriptError(recursion), HasSubstr("stack overflow")) << recursion;
        // Shows that the overflow left the scripts usable. The table has an entry for a and none
        // for b, so "a b" becomes "c b"; the outer parentheses drop the count that gsub returns
        // second.
        EXPECT_EQ(Script<std::string>("return (('a b'):gsub('%w', { a = 'c' }))"), "c b");
    }
    // One recursion gave package.preload a metatable that supplies a loader for whatever name is
    // asked. With it in place, the next require could not fail to find its module.
    Script("setmetatable(package.preload, nil)");
    // Their own errors still name the script's place.
    EXPECT_THAT(ScriptError("require('absent')"), HasSubstr("test:1: module 'absent' not found"));
    // The inner pattern can match nothing at all, so repeating it might go on for ever, and lpeg
    // refuses to build it.
    EXPECT_THAT(ScriptError("return (lpeg.P(1) ^ 0) ^ 1"), HasSubstr("test:1: loop body may accept"));
}

// lpeg would write past its memory on these. Its compiler follows a deep tree on the native stack.
TEST_F(LuaTest, LpegRefusesPatternsTooLargeForIt) {
    Script("lpeg = require('lpeg')");
    // Counts of huge size in either direction, as a repetition of at least n or, when negative, of
    // at most n.
    for (const std::string_view count : {"2147483647", "2^31", "-2^31", "1e9"}) {
        EXPECT_THAT(ScriptError(fmt::format("return (lpeg.P('a') ^ {}):match('aaa')", count)),
                    HasSubstr("userdata length overflow"))
            << count;
    }
    // The low 32 bits of 2^32 are 0, and the pattern behaves as zero or more: it takes all three
    // letters and returns 4, the position after them.
    EXPECT_EQ(Script<int>("return (lpeg.P('a') ^ 2^32):match('aaa')"), 4);
    // A negative count sets an upper limit: three pairs fill six characters, so the match ends at
    // position 7.
    EXPECT_EQ(Script<int>("return (lpeg.P('ab') ^ -3):match('ababab')"), 7);
    const std::string_view deep[][2] = {
        {"p = lpeg.C(p)", "subcapture nesting too deep"},
        {"p = -p", "pattern nested too deeply"},
        {"p = #p", "pattern nested too deeply"},
        {"p = p * 'a'", "pattern nested too deeply"},
    };
    for (const auto& [wrap, error] : deep) {
        // Wraps a one-character pattern 10,001 times, just past what is accepted; the check after
        // the loop has 9,999 pass. Captures hit lpeg's own limit and so give another message.
        EXPECT_THAT(ScriptError(fmt::format(
                        "local p = lpeg.P(1); for i = 1, 10001 do {} end; return lpeg.match(p, 'a')", wrap)),
                    HasSubstr(error))
            << wrap;
    }
    // A pattern inside a grammar table must be measured like one that is passed directly.
    EXPECT_THAT(ScriptError("local p = lpeg.P(1); for i = 1, 10001 do p = #p end; return lpeg.match({ p }, 'a')"),
                HasSubstr("pattern nested too deeply"));
    // Just within the limit. A lookahead consumes nothing however often it is nested, so the match
    // ends at position 1.
    EXPECT_EQ(Script<int>("local p = lpeg.P(1); for i = 1, 9999 do p = #p end; return lpeg.match(p, 'a')"), 1);
    // Nested captures come outermost first, and the test takes the first result, "ab".
    EXPECT_EQ(Script<std::string>("return lpeg.match(lpeg.C(lpeg.C(lpeg.P('a')) * 'b'), 'ab')"), "ab");
}

// The profiler calls its callback in a protected call of its own, and ends the program when that fails.
TEST_F(LuaTest, AProfilerCallbackThatFailsIsLogged) {
    Script(R"(
        local profiler = require("jit.profile")
        local calls = 0
        profiler.start("i1", function(thread, samples, state)
            calls = calls + 1
            local samples
            samples.n = 1
        end)
        -- The profiler calls back from the interpreter.
        local function busy()
            local sum = 0
            for i = 1, 1e10 do
                sum = sum + i % 7
                if calls >= 3 then break end
            end
        end
        jit.off(busy)
        busy()
        profiler.stop()
        assert(calls >= 3)
    )");
    const std::vector<std::string> errors = TakeErrors();
    EXPECT_GE(errors.size(), 3u);
    EXPECT_THAT(errors, testing::Each(HasSubstr("a profiler callback failed: test:7: attempt to index local")));
    // A callback that is no function is refused at once, by start itself, and never reaches the
    // profiler.
    EXPECT_THAT(ScriptError("require('jit.profile').start('i1', 5)"), HasSubstr("bad argument #2"));
}

// A finaliser runs inside whatever made a value, here the program's own calls, which are at the bottom of
// the stack; the handler that it reaches is then called from within a script after all.
TEST_F(LuaTest, AFinaliserThatHandsObjectsToAHandlerCallsItAsFromAScript) {
    const auto item = MakeRef<Item>();
    lua().globals().Set("item", item);
    // Sets up 200 proxies, each with a finaliser that calls Hand, which in turn calls the script
    // function stored in handed.
    Script(R"(
        handedOver = 0
        item.handed = function(other)
            assert(other == item, "mixed up")
            handedOver = handedOver + 1
            if handedOver % 2 == 0 then error("every second one") end
        end
        for i = 1, 200 do getmetatable(newproxy(true)).__gc = function() item:Hand() end end
    )");
    int handedOver = 0;
    // Drives the collector from C++ alone. The 50 keys are used in turn, so from the fifty-first
    // round on each new table turns an older one into garbage. The limit of 20,000 rounds keeps
    // the test from hanging if finalisers fail to run.
    for (int i = 0; i < 20'000 && handedOver < 200; ++i) {
        lua().globals().Set(fmt::format("key{}", i % 50), Lua::Table::New());
        handedOver = Script<int>("return handedOver");
    }
    EXPECT_EQ(handedOver, 200);
    const std::vector<std::string> errors = TakeErrors();
    EXPECT_EQ(errors.size(), 100u);
    EXPECT_THAT(errors, testing::Each(HasSubstr("Game.Item.Hand: test:6: every second one")));
    // The same handler called straight from C++. This is call 201, an odd one, so it does not
    // raise.
    item->handed(item);
    EXPECT_EQ(Script<int>("return handedOver"), 201);
}

TEST_F(LuaTest, AProxyKeepsEveryMetamethodOfTheTableThatTheScriptSees) {
    // Metamethods are written both by assignment and by rawset, and both must take effect on the
    // proxy. Without __le, Lua 5.1 answers p <= twin as not (twin < p), which __lt makes true. p
    // and q stay unequal although __eq says true, because it is consulted only when both sides
    // share it, and q has a table of its own.
    Script(R"(
        local p, q = newproxy(true), newproxy(true)
        local meta = getmetatable(p)
        assert(debug.getmetatable(p) == meta and getmetatable(newproxy(p)) == meta and getmetatable(q) ~= meta)
        assert(getmetatable(newproxy(false)) == nil and getmetatable(newproxy()) == nil)
        local stored = {}
        meta.__index = { size = 3 }
        assert(p.size == 3 and p.other == nil)
        rawset(meta, "__index", function(self, key) return key .. "!" end)
        rawset(meta, "__newindex", stored)
        p.x = 5
        meta.__call = function(self, a, b) return a + b end
        meta.__len = function() return 7 end
        meta.__concat = function(a, b) return "joined" end
        meta.__add = function(a, b) return type(a) == "number" and a or 100 end
        meta.__unm = function() return "negated" end
        meta.__tostring = function() return "a proxy" end
        meta.__eq = function() return true end
        meta.__lt = function(a, b) return rawequal(a, p) end
        assert(p.key == "key!" and stored.x == 5 and p(1, 2) == 3 and #p == 7 and p .. "s" == "joined")
        assert("s" .. p == "joined" and p + 1 == 100 and 1 + p == 1 and -p == "negated" and tostring(p) == "a proxy")
        local twin = newproxy(p)
        assert(p == twin and p < twin and p <= twin and not (twin < p) and p ~= q)
        assert(tostring(q):match("^userdata: 0x%x+$"))
    )");
    EXPECT_THAT(ScriptError("local p = newproxy(true); return p.x"),
                HasSubstr("test:1: attempt to index a userdata value"));
    EXPECT_THAT(ScriptError("return newproxy(true) < newproxy(true)"),
                HasSubstr("attempt to compare two userdata values"));
    // A table cannot serve as the model for a proxy, and neither can a proxy that was made without
    // a metatable.
    EXPECT_THAT(ScriptError("return newproxy({})"), HasSubstr("boolean or proxy expected"));
    EXPECT_THAT(ScriptError("return newproxy(newproxy(false))"), HasSubstr("boolean or proxy expected"));
}

TEST_F(LuaTest, NoValueTakesTheMetatableOfABoxAndNoBoxLosesIt) {
    // machine is a plain userdata without a metatable, taken from an upvalue of the second package
    // loader. It serves below as a target.
    Script(R"(
        item = Game.Item()
        boxMeta = debug.getmetatable(item)
        machine = select(2, debug.getupvalue(package.loaders[2], 1))
        assert(type(machine) == "userdata" and getmetatable(machine) == nil)
    )");
    // Covers values of different kinds, among them a bound one: Vec3 may not take the metatable of
    // Item either.
    const std::string_view targets[] = {"nil", "machine", "newproxy(false)", "newproxy(true)",
                                        "{}",  "1",       "Vec3(1, 2, 3)"};
    for (const std::string_view target : targets) {
        EXPECT_THAT(ScriptError(fmt::format("debug.setmetatable({}, boxMeta)", target)),
                    HasSubstr("test:1: debug.setmetatable: the metatable of a bound class is for its objects alone"))
            << target;
    }
    // Tried with a table and with nil, since removing the metatable would strip the object as
    // surely as replacing it.
    EXPECT_THAT(ScriptError("debug.setmetatable(item, {})"), HasSubstr("a bound object keeps its metatable"));
    EXPECT_THAT(ScriptError("debug.setmetatable(item, nil)"), HasSubstr("a bound object keeps its metatable"));
    // Whatever the replacements keep, a script cannot use it to do what they refuse.
    Script(R"(
        for _, replacement in ipairs({ newproxy, debug.setmetatable, debug.getmetatable, load, loadfile, dofile }) do
            for i = 1, 8 do
                local _, kept = debug.getupvalue(replacement, i)
                assert(type(kept) ~= "function" or kept(newproxy(false)) == nil, "a replacement keeps a function")
            end
        end
    )");
    // The refusals must have changed nothing, and a plain proxy must still accept a table of its
    // own and give it up again.
    Script(R"(
        assert(item.weight == 1 and getmetatable(nil) == nil and debug.getmetatable(machine) == nil)
        local own = { __index = function() return "found" end }
        local u = newproxy(false)
        assert(debug.setmetatable(u, own) == true and getmetatable(u) == own and u.anything == "found")
        debug.setmetatable(u, nil)
        assert(getmetatable(u) == nil)
    )");
}

// Every cdata shares one metatable, the foreign function interface's, through which the bindings' direct calls go:
// a script that replaced it would break every bound member at once. Every light userdata shares one too.
TEST_F(LuaTest, CdataKeepsTheMetatableOfTheForeignFunctionInterface) {
    for (const std::string_view replacement : {"{}", "nil"}) {
        EXPECT_THAT(ScriptError(fmt::format("debug.setmetatable(require('ffi').new('int[1]'), {})", replacement)),
                    HasSubstr("debug.setmetatable: the metatable of cdata belongs to the ffi library"))
            << replacement;
    }
    // The null of cjson is a light userdata, which serves as the sample here.
    EXPECT_THAT(ScriptError("debug.setmetatable(require('cjson').null, {})"),
                HasSubstr("debug.setmetatable: a light userdata has no metatable of its own"));
    // The item's weight is 1, so 300 reads add up to 300. The loop is long enough to be compiled,
    // and the boxed sum 3LL shows that cdata arithmetic still works.
    Script(R"(
        local item, sum = Game.Item(), 0
        for i = 1, 300 do sum = sum + item.weight end
        assert(sum == 300 and tostring(1LL + 2) == "3LL" and debug.getmetatable(require('cjson').null) == nil)
    )");
}

// The machine does not check compiled code, and this one would crash it.
TEST_F(LuaTest, LoadersTakeSourceTextOnly) {
    const TempFolder folder;
    // Byte 41 of the dump is raised by one, past its start, so it still looks like a compiled
    // chunk. pieces hands out text three bytes at a time and ends with nil. The function sets the
    // global ran, which would betray that some loader had run it.
    Script(R"(
        local function nine(a, b)
            local t = {}
            for i = 1, a do
                t[i] = i * b
            end
            ran = true
            return t
        end
        local dump = string.dump(nine)
        dumped = dump:sub(1, 40) .. string.char((dump:byte(41) + 1) % 256) .. dump:sub(42)
        function pieces(text)
            local at = 1
            return function()
                local piece = text:sub(at, at + 2)
                at = at + 3
                return piece ~= "" and piece or nil
            end
        end
    )");
    Files::Write(folder / "dumped.lua", Script<std::string>("return dumped"));
    Files::Write(folder / "text.lua", "return ...");
    lua().globals().Set("folder", folder.path());
    // The second column is the function that the message must name. Asking for mode "bt" does not
    // let the compiled chunk in, and mode "b" is refused even for source text.
    const std::string_view refusals[][2] = {
        {"loadstring(dumped)", "loadstring"},    {"load(dumped)", "load"},
        {"load(dumped, 'chunk', 'bt')", "load"}, {"load('return 1', 'chunk', 'b')", "load"},
        {"load(pieces(dumped))", "load"},        {"loadfile(folder .. '/dumped.lua')", "loadfile"},
    };
    // These functions report failure by returning nil and a message, as in standard Lua, so the
    // source must not raise.
    for (const auto& [source, name] : refusals) {
        SCOPED_TRACE(source);
        EXPECT_EQ(Script<std::string>(fmt::format("local f, problem = {}; assert(f == nil); return problem", source)),
                  fmt::format("{}: a compiled chunk is refused; only source text is loaded", name))
            << source;
    }
    // dofile has no such second result. It raises, and the message names loadfile.
    EXPECT_THAT(ScriptError("dofile(folder .. '/dumped.lua')"), HasSubstr("loadfile: a compiled chunk is refused"));
    // Placed where require looks for the game's scripts, so that the loader of the program itself
    // is tested as well.
    Files::Write(writable / "Android/Lua/dumped.lua", Script<std::string>("return dumped"));
    EXPECT_THAT(ScriptError("require('dumped')"), HasSubstr("dumped.lua: a compiled chunk is refused"));
    EXPECT_EQ(ErrorOf([&] { lua().Load(Script<std::string>("return dumped"), "dumped"); }),
              "dumped: a compiled chunk is refused; only source text is loaded");
    // ran is set by the dumped function alone, so this shows that none of the attempts above
    // executed it.
    EXPECT_FALSE(Script<bool>("return ran == true"));

    // The same functions must go on taking source text, whole, in pieces or from a file, and keep
    // their usual messages for bad syntax, a missing file and a reader that returns something
    // other than a string.
    Script(R"(
        assert(loadstring("return 1 + 1")() == 2 and load("return 2", "=two")() == 2)
        assert(load(pieces("return 'in pieces'"))() == "in pieces")
        assert(loadfile(folder .. "/text.lua")(3) == 3 and dofile(folder .. "/text.lua") == nil)
        assert(select(2, load("return +")):match("^%[string \"return %+\"%]:1:"))
        assert(select(2, loadfile(folder .. "/none.lua")):match("cannot open"))
        assert(select(2, load(function() return {} end)):match("reader function must return a string"))
    )");
}

// Has no bindings set up. Its test makes a Lua::State of its own instead of using the one that
// lua() gives.
class BareStateTest : public GameTest {};

TEST_F(BareStateTest, RequireWithoutALoaderFindsSourceTextOnly) {
    const TempFolder folder;
    Lua::State state;
    Files::Write(folder / "dumped.lua", state.Run<std::string>("return string.dump(function() return 1 end)"));
    Files::Write(folder / "text.lua", "return 'text'");
    state.globals().Set("folder", folder.path());
    // With a single search pattern, require can find just the two files written above.
    state.Run("package.path = folder .. '/?.lua'");
    EXPECT_EQ(state.Run<std::string>("return require('text')"), "text");
    // The outer text is that of Lua's own package loader, and the refusal by loadfile is carried
    // inside it.
    EXPECT_THAT(ErrorOf([&] { state.Run("require('dumped')"); }),
                HasSubstr("error loading module 'dumped' from file '" + folder.path() +
                          "/dumped.lua':\n\tloadfile: a compiled chunk is refused"));
}

TEST_F(LuaTest, AnErrorWhoseTextFailsKeepsWhatItCan) {
    // Three ways in which __tostring can turn out: it raises, and its own error is added; it
    // returns no string, and the type of the error value is named; it returns a string, which
    // becomes the message.
    EXPECT_THAT(ScriptError("error(setmetatable({}, { __tostring = function() error('no text') end }))"),
                HasSubstr("a script raised a table as its error, whose __tostring failed: test:1: no text"));
    EXPECT_THAT(ScriptError("error(setmetatable({}, { __tostring = function() return {} end }))"),
                HasSubstr("a script raised a table as its error\nstack traceback:"));
    EXPECT_THAT(ScriptError("error(setmetatable({}, { __tostring = function() return 'told' end }))"),
                testing::StartsWith("told\nstack traceback:"));
}

// Compiled code may be specialised to the very closure that it ran in, and then keeps that closure and its
// upvalues for as long as the function that it was compiled from lives: here, as long as the factory.
TEST_F(LuaTest, FullCollectionFreesWhatOnlyCompiledCodeStillNames) {
    // The loop tests the item in each of its 1000 rounds, so the compiled code has reason to refer
    // to it. counter is global and stays alive, while the closure that it returned is dropped
    // right after its call.
    const std::string_view source = R"(
        function counter(item, step)
            return function()
                local n = 0
                for _ = 1, 1000 do
                    if item then n = step(n) end
                end
                return n
            end
        end
        local item = Game.Item()
        assert(counter(item, function(n) return n + 1 end)() == 1000)
        return item
    )";
    // The returned Ref is a temporary that ends with this statement. If the collection then finds
    // no user of the item on the script side, the count below comes down to 1.
    const ListRef<Ref<Item>> contents = Script<Ref<Item>>(source)->contents;
    lua().CollectAll();
    Step();
    EXPECT_EQ(contents->refCount(), 1);
}

TEST_F(LuaTest, StructPacksAndUnpacks) {
    // Traced through the format: two bytes for h, three for I3, four for f and one for B make 10,
    // so i4 under !4 gets two zero bytes before it and starts at offset 12. Two letters and "z"
    // with its terminator bring the total to 20, and unpack returns 21 as the next position. c0
    // takes its length from the number read just before, so "\2hi!" gives "hi" and c0 alone is an
    // error.
    Script(R"(
        local data = struct.pack(">hI3<f!4Bi4c2s", -2, 65536, 1.5, 7, 1, "abc", "z")
        assert(data == "\255\254\1\0\0\0\0\192\63\7\0\0\1\0\0\0abz\0")
        assert(table.concat({struct.unpack(">hI3<f!4Bi4c2s", data)}, " ") == "-2 65536 1.5 7 1 ab z 21")
        assert(struct.unpack("Bc0", "\2hi!") == "hi" and struct.size("!8bd") == 16)
        assert(struct.unpack("<L", struct.pack("<L", -1LL)) == 0xFFFFFFFFFFFFFFFFULL)
        for _, bad in ipairs({{"i4", "abc"}, {"s", "abc"}, {"c0", "a"}, {"i9", "123456789"}, {"b", "a", 5}, {"!0b", "a"}}) do
            assert(not pcall(struct.unpack, unpack(bad)), bad[1])
        end
    )");
}

TEST_F(LuaTest, PbAgreesWithProtocOnEveryFieldKind) {
    // Has a field of each scalar type, and also nesting, repetition, a map and a oneof.
    Files::Write(writable / "t.proto", R"(syntax = "proto3"; package t;
        enum Mood { CALM = 0; WILD = 3; }
        message All {
            double d = 1; float f = 2; int32 i32 = 3; int64 i64 = 4; uint32 u32 = 5; uint64 u64 = 6; sint32 s32 = 7;
            sint64 s64 = 8; fixed32 f32 = 9; fixed64 f64 = 10; sfixed32 sf32 = 11; sfixed64 sf64 = 12; bool b = 13;
            string s = 14; bytes raw = 15; Mood mood = 16; All child = 17; repeated int32 list = 18;
            repeated All more = 19; map<int64, string> names = 20; oneof choice { int32 one = 21; string other = 22; }
        })");
    // The values sit at the edges: the largest unsigned numbers, an integer beyond 2^53, text
    // outside ASCII and raw bytes with a zero. The map has one entry, so its order cannot affect
    // the bytes.
    Files::Write(writable / "t.txt", R"(d: 0.1 f: 2.5 i32: -1 i64: -9007199254740993 u32: 4294967295
        u64: 18446744073709551615 s32: -7 s64: -8 f32: 9 f64: 10 sf32: -11 sf64: -12 b: true s: "汉" raw: "\000\377"
        mood: WILD child { i32: 1 } list: [1, 300] more { s: "x" } names { key: 5 value: "five" } one: 0)");
    const std::string include = "-I" + writable.path();
    // An ASSERT, since without the descriptor file nothing below can work.
    ASSERT_EQ(RunProgram({"protoc", include, "-o", writable / "t.pb", "t.proto"}).status, 0);
    lua().globals().Set("descriptors", Files::Read(writable / "t.pb"));
    // The output of protoc is the reference that the script's encoder must match byte for byte.
    lua().globals().Set("wire",
                        RunProgram({"protoc", include, "--encode=t.All", "t.proto"}, writable / "t.txt").output);

    // Loading the same descriptors twice must succeed. The field one is 0 and is still written,
    // because a oneof records which member was set. Five bytes cut the first field short, as a
    // double takes one byte of tag and eight of value. A message that contains itself must raise
    // and not recurse without end.
    Script(R"(
        assert(pb.load(descriptors) and pb.load(descriptors))
        assert(wire == pb.encode("t.All", {d = 0.1, f = 2.5, i32 = -1, i64 = -9007199254740993LL, u32 = 4294967295,
            u64 = 18446744073709551615ULL, s32 = -7, s64 = -8, f32 = 9, f64 = 10, sf32 = -11, sf64 = -12, b = true,
            s = "汉", raw = "\0\255", mood = "WILD", child = {i32 = 1}, list = {1, 300}, more = {{s = "x"}},
            names = {[5] = "five"}, one = 0}))
        local all = pb.decode("t.All", Bytes(wire))
        assert(pb.encode("t.All", all) == wire)
        assert(all.names[5] == "five" and all.other == nil and all.child.child == nil and all.child.mood == "CALM")
        assert(not pcall(pb.decode, "t.All", wire:sub(1, 5)) and not pcall(pb.load, "junk"))
        local loop = {}
        loop.child = loop
        assert(not pcall(pb.encode, "t.All", loop))
    )");
    // The message gives the path to the bad value, field by field from the outside in.
    EXPECT_THAT(ScriptError("pb.encode('t.All', {child = {list = {1, 'x'}}})"),
                HasSubstr("child: list: expected number"));
}

}  // namespace
