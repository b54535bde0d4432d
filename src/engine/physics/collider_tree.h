#pragma once

// Private to this folder's source files.

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/scene/layer_names.h"

/// Solid shapes this close count as touching, so that one that was pushed out of another stays in contact.
constexpr float kContactReach = 0.02f;

/// Every enabled collider, by place. A collider is looked at again only after it has changed.
/// Searches come in no fixed order, and their visits must change no collider.
class ColliderTree {
public:
    void NoteChange(Collider& collider);
    void NoteChangeBelow(const SceneObject& object);
    void Remove(Collider& collider);
    /// Brings the tree up to where the colliders stand now.
    void CatchUp() {
        if (!stale_.empty()) Refresh();
    }

    /// Calls `visit(collider, shape)` for each collider in the mask that may be within contact reach of `bounds`.
    template <class Visit>
    void ForEachNear(const Bounds& bounds, LayerMask mask, Visit visit) {
        CatchUp();
        Visitor<Visit> visitor(mask, visit);
        tree_.collideTV(tree_.m_root, Volume(bounds, 0), visitor);
    }

    /// The same for those that may lie on a ray.
    template <class Visit>
    void ForEachAlong(Vec3 origin, Vec3 direction, float length, LayerMask mask, Visit visit) {
        CatchUp();
        Visitor<Visit> visitor(mask, visit);
        // The box around a projectile's step holds little else, and is far cheaper to test than a ray.
        if (constexpr float kShortRay = 1; length < kShortRay) {
            const Vec3 end = origin + direction * length;
            return ForEachLeafIn(glm::min(origin, end), glm::max(origin, end), visitor);
        }
        btVector3 inverse;
        unsigned signs[3];
        for (int axis = 0; axis < 3; ++axis) {
            inverse[axis] = std::abs(direction[axis]) < 1e-18f ? BT_LARGE_FLOAT : 1 / direction[axis];
            signs[axis] = inverse[axis] < 0;
        }
        const btVector3 from = ToBullet(origin), point(0, 0, 0);
        tree_.rayTestInternal(tree_.m_root, from, from, inverse, signs, length, point, point, rayStack_, visitor);
    }

    /// Moved, reshaped or switched since `Contacts` last emptied the list.
    std::vector<Handle<Collider>> changed;

private:
    template <class Visit>
    struct Visitor final : btDbvt::ICollide {
        Visitor(LayerMask mask, Visit& visit) : mask(mask), visit(visit) {}

        using ICollide::Process;
        void Process(const btDbvtNode* leaf) override {
            Collider& collider = *static_cast<Collider*>(leaf->data);
            if (mask.Has(collider.owner_->layer()) && !collider.doomed()) visit(collider, collider.shape_);
        }

        LayerMask mask;
        Visit& visit;
    };

    template <class Visit>
    void ForEachLeafIn(Vec3 min, Vec3 max, Visitor<Visit>& visitor) {
        const auto overlaps = [&](const btDbvtNode* node) {
            const btVector3 &low = node->volume.Mins(), &high = node->volume.Maxs();
            return low.z() <= max.z && high.z() >= min.z && low.x() <= max.x && high.x() >= min.x && low.y() <= max.y &&
                   high.y() >= min.y;
        };
        const auto descend = [&](const auto& self, const btDbvtNode* node) -> void {
            while (overlaps(node)) {
                if (node->isleaf()) return visitor.Process(node);
                if (overlaps(node->childs[1])) self(self, node->childs[1]);
                node = node->childs[0];
            }
        };
        if (tree_.m_root) descend(descend, tree_.m_root);
    }

    static btDbvtVolume Volume(const Bounds& bounds, float margin) {
        return btDbvtVolume::FromCE(ToBullet(bounds.center), ToBullet(bounds.extents() + margin));
    }

    void Refresh();
    void Place(Collider& collider);
    void MarkChanged(Collider& collider);

    btDbvt tree_;
    btAlignedObjectArray<const btDbvtNode*> rayStack_;
    std::vector<Handle<Collider>> stale_;
    int insertedSinceBalanced_ = 0;
};
