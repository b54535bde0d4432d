#pragma once

#include "engine/physics/collider.h"

/// Which colliders touch, and the moments that tell their objects so. In a step, every end comes before
/// any beginning, and pairs come in the order in which their colliders were made.
///
/// A trigger contact needs a rigid body or a character controller on one side, a collision a rigid body.
/// A contact also ends when a collider is switched off, and silently when one is destroyed.
class Contacts {
public:
    /// Looks again at the colliders that have changed, and at no other.
    void Find();
    void Report();

private:
    enum class Moment { Enter, Stay, Exit };

    struct Contact {
        auto key() const { return std::tuple(older.id().generation, newer.id().generation, isTrigger); }

        Handle<Collider> older, newer;
        bool isTrigger = false;
        Touch touch;  ///< On the surface of the newer one.
        bool touching = false;
        bool reported = false;
    };

    void FindAround(Collider& collider);
    void Test(Collider& older, Collider& newer);
    static void WakeBodies(const Contact& contact);
    static bool Counts(const Contact& contact);
    static bool IsLively(const Contact& contact);
    static void Send(const Contact& contact, Moment moment);
    static void Tell(Collider& listener, bool isTrigger, Moment moment, const Collision& collision);

    std::vector<Contact> contacts_;  ///< In the order of their keys.
};
