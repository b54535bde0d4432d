/*
 * Plays the game in a loop: `Act` checks which view is shown, then clicks a button or steers the
 * hero. For the direction, `NextStep` weighs an open gate, nearby danger and the locked enemy, and
 * leans on the flood search in `WayTo` to get round obstacles. These helpers read the scene
 * directly, but they only return a direction, which `Steer` turns into pointer events of the
 * `TestUser`. `steering_` records whether the pointer is down on the stick, so presses and
 * releases stay paired across calls.
 */
#include "support/gamer.h"

#include <deque>

#include "battle/projectiles/bullet.h"
#include "battle/projectiles/script_pool_manager.h"
#include "battle/roles/monster_manager.h"
#include "battle/roles/player_control.h"
#include "core/shared_state.h"
#include "engine/assets/bundle.h"
#include "engine/io/files.h"
#include "engine/physics/physics.h"
#include "engine/scene/clock.h"
#include "ui/views/ui_manager.h"

namespace {

// The sphere spans heights 0.1 to 0.9 above `place`, clear of the ground there, and its radius of
// 0.4 keeps it inside one tile of side 1.
bool IsFree(Vec3 place) {
    const Layers& layers = Service<Layers>();
    return !Physics::CheckSphere(place + kUp * 0.5f, 0.4f,
                                 LayerMask::Of(layers.wall, layers.Block, layers.water, layers.trap));
}

/// Along the floor's tiles, found by flooding them from the goal.
Vec3 WayTo(Vec3 goal, Vec3 from) {
    // `reached` is both the queue and the record of visited tiles. It is read by index because
    // `push_back` can move its elements. The limit of 1000 ends the search on a floor without
    // borders.
    std::vector<Vec3> reached = {goal};
    for (size_t i = 0; i < reached.size() && i < 1000; ++i) {
        for (const Vec3& step : {Vec3(0, 0, -1), Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1)}) {
            const Vec3 next = reached[i] + step;
            // Repeats are found by exact comparison. That works because callers round the goal, so
            // that steps of 1 keep every coordinate whole.
            if (!IsFree(next) || std::ranges::count(reached, next) > 0) continue;
            // As the flood starts at the goal, `reached[i]` is the tile after `next` on the way
            // there. With the goal at (0, 0, 5) on open floor and the hero at (0.2, 0, 0), `next`
            // is (0, 0, 0) and the result is (0, 0, 1) - (0.2, 0, 0) = (-0.2, 0, 1).
            if (Distance(next, from) < 0.75f) return reached[i] - from;
            reached.push_back(next);
        }
    }
    // Without a route the hero heads straight for the goal.
    return goal - from;
}

/// Away from monsters that are close and out of the path of bullets; zero when it is safe to stand.
Vec3 Escape(Vec3 hero) {
    Vec3 away;
    for (const Enemy enemy : *MonsterManager::instance()->enemys) {
        if (!enemy->isDie() && Distance(enemy->GetXZPos(), hero) < 1.5f + enemy->GetSize())
            away += Normalized(hero - enemy->GetXZPos());
    }
    for (const Ref<ScriptPoolBase>& script : *Service<ScriptPoolManager>().scriptList) {
        const Ref<Bullet> bullet = script.As<Bullet>();
        if (!bullet || !bullet->owner || bullet->owner->isPlayer()) continue;
        const Vec3 way = hero - OnGround(bullet->transform->position());
        const Vec3 heading = Normalized(OnGround(bullet->dir));
        // The signed distance of the hero from the bullet's line of flight. For a bullet at the
        // origin that flies along z and a hero at (0.3, 0, 2), it is 0.3, so the hero is pushed
        // along +x, the shorter way out.
        const float aside = Dot(way, Cross(kUp, heading));
        if (Dot(way, heading) > 0 && Magnitude(way) < 3.5f && std::abs(aside) < 0.8f)
            away += Cross(kUp, heading) * (aside < 0 ? -1.0f : 1.0f);
    }
    if (away == kZero) return away;
    // Straight away from the danger is tried first, then wider turns to either side, up to a right
    // angle. When all five are blocked, the hero stays where it is.
    for (const float turn : {0.0f, 45.0f, -45.0f, 90.0f, -90.0f}) {
        const Vec3 direction = AngleAxis(turn, kUp) * Normalized(away);
        if (IsFree(hero + direction)) return direction;
    }
    return kZero;
}

// Only the `Block` layer hides an enemy. Water and traps stop the hero in `IsFree`, but not the
// view.
bool IsInSight(Vec3 hero, Enemy enemy) {
    const Vec3 way = enemy->GetXZPos() - hero;
    return !Physics::Raycast(hero + kUp, way, Magnitude(way), LayerMask::Of(Service<Layers>().Block));
}

// An open gate comes before everything, even danger. Otherwise escaping comes before approaching,
// and zero, which lets go of the stick, is the answer when there is no target or it is already in
// sight.
Vec3 NextStep(Vec3 hero) {
    if (const Handle<SceneObject> gate = SceneObject::Find("gateopen"))
        return WayTo(glm::round(gate->transform()->position()), hero);
    const Vec3 escape = Escape(hero);
    const Enemy target = MonsterManager::instance()->lockEnemy;
    if (escape != kZero || !target || IsInSight(hero, target)) return escape;
    return WayTo(glm::round(target->GetXZPos()), hero);
}

}  // namespace

void Gamer::Launch(const std::string& packagedPath) {
    // The path has to be set before `Restart`, which builds the new application from `config`.
    world_.config.packagedPath = packagedPath;
    world_.Restart();
    App::LoadFirstScene(SceneNameAt(0));
    world_.StepUntil([] { return Shows("LobbyView"); });
    world_.Step(2);
}

bool Gamer::Shows(const std::string& view) {
    const Handle<SceneObject> object = UI::UIManager::GetView(view);
    return object && object->activeInHierarchy();
}

// The views are checked before the hero, so that a power is picked even while a hero exists. When
// none of the three is there, the call just lets five frames pass.
void Gamer::Act() {
    if (Shows("LobbyView")) {
        Click("start");
    } else if (Shows("LevelUpView")) {
        Click("card1");
    } else if (const Role hero = Service<Data>().playerControl) {
        Steer(NextStep(hero->GetXZPos()));
    }
    world_.Step(5);
}

void Gamer::PlayChapter() {
    const double deadline = Time::RealNow() + 600;
    while (!Shows("ResultView")) {
        if (Time::RealNow() > deadline) throw Error("the chapter does not end");
        Act();
    }
}

void Gamer::Click(std::string_view widget) {
    // There is one pointer for both jobs: without this, the click would press again while the
    // stick is still held.
    Steer(kZero);
    user_.Click(widget);
}

void Gamer::Steer(Vec3 direction) {
    const Vec2 thumb = Vec2(Screen::Width(), Screen::Height()) * Vec2(0.5f, 0.2f);
    // The old state tells a change from a continuation: the first direction presses, later ones
    // only move, and the first zero releases. A zero while the stick is free sends nothing.
    const bool wasSteering = std::exchange(steering_, direction != kZero);
    if (steering_ && !wasSteering) user_.Press(thumb);
    // World x and z become screen x and y, always 100 pixels from the thumb, so the length of
    // `direction` has no effect: (3, 0, 4) gives an offset of (60, 80).
    if (steering_) user_.MoveTo(thumb + Normalized(Vec2(direction.x, direction.z)) * 100.0f);
    if (!steering_ && wasSteering) user_.Release();
}
