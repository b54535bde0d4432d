#pragma once

#include "engine/widgets/text.h"

/// With best fit, takes the largest size at which no character is left out, which only `truncate` can do.
class MulLanguageText final : public Text {
public:
    /// Of the last rebuild of the mesh.
    int VisibleLines = 0;

private:
    void BuildMesh(Quads& quads) override;
};
