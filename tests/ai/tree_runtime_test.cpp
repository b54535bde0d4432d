/*
 * Runs small trees through the behavior runtime and compares what their tasks did, tick by tick,
 * as text. The leaf task Act appends its name to the Trace service, Start builds a tree from JSON
 * and empties the trace, and Play puts a bar after each tick and takes the text out. So "af|f|"
 * means that a and f ran in the first tick, and f again in the second.
 */
#include "ai/tasks/composites.h"
#include "engine/base/text.h"
#include "engine/behavior/behavior_tree.h"
#include "support/game_test.h"

namespace {

// A type of its own, so that the tasks and the fixture reach the same text through Service.
struct Trace {
    std::string text;
};

/// Runs for `ticks` ticks and ends with `result`. Writes its name at each update, and "~" before it when cut off.
struct Act final : ActionTask {
    static void Describe(Description<Act>& d) {
        d.Base<Task>().Field("ticks", &Act::ticks).Field("result", &Act::result).Field("then", &Act::then);
        d.Field("interrupt", &Act::interrupt);
    }

    // Set at each start and not once on loading, so that a task that runs again has its full
    // number of ticks.
    void OnStart() override { left = ticks; }

    TaskStatus OnUpdate() override {
        // Written before any of the deeds below, so that the trace shows the update even if it
        // throws or destroys its own object.
        Service<Trace>().text += name;
        --left;
        if (interrupt.task) owner->Interrupt(*interrupt.task);
        if (then == "stop" || then == "pause") owner->DisableBehavior(then == "pause");
        if (then == "replace") owner->SetExternalBehavior(owner->ExternalBehavior());
        if (then == "destroy") sceneObject->Destroy();
        if (then == "throw") throw Error("failed");
        return left > 0 ? TaskStatus::Running : result;
    }

    // Ticks left over mean that the task was ended from outside. One that finished has none left
    // and writes nothing.
    void OnEnd() override { Service<Trace>().text += left > 0 ? "~" + name : ""; }

    int ticks = 1;
    int left = 0;
    TaskStatus result = TaskStatus::Success;
    std::string then;
    TaskLink<Task> interrupt;
};

// Has no running state: it answers at once from the shared variable, which lets a composite test
// it again as an abort condition.
struct IsSet final : ConditionalTask {
    static void Describe(Description<IsSet>& d) { d.Field("flag", &IsSet::flag); }
    TaskStatus OnUpdate() override { return *flag ? TaskStatus::Success : TaskStatus::Failure; }
    Shared<SharedBool> flag;
};

// Adds nothing to DecoratorTask, and so shows what that does by default: its child is run again
// each time it ends.
struct Forever final : DecoratorTask {};

class TreeRuntimeTest : public GameTest {
protected:
    TreeRuntimeTest() { RegisterKinds<Act, IsSet, Forever, BTSequence, BTSelector, BTParallel, BTRandomSelector>(); }

    /// `root` is JSON with single quotes.
    void Start(const std::string& root) {
        const std::string text = "{'variables': {'flag': {'kind': 'SharedBool'}}, 'root': " + root + "}";
        Resolver noNames;
        const auto asset = Read<Ref<TreeAsset>>(Source(Json::Parse(ReplaceAll(text, "'", "\"")), "t.json", noNames));
        // The old tree goes first and the trace is emptied after the step, so that a "~" written
        // by its ending tasks does not get into the new trace.
        if (tree) tree->sceneObject()->Destroy();
        Step();
        Service<Trace>().text.clear();
        tree = SceneObject::New("enemy")->Add<BehaviorTree>();
        tree->SetExternalBehavior(asset);
    }

    /// What each tick did, with a bar after each.
    std::string Play(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            Step();
            Service<Trace>().text += "|";
        }
        // Takes the text and leaves it empty, so that the next call reports just its own ticks.
        return std::exchange(Service<Trace>().text, "");
    }

    static std::string Leaf(const std::string& name, const std::string& more = "") {
        return fmt::format("{{'kind': 'Act', 'name': '{}'{}{}}}", name, more.empty() ? "" : ", ", more);
    }
    static std::string Parent(const std::string& kind, const std::string& children, const std::string& more = "") {
        return fmt::format("{{'kind': '{}', {}{}'children': [{}]}}", kind, more, more.empty() ? "" : ", ", children);
    }

    Handle<BehaviorTree> tree;
};

