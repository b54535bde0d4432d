/*
 * Starts the built game as a separate process and judges it by its exit status, its output and the
 * size of the screenshot it writes. The tests vary the launcher words and options, which decide
 * whether the game finds a display, a sound device or a graphics driver.
 */
#include "engine/io/files.h"
#include "engine/render/texture.h"
#include "support/game_test.h"

namespace {

class WindowTest : public GameTest {
protected:
    /// Runs the game for a few frames, enough for its scripts to start, under `env` and away from any display of the
    /// machine.
    ProgramResult RunGame(std::vector<std::string> launcher, const std::vector<std::string>& options, int frames = 10) {
        // These words go in front because env reads NAME=value words until the first that is not
        // one; a launcher may therefore begin with its own variables and then name a wrapper such
        // as xvfb-run.
        launcher.insert(launcher.begin(), {"/usr/bin/env", "-u", "DISPLAY", "WAYLAND_DISPLAY=none"});
        launcher.insert(launcher.end(), {BuildPath("bin/vortmark"), "--packaged", BuildPath("packaged"), "--writable",
                                         writable.path(), "--frames", std::to_string(frames), "--fixed-step", "0.02"});
        launcher.insert(launcher.end(), options.begin(), options.end());
        return RunProgram(launcher);
    }

    Vec2 ShotSize() const { return Texture::Decode(AsBytes(Files::Read(shot)))->size(); }

    const std::string shot = writable / "shot.png";
};

TEST_F(WindowTest, AScreenshotNeedsNoDisplay) {
    const ProgramResult result = RunGame({}, {"--headless", "--screenshot", shot});
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(ShotSize(), Vec2(750, 1334));
}

TEST_F(WindowTest, TheWindowIsFittedToTheDisplay) {
    const ProgramResult result = RunGame({"xvfb-run", "-a", "-s", "-screen 0 1200x1000x24"}, {"--screenshot", shot});
    ASSERT_EQ(result.status, 0) << result.output;
    // 900 is nine tenths of the display's height of 1000, and 900 * 750 / 1334 rounds to 506, so
    // the shape of the picture is kept.
    EXPECT_EQ(ShotSize(), Vec2(506, 900));
}

TEST_F(WindowTest, WithoutASoundDeviceTheGameGoesOnSilently) {
    const ProgramResult result =
        RunGame({"ALSOFT_DRIVERS=none", "xvfb-run", "-a", "-s", "-screen 0 1200x1000x24"}, {}, 50);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_THAT(result.output, HasSubstr("there is no sound device; the game is silent"));
}

TEST_F(WindowTest, WithoutGraphicsOneLineSaysSoAndHeadlessStillRuns) {
    const std::vector<std::string> noDriver{"__EGL_VENDOR_LIBRARY_FILENAMES=/none"};
    for (const ProgramResult& result : {RunGame({}, {}), RunGame(noDriver, {"--headless", "--screenshot", shot})}) {
        EXPECT_EQ(result.status, 2);
        EXPECT_THAT(result.output, HasSubstr("no usable graphics"));
        EXPECT_EQ(std::ranges::count(result.output, '\n'), 1) << result.output;
    }
    // With no picture asked for, the missing driver does not matter.
    EXPECT_EQ(RunGame(noDriver, {"--headless"}).status, 0);
}

}  // namespace
