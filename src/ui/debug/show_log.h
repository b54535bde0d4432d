#pragma once

#include "engine/scene/component.h"

/// The developer's overlay: buttons for "LogView" and "GMView", and the frame rate.
class ShowLog final : public Component {
public:
    /// Red below half the target, yellow below two thirds of it, else green.
    static std::string Readout(float fps, int targetFrameRate);

    bool showFps = true;

private:
    void Update() override;
    void ShowFrameRate();

    /// Both count since the last readout.
    int frame = 0;
    Seconds time = 0;
    float fps = 0;
};

namespace Util {

/// Adds the overlay to the start-up object, or takes it off.
void ShowLog(bool show);

}  // namespace Util
