/*
 * Makes a role vanish and come back at a random place, as two actions that a tree runs one after
 * the other. The first waits for the animation and then shrinks the role to nothing; the second
 * gives it back its size but keeps it unseen while it looks for room. They share no fields, only
 * what they leave on the role itself: its scale, visibility and animator.
 */
#include "ai/tasks/base_tasks.h"
#include "ai/tasks/task_kinds.h"
#include "battle/roles/ani_id.h"
#include "battle/stage/map_manager.h"
#include "core/shared_state.h"
#include "engine/base/random.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"

namespace {

class AnimatedAction : public BTBaseAction {
protected:
    void OnAwake() override {
        BTBaseAction::OnAwake();
        animator = sceneObject->GetInChildren<Animator>();
        if (!animator) throw Error("the object has no Animator");
    }

    Handle<Animator> animator;
    Seconds _Time = 0;
};

/// Plays the vanishing, then leaves the role without size, and not to be hit, until `BTRandomShow` runs.
class BTRandomHide final : public AnimatedAction {
public:
    static void Describe(Description<BTRandomHide>& d) {
        // AnimatedAction describes no fields of its own, so the base named here is the one above
        // it.
        d.Base<BTBaseAction>()
            .Field("hideEffect", &BTRandomHide::hideEffect)
            .Field("m_mdisappearName", &BTRandomHide::m_mdisappearName);
    }

    EffectTemplates hideEffect;
    /// The animator's state in which the role is vanishing already.
    std::string m_mdisappearName = "disappear";

private:
    void OnStart() override {
        const bool dead = CheckSelfDie();
        // A dead role starts no animation, and its wait counts as over.
        _Time = dead ? _WaitTime : 0;
        if (!dead) Hide();
    }

    TaskStatus OnUpdate() override {
        if (CheckSelfDie()) return Failure;
        const bool frozen = roleSelf->isFreezenState();
        animator->speed = frozen ? 0 : 1;
        // While the role is frozen the timer is not asked, so the wait stands still together with
        // the animation.
        if (frozen || !TimeIsUp(_Time, _WaitTime)) return Running;
        PlayDisappearOver();
        return Success;
    }

    void Hide() {
        // A role that is vanishing already keeps the `_WaitTime` it had.
        if (animator->currentState().IsName(m_mdisappearName)) return;
        animator->SetBool(AniID::disappear, true);
        const Seconds length = animator->currentState().length();
        // An infinite or undefined length would keep the action from ending on time, so 2 seconds
        // stand in for it.
        _WaitTime = std::isfinite(length) ? length : 2;
    }

    void PlayDisappearOver() {
        roleSelf->transform()->SetLocalScale(kZero);
        roleSelf->SetVisible(false, true);
        // The flag is taken back so that the next Hide can raise it anew.
        animator->SetBool(AniID::disappear, false);
    }

    Seconds _WaitTime = 1;
};

/// Tries one random spot in each tick, unseen, and appears on the first that is free.
class BTRandomShow final : public AnimatedAction {
public:
    static void Describe(Description<BTRandomShow>& d) {
        d.Base<BTBaseAction>()
            .Field("m_MoveDistance", &BTRandomShow::m_MoveDistance)
            .Field("m_WaitTime", &BTRandomShow::m_WaitTime)
            .Field("m_ShowEffect", &BTRandomShow::m_ShowEffect);
    }

    float m_MoveDistance = 5;
    /// Counted from the entry. When the role appears, it becomes the length of the animator's state.
    Seconds m_WaitTime = 3;
    EffectTemplates m_ShowEffect;

private:
    void OnAwake() override {
        AnimatedAction::OnAwake();
        // This has to be read while the role has its full size: after a hide it would be zero, and
        // Show could not bring the role back.
        fullScale = RoleSelf()->transform()->localScale();
        radius = OwnCapsule()->radius();
    }

    void OnStart() override {
        // Saved before Show, which moves the role to its first random spot at once.
        searchStart = position();
        Show();
        _Time = 0;
    }

    TaskStatus OnUpdate() override {
        if (CheckSelfDie()) return Failure;
        // A spot is tested one tick after the role was put there, the first one having been chosen
        // at entry.
        if (_Show) {
            if (IsSpotFree()) {
                Appear();
            } else {
                ShowPosition();
            }
        }
        if (!TimeIsUp(_Time, m_WaitTime)) return Running;
        // Time ran out with no free spot: the role returns to where it stood at entry and appears
        // there without a test.
        if (_Show) {
            PlaceAt(searchStart);
            Appear();
        }
        return Success;
    }

    void Show() {
        RoleSelf()->transform()->SetLocalScale(fullScale);
        roleSelf->SetVisible(false, true);
        sceneObject->Get<Collider>()->SetEnabled(true);
        SetRenderers(false);
        _Show = true;
        ShowPosition();
    }

    void ShowPosition() {
        const MapManager& map = Service<MapManager>();
        // Each try starts from the last spot and not from `searchStart`, so the search wanders.
        // The height stays as it is, and the map's Y size bounds z.
        PlaceAt({Shifted(position().x, map.mapSizeX / 2), position().y, Shifted(position().z, map.mapSizeY / 2)});
    }

    float Shifted(float coordinate, int halfSize) const {
        const auto half = static_cast<float>(halfSize);
        const float shifted = coordinate + Random::Range(-m_MoveDistance, m_MoveDistance);
        // A coordinate that leaves the map is drawn again from its whole width, not clamped to the
        // edge. With a half size of 10, 8 shifted by 4 gives 12 and is redrawn between -10 and 10,
        // while 8 shifted by -3 stays 5.
        return std::abs(shifted) > half ? Random::Range(-half, half) : shifted;
    }

    bool IsSpotFree() const {
        const Layers& layers = Service<Layers>();
        // The sphere has twice the capsule's radius, which leaves a margin around the role; only
        // blocks, walls and water count as obstacles.
        return !Physics::CheckSphere(position(), 2 * radius, LayerMask::Of(layers.Block, layers.wall, layers.water));
    }

    void Appear() {
        roleSelf->SetVisible(true, true);
        SetRenderers(true);
        // Ends the search, so later ticks only wait.
        _Show = false;
        animator->SetTrigger(AniID::birth);
        m_WaitTime = animator->currentState().length();
    }

    void SetRenderers(bool on) {
        for (const Handle<Renderer> renderer : sceneObject->GetAllInChildren<Renderer>(true)) renderer->SetEnabled(on);
    }

    Vec3 fullScale;
    float radius = 0;
    Vec3 searchStart;
    bool _Show = true;  ///< It is still looking for a spot.
};

}  // namespace

void RegisterVanishing() { RegisterKinds<BTRandomHide, BTRandomShow>(); }
