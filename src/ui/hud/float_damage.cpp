/*
 * Turns requests for floating numbers into animated texts at a bounded pace. `Show` appends to a
 * queue; `Update` trims it and hands the oldest requests to `Spawn`, which joins a text from
 * `TakeText` with a `DamageItem`. When the item reports completion, `CollecDamageItem` puts both
 * back into the pools that later spawns draw from. Separately, `update_con_pos` moves the shared
 * container against the camera rig.
 */
#include "ui/hud/float_damage.h"

#include "battle/roles/player_control.h"
#include "core/game_main.h"
#include "core/pools/active_util.h"
#include "core/pools/object_pool_manager.h"
#include "core/shared_state.h"
#include "engine/render/camera.h"
#include "engine/scene/templates.h"
#include "resources/mapping_data.h"
#include "ui/hud/float_txt_utils.h"
#include "ui/hud/screen_mapping.h"

namespace {

/// What a sequence without a duration counts as.
constexpr Seconds kEndless = 99999;
// The floor of `SpawnCount`, and its answer when `min_dur` is zero.
constexpr int kLeastSpawns = 2;
/// Each so many waiting requests raise the pace by another share.
constexpr int kBacklogStep = 15;

struct FloatDamageStatics {
    Ref<FloatDamage> instance;
    bool using_new_float_txt = false;
};

Handle<Transform> CameraRig() {
    const Handle<Camera> camera = GameMain::mainCamera();
    return camera ? camera->transform()->parent() : nullptr;
}

// A missing configuration or a zero duration counts as `kEndless`, so it can't win against a real
// one: 0.8, 0, 1.2 and 0 give 0.8.
Seconds ShortestSequence() {
    const Handle<FloatTxtUtils> runner = FloatTxtUtils::Inst();
    if (!runner) return kEndless;
    Seconds shortest = kInfinity;
    for (const Ref<AnimaSeqCfgInfo>& cfg : runner->cfg_info_list()) {
        shortest = std::min(shortest, cfg && cfg->duration != 0 ? cfg->duration : kEndless);
    }
    return shortest;
}

}  // namespace

const Ref<FloatDamage>& FloatDamage::instance() {
    Ref<FloatDamage>& instance = Service<FloatDamageStatics>().instance;
    if (!instance) instance = MakeRef<FloatDamage>();
    return instance;
}

bool& FloatDamage::using_new_float_txt() { return Service<FloatDamageStatics>().using_new_float_txt; }

// The sequences are read once, here. Without a runner at that moment `min_dur` starts as
// `kEndless`, which holds `SpawnCount` at its floor.
FloatDamage::FloatDamage() : min_dur(ShortestSequence()) {}

void FloatDamage::Show(std::optional<std::string> key, Role caster, Role effector, std::string msg,
                       bool criticalStrike) {
    const Handle<FloatTxtUtils> runner = FloatTxtUtils::Inst();
    // The playing limit is tested when a number is requested, not when it is spawned, so requests
    // already in the queue still appear. With 38 playing a request is taken; with 39 it is
    // ignored.
    if (!CameraRig() || !key || !container || (runner && runner->PlayingCount() > limit_playing_max_count)) return;

    const Vec3 victim = effector->GetXZPos();
    const Vec3 away = caster ? victim - caster->GetXZPos() : kZero;
    using_pending_info_queue.push_back({std::move(*key), effector != Service<Data>().playerControl, victim,
                                        Normalized(Vec2(away.x, away.z)), std::move(msg), criticalStrike});
    // With 51 waiting this drops one, the oldest; the new request stays.
    DropOldest(pendingCount() - limit_pending_max_count);
    // Beyond this the next trim empties the queue anyway.
    per_frame_add_count = std::min(per_frame_add_count + 1, limit_pending_max_count + limit_per_frame_max_count);
}

// Callers pass a plain difference from a limit. A negative one, such as 3 - 50, is clamped to zero
// and drops nothing.
void FloatDamage::DropOldest(int count) {
    const auto oldest = using_pending_info_queue.begin();
    using_pending_info_queue.erase(oldest, oldest + Clamp(count, 0, pendingCount()));
}

void FloatDamage::Update() {
    // Counts the requests since the last update: after 14 of them the 4 oldest in the queue go,
    // which may be ones left from earlier frames. The counter is reset ahead of the early return
    // below, so trimming goes on without a camera.
    DropOldest(std::exchange(per_frame_add_count, 0) - limit_per_frame_max_count);
    if (!container || !GameMain::mainCamera()) return;

    // The pace is fixed before the loop; the shrinking queue doesn't lower it halfway.
    for (int left = SpawnCount(); left > 0 && pendingCount() > 0; --left) {
        // The request leaves the queue before it is spawned, so one whose template throws isn't
        // tried again in the next frame.
        const FloatDamagePendingInfo request = std::move(using_pending_info_queue.front());
        DropOldest(1);
        // A bad template costs its own number, not the display's frame.
        Guarded([&] { Spawn(request); });
    }
}

