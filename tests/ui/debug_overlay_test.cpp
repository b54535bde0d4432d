/*
 * Drives the debug overlay as a player would: a script switches it on, clicks land at places
 * measured from the top left corner, and the names in the top layer tell which view opened. The
 * fixture supplies the view data and keeps logging out of the log file, so the log view reads just
 * what a test has written there. A separate test needs no fixture, because it checks the text and
 * colour of the frame rate readout as a plain function.
 */
#include "core/log_file.h"
#include "engine/base/text.h"
#include "support/picture.h"
#include "ui/debug/log_view.h"
#include "ui/debug/show_log.h"
#include "ui/view_test.h"

namespace {

class DebugOverlayTest : public ViewTest {
protected:
    void SetUp() override {
        // With file logging off, messages logged during a test cannot mix with the file that the
        // test deletes or writes itself.
        Util::WriteLogToFile(false);
        Content content = Shipped({"View/LogView.json"});
        content["assets/View/GMView.json"] = R"({"rect": {}})";
        Supply(content);
    }

    // User input counts y from the bottom of the screen, so a distance from the top has to be
    // turned round.
    void ClickFromTop(int x, int y) { user.Click(Vec2(x, Screen::Height() - y)); }
};

TEST_F(DebugOverlayTest, ItsButtonsOpenTheirViews) {
    Screen::Resize(1080, 2400);
    // Switching off before anything is on must do no harm, and switching on twice must leave a
    // single overlay.
    Script("Util.ShowLog(false) Util.ShowLog(true) Util.ShowLog(true)");
    EXPECT_EQ(ui->GetAllInChildren<ShowLog>().size(), 1);
    // The second and third clicks miss by a few pixels: x 70 hits at y 220, while x 74 or y 226
    // opens nothing.
    const std::tuple<int, int, const char*> clicks[] = {
        {70, 220, "mask LogView"}, {74, 220, ""}, {70, 226, ""}, {70, 302, "mask GMView"}, {90, 1, "mask GMView"}};
    for (const auto& [x, y, top] : clicks) {
        ClickFromTop(x, y);
        Step(2);
        EXPECT_EQ(Names(views().uiTop), top) << x << ", " << y;
        UI::UIManager::Clear();
    }
    Script("Util.ShowLog(false)");
    ClickFromTop(70, 220);
    EXPECT_EQ(Names(views().uiTop), "");
}

TEST(FrameRateReadoutTest, ItsColourFollowsTheTarget) {
    // 15 is less than half of 31 and yet yellow, so the red range does not end at exactly half the
    // target.
    EXPECT_EQ(ShowLog::Readout(14.9f, 30), "<color=#f00>fps:14.9</color>");
    EXPECT_EQ(ShowLog::Readout(15, 31), "<color=#ff0>fps:15.0</color>");
    EXPECT_EQ(ShowLog::Readout(20, 30), "<color=#0f0>fps:20.0</color>");
}

TEST_F(DebugOverlayTest, TheLogViewShowsTheEndOfTheFile) {
    Files::Delete(Util::LogPath());
    // Hiding keeps the view alive, so this handle still reads its text once the overlay's button
    // shows it again.
    const Handle<Text> text = UI::UIManager::ShowOnTop("LogView")->Get<LogView>()->LogText;
    EXPECT_EQ(text->text(), "There is no log file.");
    UI::UIManager::Hide("LogView");

    std::string file;
    // A line has 18 characters besides its number, which makes 18792 in all, well over the 4000
    // shown. Some take several bytes, so cutting by bytes would give another count or split a
    // character.
    for (int line = 1; line <= 900; ++line) file += fmt::format("从ab同步加载:View/Page{}\n", line);
    Files::Write(Util::LogPath(), file);
    Util::ShowLog(true);
    ClickFromTop(20, 170);
    EXPECT_EQ(DecodeUtf8(text->text()).size(), 4000);
    EXPECT_TRUE(file.ends_with(text->text()));
    EXPECT_EQ(text->rect().height, text->preferredHeight());

    Advance(1.1);
    for (const auto [width, height] : {std::pair(750, 1334), {1080, 2400}}) {
        Screen::Resize(width, height);
        Step(2);
        EXPECT_GT(Picture().Count({0, height - 50.0f, 200, 50}, Color{0, 1, 0}), 100);
    }
    user.Click("CloseBtn");
    // Closing by the button destroys the view, unlike the hiding above, so the handle goes empty.
    EXPECT_FALSE(text);
}

}  // namespace
