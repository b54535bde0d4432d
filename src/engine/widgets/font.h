#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/asset.h"
#include "engine/base/math.h"

struct AssetFile;
struct FileContent;

/// One character as a picture, in pixels.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    /// The bottom-left corner, from the pen on the base line.
    Vec2 offset;
    /// Rows from the top.
    std::vector<uint8_t> coverage;
};

/// A scalable typeface. Its measures are fractions of the font size, so a text breaks into the same
/// lines on every screen. A character that it lacks is taken from the default font.
class Font final : public Asset {
public:
    /// From the bytes of a TrueType or OpenType file; throws when they are none.
    explicit Font(std::string file);
    ~Font() override;

    static FileContent Decode(const AssetFile& file);
    /// The file that the setting "defaultFont" names, or the system's font with Chinese glyphs. None,
    /// after one logged error, when it cannot be read.
    static Ref<Font> Default();

    /// No two fonts of a run have the same.
    uint32_t id() const { return id_; }
    float ascent() const { return ascent_; }
    float lineHeight() const { return lineHeight_; }
    float Advance(char32_t character);
    GlyphBitmap Draw(char32_t character, int pixelSize);

private:
    struct Face;

    Face& FaceWith(char32_t character);

    std::unique_ptr<Face> face_;
    std::unordered_map<char32_t, float> advances_;
    uint32_t id_ = 0;
    float ascent_ = 0;
    float lineHeight_ = 0;
};
