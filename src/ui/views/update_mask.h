#pragma once

#include "engine/scene/component.h"

/// On every bound view: asks for a mask update whenever the view comes or goes.
class UpdateMask final : public Component {
private:
    void OnEnable() override { Request(); }
    void OnDisable() override { Request(); }

    static void Request();
};
