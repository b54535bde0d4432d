/*
 * Keeps a sorted list of touching collider pairs and turns its changes into enter, stay and exit
 * calls. `Find` retests the pairs around changed colliders, wakes their bodies and passes on
 * collisions between two bodies. `Report` then compares what touches now with what was last
 * reported, so it depends on `Find` having run after the colliders moved.
 */
#include "engine/physics/contacts.h"

#include <algorithm>

#include "engine/physics/collider_tree.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

void Contacts::Find() {
    ColliderTree& tree = Service<ColliderTree>();
    tree.CatchUp();
    if (tree.changed.empty()) return;

    for (Contact& contact : contacts_) {
        // A pair at rest keeps its last result. Any other counts as ended until `Test` finds it
        // again; a destroyed collider leaves a null handle and so ends here.
        if (contact.older && contact.newer && !contact.older->changed_ && !contact.newer->changed_) continue;
        contact.touching = false;
        WakeBodies(contact);
    }
    for (const Handle<Collider> collider : tree.changed) {
        // A collider without a leaf is switched off, so its contacts stay ended.
        if (collider && collider->leaf_ && !collider->doomed()) FindAround(*collider);
    }
    for (const Contact& contact : contacts_) {
        // `Counts` comes before the flags are read, because it rules out null handles.
        if (contact.isTrigger || !Counts(contact) || !(contact.older->changed_ || contact.newer->changed_)) continue;
        WakeBodies(contact);
        const Handle<Rigidbody> body = contact.older->body_, other = contact.newer->body_;
        if (body && other) body->Collide(*other, contact.touch);
    }
    for (const Handle<Collider> collider : tree.changed) {
        // Cleared only now, since the steps above all read these flags.
        if (collider) collider->changed_ = false;
    }
    tree.changed.clear();
}

void Contacts::FindAround(Collider& collider) {
    // Layers are left to `Counts`, because they change without notice.
    Service<ColliderTree>().ForEachNear(collider.shape_.bounds(), LayerMask::All(), [&](Collider& other, const Shape&) {
        // Also holds when neither has a carrier, so two pieces of fixed scenery never form a
        // contact.
        if (other.carrier_ == collider.carrier_) return;
        // When both changed, each search finds the other, but only the older one tests. With ids 4
        // and 9 both changed, the search from 9 skips the pair; with only 9 changed, it tests (4,
        // 9).
        if (collider.instanceId() < other.instanceId()) return Test(collider, other);
        if (!other.changed_) Test(other, collider);
    });
}

void Contacts::Test(Collider& older, Collider& newer) {
    const bool isTrigger = older.isTrigger_ || newer.isTrigger_;
    if (!isTrigger && !((older.body_ || newer.body_) && older.MeetsBodies() && newer.MeetsBodies())) return;
    // A trigger needs a real overlap, while solid shapes may be up to 0.02 apart.
    const std::optional<Touch> touch = NearestTouch(older.shape_, newer.shape_, isTrigger ? 0 : kContactReach);
    if (!touch) return;

    const Contact found{&older, &newer, isTrigger};
    auto place = std::ranges::lower_bound(contacts_, found.key(), {}, &Contact::key);
    // A known pair keeps its `reported` flag, so a retest leads to a stay and not to a second
    // enter. Since `isTrigger` is part of the key, switching it starts a new contact and ends the
    // old one.
    if (place == contacts_.end() || place->key() != found.key()) place = contacts_.insert(place, found);
    place->touch = *touch;
    place->touching = true;
}

void Contacts::WakeBodies(const Contact& contact) {
    for (const Handle<Collider> collider : {contact.older, contact.newer}) {
        if (!contact.isTrigger && collider && collider->body_) collider->body_->Wake();
    }
}

// Asked anew in every report, so a change of layer can end a contact whose shapes still touch.
bool Contacts::Counts(const Contact& contact) {
    const Collider *older = contact.older.Get(), *newer = contact.newer.Get();
    return contact.touching && older && newer && older->isActiveAndEnabled() && newer->isActiveAndEnabled() &&
           Physics::CollidingLayers(older->owner_->layer()).Has(newer->owner_->layer());
}

bool Contacts::IsLively(const Contact& contact) {
    const auto isAwake = [](const Collider& collider) { return collider.body_ && collider.body_->awake_; };
    // Call only after `Counts`, which makes sure that both handles are set. A collision between
    // sleeping bodies sends no stay; a trigger keeps sending it.
    return contact.isTrigger || isAwake(*contact.older) || isAwake(*contact.newer);
}

void Contacts::Report() {
    for (Contact& contact : contacts_) {
        if (!contact.reported || Counts(contact)) continue;
        contact.reported = false;
        Send(contact, Moment::Exit);
    }
    // A pair that touches but does not count stays listed, and enters again once its layers allow
    // it.
    std::erase_if(contacts_, [](const Contact& contact) { return !contact.touching; });

    for (Contact& contact : contacts_) {
        if (!Counts(contact)) continue;
        if (!std::exchange(contact.reported, true)) {
            Send(contact, Moment::Enter);
        } else if (IsLively(contact)) {
            Send(contact, Moment::Stay);
        }
    }
}

void Contacts::Send(const Contact& contact, Moment moment) {
    if (!contact.older || !contact.newer) return;
    Tell(*contact.older, contact.isTrigger, moment, {contact.newer, contact.touch.point, contact.touch.normal});
    // The normal is turned round, so that each side gets the one pointing away from the other.
    Tell(*contact.newer, contact.isTrigger, moment, {contact.older, contact.touch.point, -contact.touch.normal});
}

void Contacts::Tell(Collider& listener, bool isTrigger, Moment moment, const Collision& collision) {
    // Indexed by `Moment`, so both tables must keep the order enter, stay, exit.
    constexpr std::array kTriggerCalls{&Component::OnTriggerEnter, &Component::OnTriggerStay,
                                       &Component::OnTriggerExit};
    constexpr std::array kCollisionCalls{&Component::OnCollisionEnter, &Component::OnCollisionStay,
                                         &Component::OnCollisionExit};
    const auto call = static_cast<size_t>(moment);
    const auto tell = [&](const SceneObject& object) {
        object.ForEach<Component>([&](Component& component) {
            // Asked for each component, because an earlier handler may have switched off the
            // object or doomed the next listener.
            if (!object.activeInHierarchy() || component.doomed()) return;
            Guarded([&] {
                if (isTrigger) {
                    (component.*kTriggerCalls[call])(collision.collider);
                } else {
                    (component.*kCollisionCalls[call])(collision);
                }
            });
        });
    };
    // Copied before any handler runs, since one may cause the carrier to be looked up again.
    const Handle<SceneObject> carrier = listener.carrier_;
    tell(*listener.owner_);
    // An object that carries its own collider is told only once.
    if (carrier && carrier != listener.owner_) tell(*carrier);
}
