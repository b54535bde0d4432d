/*
 * Lays out, rebuilds and submits the canvases. At each layout `Canvases` sorts those that are
 * drawn by themselves, fits the roots to the screen and lets each canvas gather its graphics if
 * something it depends on has changed. Drawing later submits the list kept from that layout, once
 * for each draw list and its camera. Enabling, disabling or a change of sorting marks the canvases
 * around for a new gathering.
 */
#include "engine/widgets/canvas.h"

#include "engine/scene/application.h"
#include "engine/widgets/glyph_atlas.h"
#include "engine/widgets/running.h"

/// The enabled canvases, and their share of each frame.
struct Canvases {
    Canvases() {
        App::On(Phase::Layout, [this] { Refresh(); });
        CollectingDraws().Add([this](DrawList& list) { Submit(list); });
    }

    void Refresh() {
        Sort();
        // All roots are fitted before any canvas refreshes, because the batches depend on the
        // root's scale.
        for (const Handle<Canvas> canvas : sorted) canvas->FitToScreen();
        shown = sorted;
        // Goes through `shown`, since code run by a rebuild may call `InDrawingOrder`, which
        // refills `sorted`.
        for (const Handle<Canvas> canvas : shown) canvas->Refresh();
    }

    void Submit(DrawList& list) const {
        for (const Handle<Canvas> canvas : shown) {
            // A canvas may have been destroyed since the layout, so its handle is tested again.
            const Handle<Canvas> root = canvas ? Canvas::RootOf(*canvas->transform()) : nullptr;
            if (!root || root->worldCamera.Get() != list.camera().Get()) continue;
            const DrawOrder order{canvas->sortingLayer, canvas->sortingOrder, root->transform()->position()};
            canvas->batches_.Submit(list, order, *root);
        }
    }

    void Sort() {
        sorted.clear();
        std::ranges::copy_if(enabled, std::back_inserter(sorted),
                             [](auto canvas) { return canvas->IsShownByItself(); });
        std::ranges::sort(sorted, {}, [](Handle<Canvas> canvas) {
            const Handle<Camera> camera = canvas->camera();
            // Overlays have no camera and count as infinitely deep, so they come last, in front of
            // everything seen by a camera. The instance id settles ties, which keeps the order the
            // same from frame to frame.
            return std::tuple(camera ? camera->depth : kInfinity, canvas->sortingLayer, canvas->sortingOrder,
                              canvas->instanceId());
        });
    }

    std::vector<Handle<Canvas>> enabled;
    std::vector<Handle<Canvas>> sorted;
    /// `sorted` as it was at this frame's layout.
    std::vector<Handle<Canvas>> shown;
};

