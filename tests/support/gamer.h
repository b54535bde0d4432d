#pragma once

#include "support/test_user.h"

/// Plays the sample game about as well as a newcomer. It looks at the scene, but acts only through the pointer.
class Gamer {
public:
    explicit Gamer(TestWorld& world) : world_(world), user_(world) {}

    /// Starts the program on a packed folder, as the executable does, and steps until the lobby is shown.
    void Launch(const std::string& packagedPath);
    /// Does what the screen asks for, which takes a few frames: presses Start, picks the first power,
    /// sidesteps, stands and fires, or walks to the gate.
    void Act();
    /// Acts until the result is shown. Throws after ten minutes of play.
    void PlayChapter();
    /// Zero lets go of the stick.
    void Steer(Vec3 direction);
    /// Lets go of the stick and clicks the widget.
    void Click(std::string_view widget);

    static bool Shows(const std::string& view);

private:
    TestWorld& world_;
    TestUser user_;
    bool steering_ = false;
};
