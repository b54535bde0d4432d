/*
 * Draws buttons and labels straight from the calls that ask for them. Each call appends quads to
 * one mesh shared by the Overlay service and records which part of it to draw. The overlay hands
 * those records over when draws are collected, and forgets them when the next frame begins. Button
 * rectangles are kept for one frame longer, so that HasButtonAt can answer before the new frame
 * has asked for its buttons.
 */
#include "engine/widgets/debug_gui.h"

#include "engine/input/input.h"
#include "engine/scene/application.h"
#include "engine/widgets/canvas_batches.h"
#include "engine/widgets/glyph_atlas.h"
#include "engine/widgets/text_generator.h"

namespace {

constexpr Color kButtonColor{0.15f, 0.15f, 0.15f, 0.8f};
constexpr Color kPressedColor{0.4f, 0.4f, 0.4f, 0.8f};
constexpr int kButtonFontSize = 20;

struct Overlay {
    Overlay() {
        // What a frame showed lasts until the next begins, since a screenshot is drawn between the two.
        App::On(Phase::Poll, [this] { BeginFrame(); });
        CollectingDraws().Add([this](DrawList& list) { Submit(list); });
    }

    void Add(const Quads& quads, Ref<Texture> texture) {
        MeshData& data = mesh->Edit();
        // All calls share the mesh, so each keeps its own range. With 6 indices present and 12
        // added, the call covers 12 from index 6.
        const auto first = static_cast<int>(data.triangles.size());
        AppendQuads(data, quads, {}, kWhite);
        const int count = static_cast<int>(data.triangles.size()) - first;
        calls.push_back({mesh, Material::Builtin(BuiltinShader::Widget), std::move(texture), {}, {}, first, count});
    }

    void AddText(const Rect& area, std::string_view text, TextStyle style) {
        style.font = Font::Default();
        const Quads glyphs = GenerateText(text, {style, area}).glyphs;
        // The texture is fetched after the text is generated, because finding a new glyph can
        // replace the atlas texture.
        Add(glyphs, Service<GlyphAtlas>().texture());
    }

    void Submit(DrawList& list) const {
        if (!list.isOverlay()) return;
        for (const DrawCall& call : calls) list.Add({INT32_MAX, INT32_MAX}, call);
    }

    void BeginFrame() {
        // A frame that showed nothing leaves the mesh unedited.
        if (!calls.empty()) mesh->Edit().Clear();
        calls.clear();
        lastButtons.swap(buttons);
        buttons.clear();
        // The place of the press must survive the frame of the release, since Button needs it
        // there to report the click.
        if (!Input::PointerHeld() && !Input::PointerWentUp()) pressedAt.reset();
    }

    Ref<Mesh> mesh = MakeRef<Mesh>();
    std::vector<DrawCall> calls;
    std::vector<Rect> buttons;
    std::vector<Rect> lastButtons;
    std::optional<Vec2> pressedAt;
};

Rect FromBottomLeft(const Rect& area) {
    // Turns top-left areas into the bottom-left coordinates of the pointer. On a screen 600 high,
    // an area at y 10 with height 30 starts at 560.
    return {area.x, static_cast<float>(Screen::Height()) - area.y - area.height, area.width, area.height};
}

}  // namespace

bool DebugGui::Button(const Rect& area, std::string_view label) {
    Overlay& overlay = Service<Overlay>();
    // Whichever button is asked for first records the press for all of them; with several presses
    // in a frame, the last one counts.
    for (const InputEvent& event : Input::PointerEvents()) {
        if (event.type == InputEvent::Type::Press && Input::PointerWentDown()) overlay.pressedAt = event.position;
    }
    const Rect rect = overlay.buttons.emplace_back(FromBottomLeft(area));
    // Both the start of the press and the pointer's present place must lie on the button. Dragging
    // off therefore cancels the click, and dragging back restores it.
    const bool pressed =
        overlay.pressedAt && rect.Contains(*overlay.pressedAt) && rect.Contains(Input::PointerPosition());

    overlay.Add({MakeQuad(rect, {}, pressed ? kPressedColor : kButtonColor)}, Texture::White());
    overlay.AddText(rect, label, {.alignment = Alignment::MiddleCenter, .bestFit = true, .maxSize = kButtonFontSize});
    return pressed && Input::PointerWentUp();
}

void DebugGui::Label(const Rect& area, std::string_view text, int fontSize) {
    Service<Overlay>().AddText(FromBottomLeft(area), text, {.fontSize = fontSize});
}

bool DebugGui::HasButtonAt(Vec2 screenPoint) {
    return std::ranges::any_of(Service<Overlay>().lastButtons,
                               [&](const Rect& rect) { return rect.Contains(screenPoint); });
}
