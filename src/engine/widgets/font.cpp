/*
 * Reads scalable fonts through FreeType and gives their measures and glyph pictures. Advance and
 * Draw both go through FaceWith, which turns to the default font for a character that this one
 * lacks. Advances are remembered per character, while Draw renders at every call and leaves the
 * keeping to its caller. The Fonts service holds the default font and the counter behind the ids.
 */
#include "engine/widgets/font.h"

#include <freetype/freetype.h>
#include <freetype/ftadvanc.h>

#include "engine/assets/formats.h"
#include "engine/base/log.h"
#include "engine/io/files.h"
#include "engine/scene/application.h"

namespace {

constexpr std::string_view kSystemFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
/// A damaged outline can claim any size.
constexpr int kMaxGlyphEms = 3;

struct Fonts {
    // Empty means not tried yet; a value of none means that loading failed. The failure is thus
    // logged once and not tried again.
    std::optional<Ref<Font>> standard;
    uint32_t lastId = 0;
};

Ref<Font> LoadDefault() {
    try {
        return MakeRef<Font>(Files::Read(Settings::Text("defaultFont", kSystemFont)));
    } catch (const std::exception& error) {
        Log::Error("there is no default font; the setting \"defaultFont\" can name one: {}", error.what());
        return nullptr;
    }
}

}  // namespace

/// Each face has a library of its own, so a font may outlive any service.
struct Font::Face {
    // This also frees the library's face. It runs before `file` is destroyed, whose bytes the face
    // still uses.
    ~Face() { FT_Done_FreeType(library); }

    // With 2048 units to the em, 1024 units give 0.5.
    float InEms(double units) const { return static_cast<float>(units / face->units_per_EM); }

    std::string file;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

Font::Font(std::string file) : face_(new Face{std::move(file)}), id_(++Service<Fonts>().lastId) {
    // FreeType does not copy the bytes, so they are taken from the string that the face owns, not
    // from the argument. The checks below run in order, each needing the success of the one
    // before.
    const auto* bytes = reinterpret_cast<const FT_Byte*>(face_->file.data());
    if (FT_Init_FreeType(&face_->library) ||
        FT_New_Memory_Face(face_->library, bytes, static_cast<FT_Long>(face_->file.size()), 0, &face_->face) ||
        !FT_IS_SCALABLE(face_->face) || face_->face->units_per_EM == 0) {
        throw Error("this is no scalable font");
    }
    ascent_ = face_->InEms(face_->face->ascender);
    lineHeight_ = face_->InEms(face_->face->height);
}

Font::~Font() = default;

FileContent Font::Decode(const AssetFile& file) {
    return {{MakeRef<Font>(std::string(file.bytes.begin(), file.bytes.end()))}};
}

Ref<Font> Font::Default() {
    std::optional<Ref<Font>>& standard = Service<Fonts>().standard;
    if (!standard) standard = LoadDefault();
    return *standard;
}

Font::Face& Font::FaceWith(char32_t character) {
    // Index 0 is FreeType's sign for a missing character. If the default font lacks it too, that
    // font's own missing-glyph sign is used.
    if (FT_Get_Char_Index(face_->face, character) != 0) return *face_;
    const Ref<Font> standard = Default();
    return standard ? *standard->face_ : *face_;
}

float Font::Advance(char32_t character) {
    const auto [entry, isNew] = advances_.try_emplace(character);
    if (isNew) {
        const Face& source = FaceWith(character);
        FT_Fixed units = 0;
        // Unscaled units do not depend on the pixel size that Draw last set on the face. On
        // failure the advance stays 0.
        FT_Get_Advance(source.face, FT_Get_Char_Index(source.face, character), FT_LOAD_NO_SCALE, &units);
        entry->second = source.InEms(static_cast<double>(units));
    }
    return entry->second;
}

GlyphBitmap Font::Draw(char32_t character, int pixelSize) {
    FT_Face face = FaceWith(character).face;
    // The size is state of the face, which serves all sizes and may stand in for other fonts, so
    // it is set for each glyph.
    if (FT_Set_Pixel_Sizes(face, 0, pixelSize) ||
        FT_Load_Char(face, character, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING)) {
        return {};
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    // Checked before rendering, which would allocate the picture. At 20 pixels the limit is 60 a
    // side.
    if (std::max(bitmap.width, bitmap.rows) > static_cast<unsigned>(kMaxGlyphEms * pixelSize) ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL)) {
        return {};
    }

    GlyphBitmap glyph{static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows)};
    // FreeType gives the top edge above the base line. A top of 15 and a height of 20 put the
    // bottom at -5.
    glyph.offset = Vec2(face->glyph->bitmap_left, face->glyph->bitmap_top - glyph.height);
    for (ptrdiff_t y = 0; y < glyph.height && glyph.width > 0; ++y) {
        // The pitch, not the width, leads from row to row, as rows may be padded.
        const uint8_t* row = bitmap.buffer + y * bitmap.pitch;
        glyph.coverage.insert(glyph.coverage.end(), row, row + glyph.width);
    }
    return glyph;
}
