#pragma once

#include "engine/input/pointer.h"
#include "engine/widgets/text.h"
#include "ui/rich_text/markup.h"

/// A text with pictures for emoji tags and with coloured links, whose clicks it reports through the
/// event hub. Its material finds an emoji's place in the atlas in the second texture coordinates.
///
/// A tag becomes a picture only when every character before it, line breaks aside, has been drawn: after
/// a blank or any markup it stays text.
class EmojiText final : public Text, public PointerClickHandler {
public:
    float preferredWidth() const override { return Text::preferredWidth() + 20; }
    void OnPointerClick(Ref<PointerEvent> event) override;

private:
    void BuildMesh(Quads& quads) override;

    Markup markup_;
};
