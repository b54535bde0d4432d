/*
 * Keeps the tree in step with the colliders lazily: changes queue up in `stale_`, and `Refresh`
 * places them all before the next search. Each collider placed or removed also enters `changed`,
 * from which `Contacts` works.
 */
#include "engine/physics/collider_tree.h"

void ColliderTree::NoteChange(Collider& collider) {
    // The flag keeps a collider that changes many times from being queued twice.
    if (!std::exchange(collider.stale_, true)) stale_.push_back(&collider);
}

void ColliderTree::NoteChangeBelow(const SceneObject& object) {
    for (const Handle<Collider> collider : object.GetAllInChildren<Collider>()) collider->OnTransformChanged();
}

void ColliderTree::Remove(Collider& collider) {
    if (collider.leaf_) tree_.remove(std::exchange(collider.leaf_, nullptr));
    MarkChanged(collider);
}

void ColliderTree::MarkChanged(Collider& collider) {
    if (!std::exchange(collider.changed_, true)) changed.push_back(&collider);
}

void ColliderTree::Refresh() {
    for (const Handle<Collider> collider : stale_) {
        // Destroyed since it was queued.
        if (!collider) continue;
        collider->stale_ = false;
        if (collider->isActiveAndEnabled()) Place(*collider);
    }
    stale_.clear();

    // A stage arrives row by row, which grows a lopsided tree.
    constexpr int kSmallBranch = 8;
    // With 100 leaves the limit is 58, so the 59th insertion rebuilds the tree.
    if (insertedSinceBalanced_ > kSmallBranch + tree_.m_leaves / 2) {
        tree_.optimizeTopDown(kSmallBranch);
        insertedSinceBalanced_ = 0;
    }
}

void ColliderTree::Place(Collider& collider) {
    collider.shape_ = collider.WorldShape();
    collider.FindCarrier();
    MarkChanged(collider);

    // The margin is in the stored box, so searches add none of their own.
    btDbvtVolume volume = Volume(collider.shape_.bounds(), kContactReach);
    if (collider.leaf_) {
        constexpr float kRoomToMove = 0.1f;
        // Does nothing while the old, roomier box still holds the new one, so small moves are
        // cheap.
        tree_.update(collider.leaf_, volume, kRoomToMove);
    } else {
        collider.leaf_ = tree_.insert(volume, &collider);
        ++insertedSinceBalanced_;
    }
}
