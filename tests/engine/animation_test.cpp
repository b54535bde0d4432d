#include "core/event_center.h"
#include "engine/animation/animator.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/templates.h"
#include "support/game_test.h"

namespace {

struct Footsteps final : Component, AnimationEventHandler {
    static void Describe(Description<Footsteps>& d) {
        d.Method("Step", [](Footsteps& self) { ++self.steps; });
    }
    void OnAnimationEvent(const AnimationEvent& event) override { values.push_back(event.value); }

    int steps = 0;
    std::vector<int> values;
};

struct Announcer final : StateMachineBehaviour {
    void OnStateEnter(Handle<Animator> animator, const AnimatorState& state) override {
        Service<EventCenter>().OnHallAniStateEnter(state.tags.at(0), animator);
    }
    void OnStateExit(Handle<Animator> animator, const AnimatorState& state) override {
        Service<EventCenter>().OnHallAniStateExit(state.tags.at(0), animator);
    }
};

constexpr const char* kRole = R"({"name": "role", "children": [{"name": "arm", "position": [0, 1, 0]}], "components": [
    {"kind": "Animator", "controller": {
        "parameters": {"Moving": false, "MoveSpeed": 1, "SkillIndex": 0, "Hit": "trigger", "Death": false},
        "anyState": [{"to": "dead", "when": ["Death"]}, {"to": "hurt", "when": ["Hit"]}],
        "states": [
            {"name": "idle", "tags": ["IdleA"], "behaviours": [{"kind": "Announcer"}],
             "transitions": [{"to": "run", "when": ["Moving"]}, {"to": "hurt", "when": ["SkillIndex == 2"]}]},
            {"name": "run", "speedParameter": "MoveSpeed", "transitions": [{"to": "idle", "when": ["!Moving"], "fade": 0.2}],
             "clip": {"loop": true, "tracks": [{"path": "arm", "position": [[0, [0, 0, 0]], [1, [10, 0, 0]]]},
                                               {"path": "missing", "scale": [[0, [1, 1, 1]]]}],
                      "events": [{"time": 0.5, "method": "Step", "value": 2}, {"time": 0, "method": "Other", "value": 1}]}},
            {"name": "hurt", "clip": {"name": "wound", "length": 0.2}, "transitions": [{"to": "idle"}]},
            {"name": "dead"}]}}]})";

class AnimationTest : public GameTest {
protected:
    AnimationTest() {
        RegisterKinds<Announcer>();
        role = Instantiate(Template(kRole));
        animator = role->Get<Animator>();
        arm = role->transform()->Find("arm");
    }
    std::string StateAfter(int frames) {
        Step(frames);
        return animator->currentState().name;
    }

    Handle<SceneObject> role;
    Handle<Animator> animator;
    Handle<Transform> arm;
};

TEST_F(AnimationTest, AStatePlaysItsClipWithEventsAndFadesBackToRest) {
    const auto footsteps = role->Add<Footsteps>();
    animator->SetBool("Moving", true);
    animator->SetFloat(Animator::StringToHash("MoveSpeed"), 2);
    Step(35);
    EXPECT_THAT(arm->localPosition(), IsNear(Vec3(4, 0, 0)));
    EXPECT_THAT(footsteps->values, ElementsAre(1, 2, 1));
    EXPECT_EQ(footsteps->steps, 1);

    animator->speed = 0;
    Step(5);
    EXPECT_THAT(arm->localPosition(), IsNear(Vec3(4, 0, 0)));
    animator->speed = 1;
    animator->SetBool("Moving", false);
    Step(5);
    EXPECT_THAT(arm->localPosition(), IsNear(Vec3(2, 0.5f, 0)));
    Step(10);
    EXPECT_THAT(arm->localPosition(), IsNear(kUp));
    arm->SetLocalPosition(kRight);
    Step();
    EXPECT_EQ(arm->localPosition(), kRight) << "what no clip moves is left alone";
}

