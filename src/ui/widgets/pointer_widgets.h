#pragma once

#include "engine/widgets/button.h"

/// A button that ignores a click too soon after the last, and can be shaped by its image's alpha.
class UIButton final : public Button {
public:
    static void Describe(Description<UIButton>& d);

    /// In real time.
    Seconds clickIntervalTime = 0.3f;
    /// Handed to the image at creation, unless it is -1 or less.
    float alpahThreshold = -1;

private:
    void Awake() override;
    void Press() override;

    float _lastClickTime = 0;
};

/// Catches the pointer over its rectangle, and draws nothing.
class UICollider final : public Graphic, public RaycastFilter {
public:
    bool IsRaycastLocationValid(Vec2 /*screenPoint*/, Handle<Camera>) override { return true; }

private:
    void Awake() override { SetColor(kWhite.WithAlpha(0)); }
    void BuildMesh(Quads&) override {}
};

/// Hands drags on to callbacks, as the pointer's position and its last movement, in screen pixels.
class UIDrag final : public Component, public DragHandler {
public:
    using Listener = Callback<void(Vec2 position, Vec2 delta)>;

    void SetBeginDragCallback(Listener listener) { m_OnBeginDrag = std::move(listener); }
    void SetDragCallback(Listener listener) { m_OnDrag = std::move(listener); }
    void SetEndDragCallback(Listener listener) { m_OnEndDrag = std::move(listener); }

    void OnBeginDrag(Ref<PointerEvent> event) override { Tell(m_OnBeginDrag, *event); }
    void OnDrag(Ref<PointerEvent> event) override { Tell(m_OnDrag, *event); }
    void OnEndDrag(Ref<PointerEvent> event) override { Tell(m_OnEndDrag, *event); }

private:
    static void Tell(const Listener& listener, const PointerEvent& event) {
        if (listener) listener(event.position, event.delta);
    }

    Listener m_OnBeginDrag;
    Listener m_OnDrag;
    Listener m_OnEndDrag;
};
