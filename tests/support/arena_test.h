#pragma once

#include "support/arena.h"
#include "support/game_test.h"

/// The fixture of the tests that need a battle.
class ArenaTest : public GameTest, public Arena {
protected:
    explicit ArenaTest(const std::map<std::string, std::string>& files = {})
        : Arena(static_cast<TestWorld&>(*this), files) {}
};
