/*
 * Runs an animator with two tagged states and records in a script which tags are entered and left.
 * The states' behaviour also sets the request parameters back to 0, so that one request cannot
 * start a state twice.
 */
#include "engine/animation/animator.h"
#include "engine/scene/templates.h"
#include "support/game_test.h"

TEST_F(GameTest, ALobbyRoleReportsItsTaggedStatesAndForgetsItsRequests) {
    Script(R"(
        heard = ""
        EventCenter.OnHallAniStateEnter = function(tag, animator) heard = heard .. "+" .. tag; role = animator end
        EventCenter.OnHallAniStateExit = function(tag) heard = heard .. "-" .. tag end)");
    const auto animator = Instantiate(Template(R"({"components": [{"kind": "Animator", "controller": {
        "parameters": {"BirthId": 1, "ClickId": 0, "IdleId": 0, "ShowId": 0},
        "states": [
          {"name": "idle", "tags": ["LeisureA1", "IdleA"], "behaviours": [{"kind": "RoleStateMachineBehaviour"}],
           "transitions": [{"to": "wave", "when": ["ClickId == 2"]}]},
          {"name": "wave", "tags": ["Other"], "behaviours": [{"kind": "RoleStateMachineBehaviour"}]}]}}]})"))
                              ->Get<Animator>();
    Step();
    // BirthId starts at 1 in the controller, so the 0 proves that entering the first state cleared
    // it.
    EXPECT_EQ(animator->GetInteger("BirthId"), 0);
    Script("role:SetInteger('ClickId', 2) role:SetInteger('IdleId', 3) role:SetInteger('ShowId', 4)");
    Step(2);
    // The tags come in another order than the data lists them, and the tag Other of the second
    // state is not reported at all.
    EXPECT_EQ(Script<std::string>("return heard"), "+IdleA+LeisureA1-IdleA-LeisureA1");
    for (const char* name : {"ClickId", "IdleId", "ShowId"}) EXPECT_EQ(animator->GetInteger(name), 0) << name;
}
