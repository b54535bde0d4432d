#pragma once

#include "ui/views/ui_manager.h"

/// On every bound view: asks for a mask update whenever the view comes or goes.
class UpdateMask final : public Component {
private:
    void OnEnable() override { UI::UIManager::UpdateMask(); }
    void OnDisable() override { UI::UIManager::UpdateMask(); }
};