void Canvas::Describe(Description<Canvas>& d) {
    d.Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("pixelPerfect", &Canvas::pixelPerfect_)
        .Field("overrideSorting", &Canvas::overrideSorting_)
        .Field("sortingLayer", &Canvas::sortingLayer)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

Handle<Canvas> Canvas::RootOf(const Transform& node) {
    // Asks the parents first, so the highest canvas wins, whether enabled or not.
    const Handle<Canvas> above = node.parent() ? RootOf(*node.parent()) : nullptr;
    return above ? above : node.sceneObject()->Get<Canvas>();
}

std::vector<Handle<Canvas>> Canvas::InDrawingOrder() {
    Service<Canvases>().Sort();
    return Service<Canvases>().sorted;
}

void Canvas::RedrawAround(Transform& node) {
    for (const Handle<Canvas> canvas : Service<Canvases>().enabled) {
        // A canvas without `drawnUnder_` is already due, and needs no look at the hierarchy.
        if (canvas->drawnUnder_ && (node.IsChildOf(canvas->transform()) || canvas->transform()->IsChildOf(&node))) {
            canvas->Redraw();
        }
    }
}

void Canvas::SetOverrideSorting(bool overrides) {
    // The change moves the subtree between this canvas's batches and those of an outer one, so
    // both must gather again.
    if (std::exchange(overrideSorting_, overrides) != overrides) RedrawAround(*transform());
}

bool Canvas::Includes(const SceneObject& object) const {
    if (!object.activeInHierarchy() || object.doomed()) return false;
    const Canvas* inner = object.Get<Canvas>().Get();
    // A nested canvas is walked into only if it is enabled and leaves the sorting to the outer
    // one. One that overrides it has batches of its own, and a disabled one hides its subtree.
    return !inner || inner == this || (inner->enabled() && !inner->overrideSorting_);
}

void Canvas::OnEnable() {
    // Entered before the redraw, so that this canvas also discards what it gathered before it was
    // last disabled.
    Service<Canvases>().enabled.push_back(this);
    RedrawAround(*transform());
}

void Canvas::OnDisable() {
    std::erase(Service<Canvases>().enabled, this);
    RedrawAround(*transform());
}

bool Canvas::IsShownByItself() const {
    // Of several canvases on one object, only the one that `Get` returns is shown.
    if (doomed() || sceneObject()->Get<Canvas>() != this) return false;
    for (Handle<Transform> node = transform()->parent(); node; node = node->parent()) {
        const Handle<Canvas> outer = node->sceneObject()->Get<Canvas>();
        // Each canvas further up must be enabled, and this one must override the sorting;
        // otherwise it is hidden or drawn as part of another.
        if (outer && (!overrideSorting_ || !outer->enabled())) return false;
    }
    return true;
}

void Canvas::FitToScreen() {
    const Handle<RectTransform> rect = sceneObject()->rectTransform();
    if (!rect || RootOf(*rect) != this) return;
    const Vec2 screen(Screen::Width(), Screen::Height());
    const CanvasScaler* scaler = GetRunning<CanvasScaler>(*sceneObject());
    scaleFactor_ = scaler ? scaler->ScaleFor(screen) : 1;
    rect->SetPivot({0.5f, 0.5f});
    // On a screen of 1500 by 2668 with a scale factor of 2, the rectangle is 750 by 1334 units.
    // Scaled by 2 and centred on the screen, an overlay covers it pixel for pixel.
    rect->SetSize(screen / scaleFactor_);
    if (worldCamera) return PlaceBefore(*worldCamera);
    rect->SetPosition({screen / 2.0f, 0});
    rect->SetRotation({});
    rect->SetLocalScale(Vec3(scaleFactor_));
}

void Canvas::PlaceBefore(const Camera& camera) {
    Transform& own = *transform();
    Transform& eye = *camera.transform();
    // The visible height at that distance over the canvas's height in units. With a half height of
    // 5, a factor of 2 and 1000 pixels, the canvas is 500 units high and the scale 0.02, which
    // makes 10.
    const float scale = 2 * camera.HalfHeightAt(planeDistance) * scaleFactor_ / static_cast<float>(Screen::Height());
    // Written so that NaN is refused too. The old placement then stays; a scale of 0 would leave
    // `CanvasBatches::Rebuild` a matrix without an inverse.
    if (!(scale > 0 && scale < kInfinity)) return;
    own.SetLocalScale(Vec3(scale));
    if (!eye.IsChildOf(&own)) {
        own.SetRotation(eye.rotation());
        own.SetPosition(eye.position() + eye.forward() * planeDistance);
    } else if (&eye != &own) {
        // The canvas would push its own camera ahead of it for ever, so the camera is placed instead.
        eye.SetRotation(own.rotation());
        eye.SetPosition(own.position() - own.forward() * planeDistance);
    }
}

void Canvas::Refresh() {
    const Canvas& root = *RootOf(*transform());
    const Circumstances now{transform()->hierarchyVersion(), Service<GlyphAtlas>().generation(), root.scaleFactor_};
    // Stored before the rebuild, so that a `Redraw` called during it clears the value again and
    // the next frame gathers anew.
    if (std::exchange(drawnUnder_, now) == now) return;
    ++rebuildCount_;
    batches_.Rebuild(*this, root);
}

void CanvasScaler::Describe(Description<CanvasScaler>& d) {
    d.Field("referenceResolution", &CanvasScaler::referenceResolution_).Field("match", &CanvasScaler::match);
}

void CanvasScaler::SetReferenceResolution(Vec2 resolution) {
    referenceResolution_ = resolution;
    if (const Handle<Canvas> canvas = sceneObject()->Get<Canvas>()) canvas->FitToScreen();
}

float CanvasScaler::ScaleFor(Vec2 screenSize) const {
    constexpr float kMostScale = 1000;
    const Vec2 ratio = screenSize / referenceResolution_;
    // In the order of `ScreenMatch`, whose value is the index. For a reference of 750 by 1334 and
    // a screen of 1500 by 1334 the ratios are 2 and 1: `Expand` takes 1, `Shrink` 2.
    const float scales[] = {std::min(ratio.x, ratio.y), std::max(ratio.x, ratio.y), ratio.x, ratio.y};
    // The lower limit keeps the factor above 0, since `FitToScreen` divides by it.
    return Clamp(scales[static_cast<int>(match)], 1 / kMostScale, kMostScale);
}
