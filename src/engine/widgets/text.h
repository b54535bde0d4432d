#pragma once

#include "engine/widgets/graphic.h"
#include "engine/widgets/text_generator.h"

/// Shows a text. A derived class draws it in its own way by overriding `BuildMesh`: it passes
/// `GenerationSettings`, changed as it likes, to `GenerateText`, and the glyphs it wants to `AddGlyphs`.
class Text : public Graphic, protected TextStyle {
public:
    static void Describe(Description<Text>& d);

    const std::string& text() const { return text_; }
    void SetText(std::string text);

    /// Its font is none where the default font is meant.
    const TextStyle& style() const { return *this; }
    /// `text->SetStyle(&TextStyle::fontSize, 40)`
    template <class T>
    void SetStyle(T TextStyle::*field, std::type_identity_t<T> value) {
        Change(this->*field, std::move(value));
    }
    /// Its own, or else the default font; none when that is missing too.
    Ref<Font> fontInUse() const { return font ? font : Font::Default(); }

    /// Screen pixels to a unit of the canvas. Glyphs are made at that resolution.
    float pixelsPerUnit() const;
    TextSettings GenerationSettings() const;
    /// What moves the point that the text is aligned to onto a pixel. Zero unless the canvas is pixel perfect.
    Vec2 RoundingOffset() const;

    /// Of the text as it is laid out in the rectangle now.
    TextMeasures Measures() const { return MeasureText(text_, GenerationSettings()); }
    /// The width without wrapping, and the height at the present width with nothing left out.
    virtual float preferredWidth() const;
    float preferredHeight() const;

    Ref<Texture> ownTexture() const override;

protected:
    /// After each change by `SetText`; not for the text that a template gave.
    virtual void OnTextChanged() {}
    void BuildMesh(Quads& quads) override;
    /// Adds generated glyphs to a mesh: scaled back from pixels, and moved by the rounding offset.
    void AddGlyphs(Quads& quads, const Quads& glyphs) const;

private:
    Vec2 UnboundedSize(bool wrapped) const;

    std::string text_;
};