int FloatDamage::SpawnCount() const {
    if (min_dur == 0) return kLeastSpawns;
    // Integer division: fewer than 30 waiting count as one share, 45 as three. With 45 waiting and
    // a `min_dur` of 0.5 the result is 3 * 2 / 0.5 = 12.
    const int backlog = std::max(1, pendingCount() / kBacklogStep);
    return std::max(kLeastSpawns, ToInt(static_cast<float>(backlog * 2) / min_dur));
}

void FloatDamage::Spawn(const FloatDamagePendingInfo& request) {
    DamageItemTxtGoWrapper wrapper = TakeText(request.key);
    Util::Active(wrapper.text_go, false);

    const Ref<DamageItem> item = dmg_item_pool.empty() ? MakeRef<DamageItem>() : dmg_item_pool.back();
    if (!dmg_item_pool.empty()) dmg_item_pool.pop_back();
    item->text_parent_rect_trans = container;
    // Has to be set before `Init`, which may complete the number before it returns. The item is
    // then already back in the pool, and the local reference is a second owner.
    item->OnShowComplete = {this, &FloatDamage::OnDmgItemShowComplete};
    item->Init(std::move(wrapper), request.isPAM, request.start_wpos, request.a2v_dir, request.msg,
               request.criticalStrike);
}

DamageItemTxtGoWrapper FloatDamage::TakeText(const std::string& key) {
    // A pooled text is still a child of its container, and may have been destroyed with it.
    for (auto* pool = txt_go_wrapper_pool_key_type.Find(key); pool && !pool->empty();) {
        // Takes the newest pooled text. One that has been destroyed is dropped from the pool for
        // good, and the search goes on until a live one turns up or the pool is empty.
        DamageItemTxtGoWrapper wrapper = std::move(pool->back());
        pool->pop_back();
        if (wrapper.text && !wrapper.text->doomed()) return wrapper;
    }
    const Handle<SceneObject> original = ObjectResData::GetResByID(key);
    // The error ends up in the `Guarded` call of `Update`, so the remaining requests of the frame
    // still get their turn.
    if (!original || !original->Get<Text>() || !original->rectTransform()) {
        throw Error("the number \"{}\" needs a template that is a widget with a Text", key);
    }
    const Handle<SceneObject> copy = Instantiate(original);
    return {copy, copy->Get<Text>(), copy->rectTransform(), key};
}

void FloatDamage::CollecDamageItem(Ref<DamageItem> item) {
    // `wrapper` refers into the item, so it is pooled before `item->Clear()`. An item without a
    // text object goes back alone.
    if (const DamageItemTxtGoWrapper& wrapper = item->txt_go_wrapper; wrapper.text_go) {
        Util::Deactive(wrapper.text_go);
        txt_go_wrapper_pool_key_type[wrapper.key].push_back(wrapper);
    }
    item->Clear();
    dmg_item_pool.push_back(std::move(item));
}

Vec2 FloatDamage::GetUICamPosFromMainCamWPos(Vec3 wpos) const { return WorldToWidget(wpos, container_parent); }

void FloatDamage::update_con_pos() {
    const Handle<Transform> rig = CameraRig();
    if (!rig) return;
    if (!cam_init_wpos) cam_init_wpos = rig->position();
    // Both points are projected through the camera as it stands now. If the old rig position shows
    // at (-30, 0) and the present one at (0, 0), the container moves by (-30, 0). On the first
    // call both are the same and the shift is zero.
    const Vec2 shift = GetUICamPosFromMainCamWPos(*cam_init_wpos) - GetUICamPosFromMainCamWPos(rig->position());
    container->SetLocalPosition({shift, 0});
}

void FloatDamage::Clear() {
    using_pending_info_queue.clear();
    per_frame_add_count = 0;
    cam_init_wpos.reset();
    dmg_item_pool.clear();

    // The map is emptied before the texts are given away, so nothing that runs during
    // `CollectObject` can find them here. Numbers still playing refill the pools when they
    // complete.
    const auto pools = txt_go_wrapper_pool_key_type.entries();
    txt_go_wrapper_pool_key_type.Clear();
    for (const auto& [key, pool] : pools) {
        for (const DamageItemTxtGoWrapper& wrapper : pool) ObjectPoolManager::CollectObject(wrapper.text_go);
    }
}
