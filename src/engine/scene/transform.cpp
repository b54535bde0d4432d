/*
 * Keeps local placement as the source of truth and derives the world matrix and rotation from it
 * on demand. A setter marks the transform and everything below it stale, and Refresh recomputes
 * one transform from its parent. World setters convert to local values and go through the local
 * setters. Changes of parent are checked first, then linked by Attach, which also invalidates the
 * subtree and raises the hierarchy versions up to the root.
 */
#include "engine/scene/transform.h"

#include <algorithm>

#include "engine/base/list.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"

namespace {

Vec3 DivideOrZero(Vec3 a, Vec3 b) {
    // An axis scaled to zero cannot be inverted; it gives 0 rather than an infinity that would
    // spread into later positions.
    const auto divide = [](float x, float y) { return std::abs(y) > 1e-12f ? x / y : 0; };
    return {divide(a.x, b.x), divide(a.y, b.y), divide(a.z, b.z)};
}

/// Most parents only group their children, pooled projectiles for one, and need none of the full arithmetic.
bool OnlyShifts(const Transform& transform) {
    return transform.localRotation() == Quat() && transform.localScale() == kOne;
}

}  // namespace

bool Transform::Accepts(Vec3 value, std::string_view what) const {
    if (IsFinite(value)) return true;
    Log::Error("the {} ({}, {}, {}) for \"{}\" is not valid", what, value.x, value.y, value.z, name());
    return false;
}

// Does not call OnPositionSet, unlike SetLocalPosition.
void Transform::StoreLocalPosition(Vec3 position) {
    localPosition_ = position;
    Invalidate();
}

void Transform::SetLocalPosition(Vec3 position) {
    // A NaN never equals the stored value, so it gets past the first test and is refused by the
    // second, leaving the old position.
    if (position == localPosition_ || !Accepts(position, "position")) return;
    StoreLocalPosition(position);
    OnPositionSet();
}

void Transform::SetLocalRotation(Quat rotation) {
    rotation = Normalized(rotation);
    if (rotation == localRotation_) return;
    localRotation_ = rotation;
    Invalidate();
}

void Transform::SetLocalScale(Vec3 scale) {
    if (scale == localScale_ || !Accepts(scale, "scale")) return;
    localScale_ = scale;
    Invalidate();
}

// Projects each matrix column on the matching world axis of the transform, so a mirrored axis
// keeps its minus sign. Without rotation, a scale of 3 under a parent scaled by 2 gives 6.
Vec3 Transform::lossyScale() const {
    const Mat4& matrix = localToWorld();
    return {Dot(Vec3(matrix[0]), right()), Dot(Vec3(matrix[1]), up()), Dot(Vec3(matrix[2]), forward())};
}

void Transform::SetPosition(Vec3 position) {
    if (!parent_) return SetLocalPosition(position);
    // Below an unrotated, unscaled root the world position is the sum of both local ones: for x =
    // 12 under a root at 10, the local x is 2.
    if (!parent_->parent_ && OnlyShifts(*parent_)) return SetLocalPosition(position - parent_->localPosition_);
    SetLocalPosition(parent_->InverseTransformPoint(position));
}

void Transform::SetRotation(Quat rotation) {
    rotation = Normalized(rotation);
    // World rotation is the parent's times the local one, so the parent's inverse goes on the
    // left.
    SetLocalRotation(parent_ ? Inverse(parent_->rotation()) * rotation : rotation);
}

void Transform::SetForward(Vec3 direction) {
    // A direction without length has no heading and leaves the rotation as it is.
    if (Normalized(direction) != kZero) SetRotation(LookRotation(direction));
}

// Works from the root down to this transform, undoing shift, rotation and scale at each level in
// the reverse of the order in which Compose applies them.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    return DivideOrZero(Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

void Transform::Refresh() const {
    localToWorld_ = Compose(localPosition_, localRotation_, localScale_);
    worldRotation_ = localRotation_;
    if (parent_ && !parent_->parent_ && OnlyShifts(*parent_)) {
        localToWorld_[3] += Vec4(parent_->position(), 0);
    } else if (parent_) {
        // The parent's matrix is asked for first, which brings a stale parent up to date; only
        // then can its worldRotation_ be read directly.
        localToWorld_ = parent_->localToWorld() * localToWorld_;
        worldRotation_ = parent_->worldRotation_ * localRotation_;
    }
    stale_ = false;
    ++version_;
}

