#pragma once

#include "engine/widgets/text.h"

/// Two fonts for the scripts to choose from.
class FontData final : public DataAsset {
public:
    static void Describe(Description<FontData>& d) {
        d.Field("fanzheng", &FontData::fanzheng).Field("SupercellMagic", &FontData::SupercellMagic);
    }

    Ref<Font> fanzheng;
    Ref<Font> SupercellMagic;
};
