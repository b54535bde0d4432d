/*
 * Carries components through their lives. `AwaitStart` queues them for `Start`, `Send` makes the
 * frame calls to those that have started, and the condemned get their last calls in
 * `FinishDoomed`. `FreeFinished` unlinks and deletes them as a separate step, so that pointers
 * held by a walk in progress outlast the calls it makes. Those calls may stop or doom other
 * components, which is why the flags are checked just before each one.
 */
#include "engine/scene/world.h"

#include <algorithm>

#include "engine/base/made_earlier.h"

// Joins all three lists at first; `Send` drops it from a list once its bit for that moment is
// found missing.
void World::Enlist(Component& component) {
    for (auto* list : {&fixedUpdates_, &updates_, &lateUpdates_}) list->push_back(&component);
}

void World::AwaitStart(Component& component) {
    if (!std::exchange(component.awaitingStart_, true)) awaitingStart_.push_back(&component);
}

void World::SendStart() {
    // What a first-frame call makes starts in the same frame, up to a bound that ends a runaway.
    constexpr int kMaxRounds = 100;
    for (int round = 0; round < kMaxRounds && !awaitingStart_.empty(); ++round) {
        // Swapped out so that whatever a `Start` call queues lands in the other list and forms the
        // next round.
        starting_.swap(awaitingStart_);
        std::sort(starting_.begin(), starting_.end(), MadeEarlier());
        for (Component* component : starting_) {
            // Cleared even if the component is then skipped, so that it can be queued again later.
            component->awaitingStart_ = false;
            if (!component->running_ || component->doomed_) continue;
            component->started_ = true;
            Guarded([&] { component->Start(); });
        }
        starting_.clear();
    }
}

void World::Send(std::vector<Component*>& list, uint8_t moment, void (Component::*call)()) {
    bool someLeft = false;
    // The count is taken beforehand, so components enlisted by a call wait for the next time, and
    // indexing survives the list growing.
    for (size_t i = 0, count = list.size(); i < count; ++i) {
        Component& component = *list[i];
        if (!component.running_ || !component.started_ || component.doomed_) continue;
        Guarded([&] { (component.*call)(); });
        someLeft |= !(component.moments_ & moment);
    }
    if (someLeft) std::erase_if(list, [&](const Component* component) { return !(component->moments_ & moment); });
}

template <class Call>
void World::SendToAll(Call call) {
    // Collected first, because a call may add objects and so move the vectors being walked.
    std::vector<Component*> listeners;
    for (const auto& object : objects_) {
        for (const auto& component : object->components_) listeners.push_back(component.get());
    }
    std::sort(listeners.begin(), listeners.end(), MadeEarlier());
    for (Component* component : listeners) {
        if (component->running_ && !component->doomed_) Guarded([&] { call(*component); });
    }
}

void World::SendFocus(bool focused) {
    SendToAll([&](Component& component) { component.OnApplicationFocus(focused); });
}

void World::SendPause(bool paused) {
    SendToAll([&](Component& component) { component.OnApplicationPause(paused); });
}

void World::SendQuit() {
    SendToAll([](Component& component) { component.OnApplicationQuit(); });
}

void World::DoomRoots(bool everything) {
    for (size_t i = 0; i < objects_.size(); ++i) {
        SceneObject& object = *objects_[i];
        if (!object.transform_->parent_ && (everything || (!object.kept_ && !object.isTemplate_))) object.Destroy();
    }
}

void World::FinishDoomed() {
    // Indices rather than iterators, because the calls may condemn more. Waiting components come
    // before the next object.
    for (size_t objects = 0, components = 0;;) {
        if (components < condemnedComponents_.size()) {
            Finish(*condemnedComponents_[components++]);
        } else if (objects < condemnedObjects_.size()) {
            Finish(*condemnedObjects_[objects++]);
        } else {
            return;
        }
    }
}

void World::Finish(SceneObject& object) {
    // It may have been moved out from under its doomed parent since.
    if (!object.doomed_) return;
    object.destroyRequested_ = true;
    for (size_t i = 0; i < object.components_.size(); ++i) Finish(*object.components_[i]);
}

void World::Finish(Component& component) {
    // A component can be reached through its own entry and through its object's, so the flag keeps
    // the last calls from coming twice.
    if (std::exchange(component.finished_, true)) return;
    if (std::exchange(component.running_, false)) Guarded([&] { component.OnDisable(); });
    if (component.awake_) Guarded([&] { component.OnDestroy(); });
}

void World::FreeFinished() {
    if (condemnedObjects_.empty() && condemnedComponents_.empty()) return;
    const auto isDoomed = [](const auto& thing) { return thing->doomed(); };
    // Must come while the components still exist, as the test reads their flags.
    for (auto* list : {&awaitingStart_, &fixedUpdates_, &updates_, &lateUpdates_}) std::erase_if(*list, isDoomed);

    // Everything is unlinked before the first destructor runs.
    std::vector<std::unique_ptr<Tracked>> remains;
    const auto collect = [&](auto& owners) {
        for (auto& owner : owners) {
            if (owner->doomed()) remains.push_back(std::move(owner));
        }
        std::erase(owners, nullptr);
    };
    for (Component* component : std::exchange(condemnedComponents_, {})) {
        SceneObject& object = *component->object_;
        if (object.doomed_) continue;
        std::erase(object.transform_->watchers_, component);
        collect(object.components_);
    }
    for (SceneObject* object : std::exchange(condemnedObjects_, {})) {
        const Transform* parent = object->transform_->parent_;
        // The top of a doomed tree is cut from a parent that lives on; links inside the tree can
        // stay, as both ends go.
        if (object->doomed_ && parent && !parent->doomed_) object->transform_->Attach(nullptr);
    }
    collect(objects_);
}