// Watchers hear of the first change after a refresh and not of further ones until the next
// refresh, so several moves in a row cost one notification.
void Transform::Invalidate() {
    // A transform is refreshed after its parent, so all below a stale one are stale already.
    if (stale_) return;
    stale_ = true;
    for (Component* watcher : watchers_) watcher->OnTransformChanged();
    for (Transform* child : children_) child->Invalidate();
}

void Transform::Watch(Component& watcher) {
    if (watcher.object_ != object_) throw Error("a component can only watch its own transform");
    // Watching twice has no further effect; the watcher is still told once per change.
    if (std::find(watchers_.begin(), watchers_.end(), &watcher) == watchers_.end()) watchers_.push_back(&watcher);
}

void Transform::TellChildrenOfNewShape() {
    for (Transform* child : children_) child->OnParentShapeChanged();
}

void Transform::CopyPlacement(const Transform& original) {
    localRotation_ = original.localRotation_;
    localScale_ = original.localScale_;
    StoreLocalPosition(original.localPosition_);
}

Handle<Transform> Transform::root() { return parent_ ? parent_->root() : this; }

bool Transform::IsChildOf(Handle<Transform> ancestor) const {
    return ancestor == this || (parent_ && parent_->IsChildOf(ancestor));
}

// Counts levels including this one, so a transform without children has height 1.
int Transform::Height() const {
    int below = 0;
    for (const Transform* child : children_) below = std::max(below, child->Height());
    return below + 1;
}

void Transform::CheckNewParent(const Transform& parent) const {
    // Adds the levels from the parent up to its root to the height of this subtree: height 2 below
    // a parent on the third level makes 5.
    int depth = Height();
    for (const Transform* above = &parent; above; above = above->parent_, ++depth) {
        if (above == this) throw Error("\"{}\" cannot be put below itself", name());
    }
    if (depth > kMaxDepth) throw Error("a hierarchy cannot be more than {} deep", kMaxDepth);
    if (parent.object_->isTemplate() != object_->isTemplate()) {
        throw Error("\"{}\" cannot be put below \"{}\": only one of them is a template", name(), parent.name());
    }
}

void Transform::SetParent(Handle<Transform> parent, bool worldPositionStays) {
    Transform* newParent = parent.Get();
    if (newParent == parent_ || finished_) return;
    if (newParent) CheckNewParent(*newParent);

    // The world placement must be read before Attach, after which it would be computed from the
    // new parent.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const Vec3 worldScale = lossyScale();
    Attach(newParent);
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // With a local scale of one, lossyScale shows what the parents contribute along the final
        // axes, so the rotation has to be set before. A world scale of 6 below parents that
        // contribute 2 gives a local scale of 3.
        SetLocalScale(kOne);
        SetLocalScale(DivideOrZero(worldScale, lossyScale()));
    }
    // Comes last, so that components woken or switched off by the move find the object in its
    // final place.
    object_->RefreshState();
}

// Checks nothing itself: a parent must have passed CheckNewParent, or a cycle would make the walks
// up the hierarchy endless.
void Transform::Attach(Transform* parent) {
    if (parent_) {
        // The newest children are the likeliest to go.
        std::vector<Transform*>& siblings = parent_->children_;
        // The base of a reverse iterator points one past the element found, hence the step back.
        siblings.erase(std::find(siblings.rbegin(), siblings.rend(), this).base() - 1);
        parent_->NoteHierarchyChange();
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        parent_->NoteHierarchyChange();
    }
    Invalidate();
    OnParentShapeChanged();
}

// Each ancestor counts too, so an unchanged version on a node means that no link below it has
// changed.
void Transform::NoteHierarchyChange() {
    for (Transform* node = this; node; node = node->parent_) ++node->hierarchyVersion_;
}

Handle<Transform> Transform::GetChild(int index) const { return children_[CheckedIndex(index, children_.size())]; }

// Goes back when a branch fails: with two children named "a" of which only the second has a "b",
// "a/b" is still found. Inactive children count, doomed ones do not.
Handle<Transform> Transform::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    for (Transform* child : children_) {
        if (child->doomed() || child->object_->name != path.substr(0, slash)) continue;
        if (slash == path.npos) return child;
        if (const Handle<Transform> found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    const std::vector<Transform*>& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    // Out-of-range indices go to the nearest end: with 4 children, 9 becomes 3.
    index = Clamp(index, 0, parent_->childCount() - 1);
    const int present = siblingIndex();
    if (index == present) return;

    std::vector<Transform*>& siblings = parent_->children_;
    siblings.erase(siblings.begin() + present);
    // The index is the final place, counted after the removal: moving A to 2 in A, B, C, D gives
    // B, C, A, D.
    siblings.insert(siblings.begin() + index, this);
    parent_->NoteHierarchyChange();
}