TEST_F(TreeRuntimeTest, ParentsSteerTheirChildren) {
    using enum TaskStatus;
    const std::string a = Leaf("a") + ",";
    const std::string failing = Leaf("f", "'ticks': 2, 'result': 'Failure'") + ",";
    const std::string slow = Leaf("s", "'ticks': 3");
    // In "fs|fs~s" the failing task ends after 2 ticks while this one has 1 of its 3 left, so the
    // parallel cuts it off. In "si~sb" the interrupt ends the parallel named p, and the selector
    // goes on to b within the same tick.
    const std::tuple<std::string, const char*, TaskStatus> cases[] = {
        {Parent("BTSequence", a + failing + slow), "af|f|||", Failure},
        {Parent("BTSelector", failing + a + slow), "f|fa|||", Success},
        {Parent("BTParallel", a + slow), "as|s|s||", Success},
        {Parent("BTParallel", failing + slow), "fs|fs~s|||", Failure},
        {Parent("BTRandomSelector", ""), "||||", Failure},
        {Parent("Forever", Leaf("a")), "a|a|a|a|", Running},
        {Parent("BTSelector",
                Parent("BTParallel", slow + "," + Leaf("i", "'interrupt': 'p'"), "'name': 'p'") + "," + Leaf("b")),
         "si~sb||||", Success},
    };
    for (const auto& [root, trace, status] : cases) {
        Start(root);
        // Four ticks are more than most cases need. The bare bars at the end show that a finished
        // tree does not start over.
        EXPECT_EQ(Play(4), trace) << root;
        EXPECT_EQ(tree->status(), status) << root;
    }
}

TEST_F(TreeRuntimeTest, ChangedConditionAbortsTheBranchesThatItsCompositeNames) {
    // The flag is false, true, then false. LowerPriority cuts off w when the flag turns true, but
    // lets a go on when it turns false. Self watches its own branch, which is not running while w
    // is, so nothing changes. Both does the two, and ends back at w.
    const std::pair<const char*, const char*> cases[] = {
        {"None", "w|w|w|"}, {"Self", "w|w|w|"}, {"LowerPriority", "w|~wa|a|"}, {"Both", "w|~wa|~aw|"}};
    for (const auto& [type, trace] : cases) {
        const std::string guarded = "{'kind': 'IsSet', 'flag': {'variable': 'flag'}}," + Leaf("a", "'ticks': 9");
        Start(Parent("BTSelector", Parent("BTSequence", guarded, fmt::format("'abortType': '{}'", type)) + "," +
                                       Leaf("w", "'ticks': 9")));
        std::string seen;
        for (const bool flag : {false, true, false}) {
            tree->variables().SetValue<SharedBool>("flag", flag);
            seen += Play(1);
        }
        EXPECT_EQ(seen, trace) << type;
    }
}

TEST_F(TreeRuntimeTest, TaskMayDoAnythingToItsOwnTree) {
    // The order matters: "pause" comes last, because the lines after the loop go on with its tree.
    const std::pair<const char*, const char*> cases[] = {
        {"stop", "a||"}, {"replace", "a|a|"}, {"destroy", "a||"}, {"throw", "a||"}, {"pause", "a||"}};
    for (const auto& [deed, trace] : cases) {
        Start(Parent("BTSequence", Leaf("a", fmt::format("'then': '{}'", deed)) + "," + Leaf("b")));
        EXPECT_EQ(Play(2), trace) << deed;
    }
    EXPECT_THAT(TakeErrors(), ElementsAre("a of \"enemy\": failed"));
    // The paused tree keeps its place: a had already succeeded, so it goes on with b. A tree that
    // was stopped and not paused is not resumed here.
    tree->EnableBehavior();
    EXPECT_EQ(Play(2), "b||");
}

TEST_F(TreeRuntimeTest, BadTreeIsRefusedWithItsPlace) {
    // Each message must name the place or the task at fault. The misspelt variable and the unknown
    // kinds are meant to be refused.
    const std::pair<std::string, const char*> cases[] = {
        {Parent("BTSequence", "{'kind': 'Fly'}"), "root.children[0]: there is no kind named \"Fly\""},
        {"{'kind': 'Transform'}", "root: a Transform is no task"},
        {Parent("Forever", ""), "a Forever has one child, not 0"},
        {Parent("Act", Leaf("a")), "has no children"},
        {Leaf("a", "'speed': 1"), "root.speed: Act has no such field"},
        {Leaf("a", "'interrupt': 'b'"), "no task is named \"b\""},
        {"{'kind': 'IsSet', 'flag': {'variable': 'flga'}}", "root.flag: there is no variable \"flga\""},
        {"{'kind': 'IsSet', 'flag': 1}", "root.flag: expected true or false"},
    };
    for (const auto& bad : cases) EXPECT_THAT(ErrorOf([&] { Start(bad.first); }), HasSubstr(bad.second));
}

}  // namespace
