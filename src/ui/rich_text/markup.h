#pragma once

#include <string>
#include <vector>

#include "engine/base/math.h"

/// Where an emoji lies in the atlas, in texture coordinates from its bottom left.
struct EmojiData {
    float x = 0, y = 0, size = 0;
};

/// Reads the text asset "emoji" unless that has been done. False while there is no such asset. A bad
/// line is logged, and the index keeps those before it.
bool LoadEmojiIndex();

/// A text with its links turned into coloured runs. Positions count the characters of `m_OutputText`.
struct Markup {
    struct HrefInfo {
        int startIndex = 0;
        /// One past the link's text.
        int endIndex = 0;
        std::string name;
        /// One for each line that the link runs over.
        std::vector<Rect> boxes;
    };

    /// A tag whose name is in the index.
    struct EmojiInfo {
        int len() const { return static_cast<int>(name.size()); }

        int index = 0;
        int lineFeedsBefore = 0;
        /// With its brackets.
        std::string name;
        EmojiData data;
        Rect box;
    };

    /// Takes any bytes, in linear time.
    static Markup Parse(std::string_view text);

    std::string m_OutputText;
    std::vector<HrefInfo> m_HrefInfos;
    std::vector<EmojiInfo> m_EmojiInfos;
};
