/*
 * Checks what canvases draw, from the count of rebuilds down to single pixels. The tests build
 * widgets with ShowBox or from JSON, step a frame, and then look at one of three results: the
 * rebuild count of a canvas, the collected draw list, or a screenshot of an offscreen window. The
 * quads of an image are also measured directly. Places on the screen count from the middle of 750
 * by 1334 pixels, with y upwards.
 */
#include "engine/render/pipeline.h"
#include "engine/render/window.h"
#include "engine/widgets/debug_gui.h"
#include "engine/widgets/groups.h"
#include "engine/widgets/image.h"
#include "widget_test.h"

namespace {

struct DebugPanel final : Component {
    void Update() override {
        DebugGui::Button({0, 300, 50, 50}, "日志");
        DebugGui::Label({0, 0, 200, 100}, "<color=#0f0>fps:60.0</color>", 35);
    }
};

class CanvasDrawing : public WidgetTest {
protected:
    std::vector<DrawList::Item> Draws() {
        // The frame lets pending changes reach the canvases before their draws are collected.
        Step();
        DrawList list;
        CollectingDraws()(list);
        return list.items();
    }

    // Half the cross product of its diagonals is the area of a quad, and this holds when two
    // corners meet and leave a triangle. For 200 by 10 the product is 4000, so the area is 2000.
    // Overlapping quads would count twice.
    static float AreaOf(const Quads& quads) {
        float twice = 0;
        for (const Quad& q : quads) {
            const Vec2 a = q[2].position - q[0].position;
            const Vec2 b = q[3].position - q[1].position;
            twice += std::abs(a.x * b.y - a.y * b.x);
        }
        return twice / 2;
    }
};

TEST_F(CanvasDrawing, OnlyAChangeRebuildsAndOnlyItsOwnCanvas) {
    const Handle<SceneObject> panel = ShowBox("panel", {}, {200, 200}, R"({"kind": "FadeGroup"})");
    const Handle<SceneObject> icon = ShowBox("icon", {}, {50, 50}, "", panel);
    const Handle<SceneObject> apart = ShowBox("apart", {}, {50, 50}, R"({"kind": "Canvas", "overrideSorting": true})");
    UseCamera(false);
    const Handle<Canvas> canvas = ui->Get<Canvas>();
    // The order matters: icon is hidden before it is shown again, and destroyed last. From the
    // third change on, panel is wholly faded, yet changes beneath it still have to rebuild the
    // canvas.
    const std::function<void()> changes[] = {
        [&] { icon->Get<Image>()->SetColor(kBlack); },
        [&] {
            panel->rectTransform()->SetAnchoredPosition({5, 5});
        },
        [&] { panel->Get<FadeGroup>()->SetAlpha(0); },
        [&] {
            icon->rectTransform()->SetSizeDelta({5, 5});
        },
        [&] { icon->SetActive(false); },
        [&] { icon->SetActive(true); },
        [&] { icon->Add<Outline>(); },
        [&] { panel->transform()->SetAsLastSibling(); },
        [&] { icon->Destroy(); },
    };
    const int apartBefore = apart->Get<Canvas>()->rebuildCount();
    for (const auto& change : changes) {
        const int before = canvas->rebuildCount();
        change();
        // Five frames pass but one rebuild is expected, so a change must not be built again in the
        // frames after it.
        Step(5);
        EXPECT_EQ(canvas->rebuildCount(), before + 1) << &change - changes;
    }
    EXPECT_EQ(apart->Get<Canvas>()->rebuildCount(), apartBefore);
}

TEST_F(CanvasDrawing, NeighboursShareADrawAndGroupsReachIntoInnerCanvases) {
    const Handle<SceneObject> view = ShowBox("view", {}, {200, 200}, R"({"kind": "FadeGroup", "alpha": 0.5})");
    const Handle<SceneObject> row = ShowBox("row", {100, 0}, {200, 20}, R"({"kind": "ClipRect"})", view);
    const Handle<SceneObject> icon = ShowBox("icon", {}, {50, 50}, R"({"kind": "FadeGroup", "alpha": 0.5})", row);
    // A ClipRect clips what is below it, not its own image. So view and row share the first draw,
    // and icon, which row clips, needs a second.
    EXPECT_EQ(Draws().size(), 2u);
    view->Add<ClipRect>();
    // Now view clips row as well, which parts those two and makes icon the third draw. Its scissor
    // is the overlap of both clips: x runs from 275 to 475 in view and from 375 to 575 in row,
    // which leaves 375 to 475.
    EXPECT_EQ(Draws().at(2).call.scissor, Rect({375, 657, 100, 20}));

    const Handle<Canvas> inner = icon->Add<Canvas>();
    inner->SetOverrideSorting(true);
    inner->sortingOrder = -1;
    // A canvas with its own sorting leaves the clips above it but not the fades: 0.5 from view
    // times 0.5 from icon gives 0.25.
    const DrawList::Item first = Draws().at(0);
    EXPECT_EQ(first.order.order, -1);
    EXPECT_FALSE(first.call.scissor);
    EXPECT_EQ(first.call.mesh->data().colors.at(0).a, 0.25f);
    // The inner canvas sorts for itself, yet it goes dark together with the one above it.
    ui->Get<Canvas>()->SetEnabled(false);
    EXPECT_THAT(Draws(), IsEmpty());
}

TEST_F(CanvasDrawing, ImagesFillAndSlice) {
    const Handle<Image> image = ShowBox("bar", {}, {200, 10})->Get<Image>();
    image->SetType(ImageType::Filled);
    for (const EnumName& from : EnumNames(FillFrom())) {
        image->SetFillFrom(static_cast<FillFrom>(from.value));
        // Amounts are held between 0 and 1: -1 leaves nothing, 0.375 leaves 750 of the 2000, and 2
        // fills the whole.
        for (const float amount : {-1.0f, 0.375f, 0.75f, 2.0f}) {
            image->SetFillAmount(amount);
            EXPECT_NEAR(AreaOf(image->quads()), 2000 * Clamp01(amount), 0.1f) << from.name << amount;
        }
    }

    const Ref<Sprite> sprite = Sprite::Of(MakeRef<Texture>(32, 32));
    sprite->border = Vec4(8);
    image->SetSprite(sprite);
    image->SetType(ImageType::Sliced);
    // Borders of 8 at the top and bottom need 16, but the image is 10 high, so these rows shrink
    // to 5 each and three columns by two rows remain. The width has room enough, so the inner
    // corner stays at -100 + 8 = -92, and its uv is 8 / 32 = 0.25.
    ASSERT_EQ(image->quads().size(), 6u) << "it is too low for a middle row";
    EXPECT_EQ(image->quads()[0][1].position, Vec2(-92, 0));
    EXPECT_EQ(image->quads()[0][1].uv0, Vec2(0.25f, 0.25f));
}

TEST_F(CanvasDrawing, TheScreenShowsTextClippingAndOrder) {
    Window::OpenOffscreen();
    Show(R"({"rect": {"sizeDelta": [700, 700]}, "components": [{"kind": "Image", "color": "blue"}], "children": [
        {"rect": {"anchoredPosition": [0, 200]}, "components": [
            {"kind": "Image", "color": "red"}, {"kind": "Canvas", "overrideSorting": true, "sortingOrder": 1}]},
        {"rect": {"anchoredPosition": [50, 200]}, "components": [{"kind": "ClipRect"}], "children": [
            {"rect": {"sizeDelta": [400, 50]}, "components": [{"kind": "Image"}]}]},
        {"rect": {"sizeDelta": [600, 100]}, "components": [{"kind": "Outline", "width": 4},
            {"kind": "Text", "text": "<color=red>十</color>", "fontSize": 100, "alignment": "MiddleCenter"}]},
        {"rect": {"anchoredPosition": [0, -200], "sizeDelta": [400, 200]}, "components": [{"kind": "Outline"},
            {"kind": "Text", "text": "The quick brown fox jumps over 懒狗，然后<color=#ff0>获得 120 金币</color>。"}]}]})");
    for (const bool throughCamera : {false, true}) {
        SCOPED_TRACE(throughCamera);
        if (throughCamera) UseCamera(true);
        // The second pass finds the panel of the first, so the debug widgets are not drawn twice.
        ui->GetOrAdd<DebugPanel>();
        Step();
        const Ref<Texture> shot = Graphics::Screenshot();
        const auto at = [&](int x, int y) { return shot->GetPixel(375 + x, 667 + y); };
        // The red box comes before the white strip among the siblings and still covers it, through
        // its sorting order of 1. At 125 the strip is clipped away and the blue ground shows.
        EXPECT_EQ(at(25, 200), Color::FromRgb(0xFF0000));
        EXPECT_EQ(at(75, 200), kWhite);
        EXPECT_EQ(at(125, 200), Color::FromRgb(0x0000FF));
        // Across the lower stroke of the cross: its rim, the stroke itself, and the ground beside it.
        EXPECT_EQ(at(-6, -25), kBlack);
        EXPECT_EQ(at(-1, -25), Color::FromRgb(0xFF0000));
        EXPECT_EQ(at(25, -25), Color::FromRgb(0x0000FF));
        // The button is placed from the top: 300 to 350 down is 984 to 1034 up, and 667 + 320 =
        // 987 lies within. The blue ground has no red in it, so any red here belongs to the
        // button.
        EXPECT_GT(at(-345, 320).r, 0) << "the debug button";
    }
}

}  // namespace
