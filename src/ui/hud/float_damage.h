#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/map.h"
#include "ui/hud/damage_item.h"

class RoleControlBase;

struct FloatDamagePendingInfo {
    /// Of the text's template in `ObjectResData`.
    std::string key;
    /// The victim is not the player.
    bool isPAM = false;
    Vec3 start_wpos;
    /// On the ground, from the attacker to the victim; zero without an attacker.
    Vec2 a2v_dir;
    std::string msg;
    bool criticalStrike = false;
};

/// The numbers that float over roles. The scripts queue them, and the battle display spawns a few in each
/// frame. When they come too fast, the oldest requests are dropped without a word.
class FloatDamage final : public Counted {
public:
    static constexpr int limit_playing_max_count = 38;
    static constexpr int limit_pending_max_count = 50;
    static constexpr int limit_per_frame_max_count = 10;

    /// Made at the first request.
    static const Ref<FloatDamage>& instance();
    /// Numbers play the sequences of `FloatTxtUtils` instead of the fixed tween.
    static bool& using_new_float_txt();

    FloatDamage();

    /// Queues a number over `effector`. It is ignored without a key, a container or a camera rig.
    void Show(std::optional<std::string> key, Handle<RoleControlBase> caster, Handle<RoleControlBase> effector,
              std::string msg, bool criticalStrike = false);
    /// The spawn step.
    void Update();
    /// Shifts the container against the camera rig, so that each number stays over its point of the world.
    void LUpdate() { update_con_pos(); }
    /// Drops the requests and the pooled texts. Numbers that are playing go on.
    void Clear();

    void CollecDamageItem(Ref<DamageItem> item);
    void OnDmgItemShowComplete(Ref<DamageItem> item) { CollecDamageItem(std::move(item)); }
    /// In the local space of `container_parent`.
    Vec2 GetUICamPosFromMainCamWPos(Vec3 wpos) const;

    int pendingCount() const { return static_cast<int>(using_pending_info_queue.size()); }

    /// Where the rig was at the first shift since `Clear`.
    std::optional<Vec3> cam_init_wpos;
    Handle<RectTransform> container;
    Handle<RectTransform> container_parent;
    /// The shortest of the four sequences. The shorter it is, the more numbers a step spawns.
    Seconds min_dur;

    // Only the scripts use these.
    Handle<Text> text;
    Handle<RoleControlBase> role;

private:
    void update_con_pos();
    void DropOldest(int count);
    int SpawnCount() const;
    void Spawn(const FloatDamagePendingInfo& request);
    DamageItemTxtGoWrapper TakeText(const std::string& key);

    /// Oldest first.
    std::vector<FloatDamagePendingInfo> using_pending_info_queue;
    int per_frame_add_count = 0;
    std::vector<Ref<DamageItem>> dmg_item_pool;
    Map<std::string, std::vector<DamageItemTxtGoWrapper>> txt_go_wrapper_pool_key_type;
};
