/*
 * Joins the game fixture with the HUD helper, so that a test can use both directly.
 */
#pragma once

#include "support/game_test.h"
#include "support/hud.h"

/* GameTest must stay the first base: the world has to be constructed before Hud receives it. */
class HudTest : public GameTest, public Hud {
protected:
    HudTest() : Hud(static_cast<TestWorld&>(*this)) {}

    int TimesLogged(std::string_view message) const { return static_cast<int>(std::ranges::count(log, message)); }
};