TEST_F(AnimationTest, TransitionsFollowTriggersNumbersAndExitTimes) {
    EXPECT_TRUE(animator->controller()->HasClip("wound"));
    animator->SetTrigger("Hit");
    EXPECT_EQ(StateAfter(10), "hurt");
    EXPECT_FLOAT_EQ(animator->currentClip()->length, 0.2f);
    EXPECT_EQ(StateAfter(3), "idle");
    animator->SetInteger("SkillIndex", 2);
    EXPECT_EQ(StateAfter(1), "hurt");

    animator->SetBool("Death", true);
    EXPECT_EQ(StateAfter(1), "dead");
    animator->SetTrigger("Hit");
    EXPECT_EQ(StateAfter(1), "dead");

    role->SetActive(false);
    role->SetActive(true);
    EXPECT_EQ(StateAfter(1), "idle");
    animator->SetBool("Unknown", true);
    EXPECT_FALSE(animator->GetBool("Unknown") || animator->Play("unknown"));
}

TEST_F(AnimationTest, BehavioursReachScriptsWhichMayDoAnything) {
    Script(R"(
        heard = ""
        EventCenter.OnHallAniStateEnter:Add(function(tag, animator) heard = heard .. "+" .. tag; animator:Play("run", 0.5) end)
        EventCenter.OnHallAniStateExit:Add(function(tag, animator) heard = heard .. "-" .. tag end))");
    Step(2);
    Script(R"(
        local animator = SceneObject.Find("role"):Get("Animator")
        assert(heard == "+IdleA-IdleA" and animator.stateName == "run" and animator.normalizedTime > 0.5)
        animator:SetBool("Moving", true)
        animator:SetFloat("MoveSpeed", math.huge))");
    Step(2);
    Script(R"(
        EventCenter.OnHallAniStateEnter = function(tag, animator) animator.controller = nil end
        SceneObject.Find("role"):Get("Animator"):Play("idle"))");
    EXPECT_EQ(StateAfter(2), "");
}

TEST_F(AnimationTest, ThePlainPlayerRunsEitherWayAndDrivesFields) {
    const auto door = Instantiate(Template(R"({"name": "door", "components": [
        {"kind": "Rigidbody", "enabled": false},
        {"kind": "Animation", "clips": [{"name": "open", "tracks": [
            {"rotation": [[0, [0, 0, 0]], [1, [0, 90, 0]]]}, {"field": "Rigidbody.drag", "number": [[0, 0], [1, 8]]}]}]}]})"));
    Script(R"(door = SceneObject.Find("door"):Get("Animation"); Util.AnimationPlay(door, "open", 2, false))");
    Advance(0.1);
    EXPECT_NEAR(door->transform()->eulerAngles().y, 18, 0.01);
    Advance(1);
    EXPECT_EQ(door->Get<Rigidbody>()->drag, 8);

    Script(R"(assert(not door.isPlaying); Util.AnimationPlay(door, "open", 1, true))");
    Advance(0.2);
    EXPECT_NEAR(door->transform()->eulerAngles().y, 72, 0.01);
    Advance(1);
    Script("assert(not door.isPlaying)");
    EXPECT_THAT(ScriptError(R"(Util.AnimationPlay(door, "shut", 1, false))"), HasSubstr("no clip \"shut\""));
}

TEST_F(AnimationTest, BadFilesAreRefusedWithTheReason) {
    const std::pair<const char*, const char*> cases[] = {
        {R"()", "needs a state"},
        {R"({"name": "a"}, {"name": "a"})", "two states"},
        {R"({"transitions": [{"to": "b"}]})", "no state \"b\""},
        {R"({"transitions": [{"when": ["Moving"]}]})", "no parameter \"Moving\""},
        {R"({"transitions": [{"when": ["N >= 1"]}]})", "no condition"},
        {R"({"clip": {"tracks": [{"scale": [[1, [1, 1, 1]], [0, [1, 1, 1]]]}]}})", "not in order"},
        {R"({"clip": {"tracks": [{"path": "arm"}]}})", "no keys"},
        {R"({"clip": {"tracks": [{"number": [[0, 1]]}]}})", "go together"},
        {R"({"clip": {"length": 1, "events": [{"time": 2}]}})", "outside the clip"},
    };
    for (const auto& [states, reason] : cases) {
        const std::string json =
            R"({"components": [{"kind": "Animator", "controller": {"parameters": {"N": 0}, "states": [)" +
            std::string(states) + "]}}]}";
        EXPECT_THAT(ErrorOf([&] { Template(json); }), HasSubstr(reason));
    }
}

}  // namespace
