#include "engine/physics/mover.h"

#include <algorithm>

#include "engine/physics/collider_tree.h"
#include "engine/physics/physics.h"

namespace {

/// An overlap this small is rounding.
constexpr float kSlop = 1e-4f;
constexpr int kMaxPushes = 8;
constexpr int kMaxStrides = 64;
constexpr float kShortestStride = 0.05f;

}  // namespace

Vec3 Mover::Move(std::span<const Handle<Collider>> colliders, Role role, Vec3 motion) {
    Service<ColliderTree>().CatchUp();
    role_ = role;
    hits_.clear();
    obstacles_.clear();

    // In strides of half its thickness nothing passes through a wall, however thin.
    float stride = kPhysicsLimit;
    for (const Handle<Collider> own : colliders) {
        if (!own->isTrigger_) stride = std::min(stride, std::max(own->shape_.thickness() / 2, kShortestStride));
    }
    motion = MoveTowards(kZero, Bounded(motion), stride * kMaxStrides);
    for (const Handle<Collider> own : colliders) {
        if (!own->isTrigger_) FindObstacles(*own, Magnitude(motion));
    }
    if (obstacles_.empty()) return motion;

    const int strides = std::max(CeilToInt(Magnitude(motion) / stride), 1);
    Vec3 offset;
    for (int i = 0; i < strides; ++i) {
        Vec3 next = offset + motion / static_cast<float>(strides);
        // It stays out of a gap that is too narrow, but what is stuck already may work itself free.
        if (!PushOut(next) && !Deepest(offset)) break;
        offset = next;
    }
    return offset;
}

bool Mover::Blocks(const Collider& own, const Collider& other) const {
    if (other.isTrigger_ || other.carrier_ == own.carrier_) return false;
    if (other.carrier_ && !(own.MeetsBodies() && other.MeetsBodies())) return false;
    return role_ == Role::Character || !other.body_;
}

void Mover::FindObstacles(const Collider& own, float reach) {
    // The way out of one obstacle may lead into another.
    Bounds around = own.shape_.bounds();
    around.size += 2 * (reach + own.shape_.thickness());

    const auto first = static_cast<ptrdiff_t>(obstacles_.size());
    const LayerMask mask = Physics::CollidingLayers(own.owner_->layer());
    Service<ColliderTree>().ForEachNear(around, mask, [&](Collider& other, const Shape&) {
        if (Blocks(own, other)) obstacles_.push_back({&own, &other});
    });
    std::sort(obstacles_.begin() + first, obstacles_.end(),
              [](const Obstacle& a, const Obstacle& b) { return a.other->instanceId() < b.other->instanceId(); });
}

std::optional<Mover::Overlap> Mover::Deepest(Vec3 offset) const {
    std::optional<Overlap> deepest;
    for (const auto& [own, other] : obstacles_) {
        Shape moved = own->shape_;
        moved.position += offset;
        const std::optional<Touch> touch = NearestTouch(moved, other->shape_, -kSlop);
        if (!touch || (role_ == Role::LevelBody && std::abs(touch->normal.y) > kFloorNormalY)) continue;
        if (!deepest || touch->distance < deepest->touch.distance) deepest = {other, *touch};
    }
    return deepest;
}

bool Mover::PushOut(Vec3& offset) {
    // Deepest first, or the seam between two blocks of one wall would catch it.
    for (int push = 0; push < kMaxPushes; ++push) {
        const std::optional<Overlap> overlap = Deepest(offset);
        if (!overlap) return true;
        offset += WayOut(overlap->touch);
        if (std::ranges::none_of(hits_, [&](const Collision& hit) { return hit.collider == overlap->other; })) {
            hits_.push_back({overlap->other, overlap->touch.point, overlap->touch.normal});
        }
    }
    return false;
}

Vec3 Mover::WayOut(const Touch& touch) const {
    // Straight up from a floor, so that nothing creeps down a slope; level from a wall, so that nothing climbs it.
    const float depth = -touch.distance;
    if (touch.normal.y > kFloorNormalY) return kUp * (depth / touch.normal.y);
    const Vec3 level = OnGround(touch.normal);
    return SqrMagnitude(level) > 0.5f ? level * (depth / SqrMagnitude(level)) : touch.normal * depth;
}
