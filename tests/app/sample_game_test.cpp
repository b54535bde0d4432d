#include "engine/scene/clock.h"
#include "support/game_test.h"
#include "support/gamer.h"
#include "support/picture.h"

namespace {

using SampleGameTest = GameTest;

TEST_F(SampleGameTest, Film) {
    config.seed = std::atoi(std::getenv("SEED"));
    Gamer gamer(*this);
    gamer.Launch(BuildPath("packaged"));
    const char* every = std::getenv("EVERY");
    if (every) {
        Step(30);
        Picture().Save("/tmp/film/000.png");
    }
    int shot = 0;
    double next = 0;
    for (int i = 0; i < 5000 && !Gamer::Shows("ResultView"); ++i) {
        gamer.Act();
        if (every && (Time::RealNow() > next || (shot < 9 && Gamer::Shows("LevelUpView")))) {
            Picture().Save(fmt::format("/tmp/film/{:03}.png", ++shot));
            next = Time::RealNow() + std::atof(every);
        }
        if (i % 100 == 0 && Gamer::Shows("BattleView"))
            std::printf("%d ", Script<int>("return Data.playerControl.battleData.curHp"));
    }
    if (every) Picture().Save(fmt::format("/tmp/film/{:03}.png", ++shot));
    std::printf("end %.0fs hp %d %s\n", Time::RealNow(), Script<int>("return Data.playerControl.battleData.curHp"),
                Logged("victory") ? "WON" : "lost");
    gamer.Click("home");
    Step(10);
    EXPECT_TRUE(Gamer::Shows("LobbyView"));
}

}  // namespace
