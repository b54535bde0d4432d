#pragma once

#include "engine/tween/sequence.h"
#include "ui/hud/anima_seq_info.h"

/// A text object, and the key of the template that it was made from.
struct DamageItemTxtGoWrapper {
    void Clear() { *this = {.key = std::move(key)}; }

    Handle<SceneObject> text_go;
    Handle<Text> text;
    Handle<RectTransform> text_rect_trans;
    std::string key;
};

/// One number on the screen. It belongs to its animation until that calls `OnShowComplete`.
class DamageItem final : public Counted {
public:
    /// Puts the text into `text_parent_rect_trans`, over the world point, and starts its animation. When
    /// there is none to play, the number is complete before this returns.
    void Init(DamageItemTxtGoWrapper wrapper, bool isPAM, Vec3 start_wpos, Vec2 a2v_dir, const std::string& msg,
              bool criticalStrike);
    void Clear();

    void OnShowCompleteHandler();

    Callback<void(Ref<DamageItem>)> OnShowComplete;
    DamageItemTxtGoWrapper txt_go_wrapper;
    Handle<RectTransform> text_parent_rect_trans;

private:
    void _InitPosition(bool criticalStrike);
    void PlaySequence(Vec2 start, bool criticalStrike);
    void PlayFixedTween(bool criticalStrike);

    Vec3 start_wpos;
    Vec2 a2v_dir;
    bool isPAM = false;
    Handle<Text> text;
    Handle<RectTransform> text_rect_trans;
    Ref<Sequence> tween_;
};
