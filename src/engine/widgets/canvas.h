#pragma once

#include "engine/widgets/canvas_batches.h"

/// Draws the graphics of its object and its descendants, in the order of the hierarchy.
///
/// The outermost canvas is the root, which makes its rectangle cover the screen: in front of its
/// `worldCamera`, or without one as an overlay whose world units are pixels. A canvas within it is drawn
/// as part of it, unless it overrides the sorting. A disabled canvas hides everything below it.
class Canvas final : public Component {
public:
    static void Describe(Description<Canvas>& d);

    /// The outermost canvas at or above `node`, or none.
    static Handle<Canvas> RootOf(const Transform& node);
    /// The canvases that are shown and sort by themselves, from back to front.
    static std::vector<Handle<Canvas>> InDrawingOrder();
    /// Has every canvas above, at or below `node` gather its graphics anew.
    static void RedrawAround(Transform& node);

    /// That of the root; none for an overlay.
    Handle<Camera> camera() const { return RootOf(*transform())->worldCamera; }
    /// Of a root: screen pixels to one of its units.
    float scaleFactor() const { return scaleFactor_; }
    /// Of a root: texts are moved onto whole pixels.
    bool pixelPerfect() const { return pixelPerfect_; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool overrides);

    /// For a walk down from the canvas: false where a subtree is switched off, or is another canvas's to draw.
    bool Includes(const SceneObject& object) const;
    /// Sizes and places a root for the screen as it is now. This happens in every frame by itself.
    void FitToScreen();
    void Redraw() { drawnUnder_.reset(); }
    /// How often the graphics have been gathered. It stands still while nothing changes.
    int rebuildCount() const { return rebuildCount_; }

    Handle<Camera> worldCamera;
    /// How far in front of the camera it stands.
    float planeDistance = 100;
    SortingLayer sortingLayer;
    int sortingOrder = 0;

private:
    friend struct Canvases;

    /// What the batches depend on, besides the graphics, which report their own changes.
    struct Circumstances {
        bool operator==(const Circumstances&) const = default;

        uint32_t hierarchyVersion = 0;
        uint32_t atlasGeneration = 0;
        float scaleFactor = 0;
    };

    void OnEnable() override;
    void OnDisable() override;
    bool IsShownByItself() const;
    void PlaceBefore(const Camera& camera);
    void Refresh();

    CanvasBatches batches_;
    std::optional<Circumstances> drawnUnder_;
    float scaleFactor_ = 1;
    int rebuildCount_ = 0;
    bool overrideSorting_ = false;
    bool pixelPerfect_ = false;
};

/// How the reference resolution meets a screen of other proportions: `Expand` shows all of it and
/// more; `Shrink` fills the screen with a part; `Width` and `Height` match that side.
enum class ScreenMatch { Expand, Shrink, Width, Height };
constexpr auto EnumNames(ScreenMatch) { return NumberedNames("Expand", "Shrink", "Width", "Height"); }

/// Beside a root canvas, makes its units those of a reference resolution instead of pixels.
class CanvasScaler final : public Component {
public:
    static void Describe(Description<CanvasScaler>& d);

    Vec2 referenceResolution() const { return referenceResolution_; }
    /// The canvas has its new size when this returns.
    void SetReferenceResolution(Vec2 resolution);
    float ScaleFor(Vec2 screenSize) const;

    ScreenMatch match = ScreenMatch::Expand;

private:
    void OnEnable() override { SetReferenceResolution(referenceResolution_); }

    Vec2 referenceResolution_{750, 1334};
};

/// Beside a canvas that sorts by itself, lets the pointer hit its graphics.
class Raycaster final : public Component {};
