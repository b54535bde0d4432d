#pragma once

#include "engine/scene/component.h"

/// Edits the debug map of `AStarManager` with the mouse: a left click on one of its cubes makes that cell
/// the start, a right click the end.
class AStarReSetStartPoin final : public Component {
public:
    static constexpr std::string_view kCubeTag = "AStarCube";

private:
    void Update() override;
};
