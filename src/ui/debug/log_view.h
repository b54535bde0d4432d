#pragma once

#include "engine/widgets/text.h"

/// On the root of the view "LogView": shows the end of the log file each time the view comes on.
class LogView final : public Component {
public:
    static void Describe(Description<LogView>& d);

    void OnCloseBtn() { sceneObject()->Destroy(); }

    /// Its parent, the content of a scroll view, is made as high as the text.
    Handle<Text> LogText;

private:
    void OnEnable() override;
};
