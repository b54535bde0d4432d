/*
 * Checks the three ways by which input arrives: a simulated user, a replay file and a real window.
 * Each of them ends in the same Input state, which scripts and widgets then read. Going down and
 * going up are true for a single frame, while held keys last until they are released.
 */
#include "engine/input/replay.h"
#include "engine/input/window_events.h"
#include "engine/io/files.h"
#include "engine/render/window.h"
#include "engine/scene/clock.h"
#include "engine/widgets/button.h"
#include "widget_test.h"

namespace {

using Inputs = WidgetTest;

TEST_F(Inputs, ScriptsPollKeysAndThePointer) {
    user.HoldKey("w");
    user.HoldKey("Left");
    // A frame lies between the two keys, so W is merely held by now while Left has just gone down.
    // The case of a key name does not matter.
    Script(R"(assert(Input.movementAxes == Vec2(-1, 1) and Input.anyHeld)
              assert(Input.KeyHeld("W") and not Input.KeyWentDown("W") and Input.KeyWentDown("left")))");
    // Typing presses and releases, so it also lets go of the W held since the start. Left is still
    // down, which leaves (-1, 0).
    user.Type({"D", "W"});
    user.Click(Vec2(30, 40), PointerButton::Right);
    Script(R"(assert(Input.movementAxes == Vec2(-1, 0) and Input.pointerPosition == Vec2(30, 40))
              assert(Input.PointerWentUp(PointerButton.Right) and not Input.PointerWentUp()))");
    EXPECT_THAT(ScriptError("Input.KeyHeld('Any')"), HasSubstr("no key \"Any\""));
}

TEST_F(Inputs, AReplayActsInTheFramesThatItNames) {
    std::vector<int> frames;
    ShowBox("button", {}, {100, 100})->Add<Button>()->onClick = [&] { frames.push_back(Time::FrameCount()); };
    // Frame 9 stands before 5 on purpose: entries act by their number, not by their place in the
    // list. The finger moves 5 between press and release, which still makes a click, and D has no
    // release, so it is held at the end.
    Files::Write(writable / "input.json", R"([
        {"frame": 9, "click": [375, 667]}, {"frame": 9, "keyDown": "D"},
        {"frame": 5, "press": [375, 667], "finger": 0}, {"frame": 7, "release": [380, 667], "finger": 0}])");
    InputReplay replay(writable / "input.json");
    // Input for a frame has to be posted before that frame is stepped.
    for (int i = 0; i < 10; ++i, Step()) replay.PostNextFrame();
    EXPECT_THAT(frames, ElementsAre(7, 9));
    EXPECT_EQ(Input::MovementAxes(), Vec2(1, 0));

    for (const auto& [line, reason] :
         {std::pair(R"({"click": [1, 2]})", "\"frame\" must"), std::pair(R"({"frame": 1})", "nothing happens"),
          std::pair(R"({"frame": 1, "tap": [1, 2]})", "tap"), std::pair(R"({"frame": 1, "keyUp": "Any"})", "no key")}) {
        Files::Write(writable / "input.json", fmt::format("[{}]", line));
        // The file is read and checked by the constructor, so a bad entry fails before a frame
        // runs. The message gives its index in the list.
        EXPECT_THAT(ErrorOf([&] { InputReplay{writable / "input.json"}; }),
                    testing::AllOf(HasSubstr("input.json: [0]"), HasSubstr(reason)));
    }
}

TEST_F(Inputs, ARealWindowTakesAClickAndAKey) {
    // The test runs itself again, on a display of its own.
    if (!std::getenv("VORTMARK_TEST_DISPLAY")) {
        const ProgramResult result =
            RunProgram({"/usr/bin/env", "-u", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11", "VORTMARK_TEST_DISPLAY=1",
                        "xvfb-run", "-a", "-s", "-screen 0 800x800x24", BuildPath("bin/vortmark-tests"),
                        "--gtest_filter=Inputs.ARealWindow*"});
        EXPECT_EQ(result.status, 0) << result.output;
        // The status alone is not enough, since a filter that matches no test can also end with 0.
        EXPECT_THAT(result.output, HasSubstr("PASSED  ] 1 test"));
        return;
    }

    Window::Open("clickable");
    bool clicked = false;
    ShowBox("button", {-200, 400}, {100, 100})->Add<Button>()->onClick = [&] { clicked = true; };
    const Vec2 place = TestUser::PlaceOf("button");
    // The tool counts y from the top and the engine from the bottom, hence the subtraction: 1067
    // on a screen 1334 high becomes 267. The d key goes down without coming up, so that it is
    // still held when the frames below look for it.
    const std::string command = fmt::format(
        "xdotool search --sync --name clickable windowfocus --sync mousemove --window %1 {} {} click 1 keydown d",
        ToInt(place.x), Screen::Height() - ToInt(place.y));
    const ProgramResult result = RunProgram({"/bin/sh", "-c", command});
    ASSERT_EQ(result.status, 0) << result.output;
    // Events from the display arrive in their own time, so they are pumped on each frame until
    // both have been seen.
    StepUntil([&] {
        PumpWindowEvents();
        return clicked && Input::MovementAxes() == Vec2(1, 0);
    });
}

}  // namespace
