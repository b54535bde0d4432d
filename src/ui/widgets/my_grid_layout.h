#pragma once

#include "engine/scene/component.h"

/// Beside a grid layout: a frame after its start, widens the horizontal spacing so that the columns
/// fill the width. A single column keeps its spacing.
class MyGridLayout final : public Component {
private:
    void Start() override { StartRoutine(Stretch()); }
    Routine Stretch();
};
