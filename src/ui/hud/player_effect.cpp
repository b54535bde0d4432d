/*
 * Keeps one copy of an effect and reuses it. `Create` makes it, `Restart` attaches it to the
 * current player and plays it, and `HideSoon` switches it off through a timer whose id is -1 while
 * none is pending.
 */
#include "ui/hud/player_effect.h"

#include "battle/roles/player_control.h"
#include "core/shared_state.h"
#include "core/timers/timer_mgr.h"
#include "engine/render/particle_system.h"
#include "engine/scene/templates.h"

void PlayerEffect::Create(Handle<SceneObject> original) {
    if (!original) return;
    object_ = Instantiate(original);
    object_->SetActive(false);
    if (const Handle<Transform> glow = object_->transform()->Find("glow")) {
        particles_ = glow->sceneObject()->Get<ParticleSystem>();
    }
}

void PlayerEffect::Destroy() {
    RemoveTimer();
    if (object_) object_->Destroy();
}

void PlayerEffect::Restart() {
    const Role player = Service<Data>().playerControl;
    // The particles belong to a child of `object_`, so checking them covers the object too.
    if (!particles_ || !player) return;

    object_->SetActive(true);
    // The transform is reset only under a new parent, such as after the player was replaced.
    if (Transform& own = *object_->transform(); own.parent() != player->transform()) {
        own.SetParent(player->transform());
        own.SetLocalPosition(kZero);
        own.SetLocalScale(kOne);
    }
    particles_->Simulate(0);
    particles_->Play();
}

void PlayerEffect::HideSoon(Component* owner) {
    RemoveTimer();
    if (!object_) return;
    const auto hide = [this] {
        // The timer has fired, so its id is forgotten before `RemoveTimer` could use it again.
        hideTimer_ = -1;
        if (object_) object_->SetActive(false);
    };
    hideTimer_ = TimerMgr<>::Inst().AddTimer({owner, hide}, nullptr, 1, 1, false);
}

void PlayerEffect::RemoveTimer() {
    // Not through `Inst`, which would make a driver while everything is being destroyed.
    if (hideTimer_ != -1) Service<TimerMgr<>>().RemoveTimerById(std::exchange(hideTimer_, -1));
}
