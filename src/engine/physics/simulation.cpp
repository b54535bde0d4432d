/*
 * Moves the awake bodies in each fixed step, oldest first, then finds and reports contacts.
 */
#include "engine/physics/simulation.h"

#include <algorithm>

#include "engine/base/made_earlier.h"
#include "engine/physics/collider_tree.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/application.h"

Simulation::Simulation() {
    App::On(Phase::Physics, [this] { Step(); });
}

void Simulation::Step() {
    Service<ColliderTree>().CatchUp();
    moving_.clear();
    // `Simulate` wakes moving bodies again, which adds to `awakeBodies`; the swap keeps this
    // loop's list unchanged and leaves them for the next step.
    moving_.swap(awakeBodies);
    std::sort(moving_.begin(), moving_.end(), MadeEarlier());
    for (const Handle<Rigidbody> body : moving_) {
        if (body) body->Simulate();
    }
    contacts_.Find();
    contacts_.Report();
}
