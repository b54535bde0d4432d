/*
 * Rebuilds the mesh of a text, with its own search for the font size in place of the generator's
 * best fit.
 */
#include "ui/rich_text/mul_language_text.h"

#include "engine/base/text.h"

namespace {

// Tries sizes from the top down and returns the smallest one unmeasured: for 10 to 12 it measures
// 12 and 11, then settles for 10.
int LargestFittingSize(std::string_view text, TextSettings settings) {
    const auto length = static_cast<int>(DecodeUtf8(text).size());
    const int smallest = std::max(settings.minSize, 1);
    for (int size = std::min(settings.maxSize, TextStyle::kMaxFontSize); size > smallest; --size) {
        settings.fontSize = size;
        if (MeasureText(text, settings).visibleCharacters == length) return size;
    }
    return smallest;
}

}  // namespace

void MulLanguageText::BuildMesh(Quads& quads) {
    if (!fontInUse()) return;
    TextSettings settings = GenerationSettings();
    if (std::exchange(settings.bestFit, false)) settings.fontSize = LargestFittingSize(text(), settings);
    const GeneratedText generated = GenerateText(text(), settings);
    AddGlyphs(quads, generated.glyphs);
    VisibleLines = generated.lineCount;
}
