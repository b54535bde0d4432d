/*
 * Lays items on a circle and turns it by moving their local positions, so the items themselves
 * stay upright. Init gathers the items, measures the radius on the screen and sets the limits;
 * after that a drag or the coasting moves them through Turn, which clamps to these limits.
 * `_curEuler` holds the turn so far: 0 when the first item is at its starting place, and negative
 * as later items come up. Pixels become angles through the perimeter, so the radius has to be
 * measured before the limits.
 */
#include "ui/widgets/ui_rotate_view.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/scene/clock.h"
#include "engine/scene/templates.h"
#include "ui/views/ui_manager.h"

namespace {

Vec3 Turned(Vec3 position, float angle) { return Euler(0, 0, angle) * position; }

Vec3 OnScreen(Vec3 world) { return UI::UIManager::uiCamera()->WorldToScreenPoint(world); }

Vec2 ScreenSize(const RectTransform& rect) {
    const auto [bottomLeft, topLeft, topRight, bottomRight] = rect.WorldCorners();
    return {OnScreen(topRight).x - OnScreen(topLeft).x, OnScreen(topLeft).y - OnScreen(bottomLeft).y};
}

bool IsShowing(Handle<Transform> node) { return node->sceneObject()->activeSelf(); }

}  // namespace

void UIRotateView::Describe(Description<UIRotateView>& d) {
    d.Field("rotateRoot", &UIRotateView::rotateRoot)
        .Field("itemTemplate", &UIRotateView::itemTemplate)
        .Field("content", &UIRotateView::content)
        .Field("dampFactor", &UIRotateView::dampFactor)
        .Field("decelerationRate", &UIRotateView::decelerationRate)
        .Field("intervalAngle", &UIRotateView::intervalAngle)
        .Field("isConstraintWithBorder", &UIRotateView::isConstraintWithBorder)
        .Field("isHorizontal", &UIRotateView::isHorizontal);
}

void UIRotateView::Init(ItemFiller callback, int count) {
    // Thrown before the list is cleared, so a refused count leaves the wheel as it was.
    if (count > kMaxItems) throw Error("a wheel holds at most {} items", kMaxItems);
    _childList.clear();
    // The list is empty by now, so a wheel that cannot be laid out has nothing to turn.
    if (!rotateRoot || !itemTemplate || count < 1 || !UI::UIManager::uiCamera()) return;
    if (!callback) callback = [](int, Handle<SceneObject>) {};

    Nodes children = rotateRoot->Children();
    // Children that are already marked for destruction would spoil the comparison with `count`.
    std::erase_if(children, [](Handle<Transform> child) { return child->doomed(); });
    const bool first = std::exchange(isFirstInit, false);
    // The template is itself the first item and moves with the wheel, so its place is taken once,
    // before any turn.
    if (first) _templateInitPos = itemTemplate->anchoredPosition();

    if (std::ssize(children) != count || !std::ranges::all_of(children, IsShowing)) {
        return Rebuild(children, count, callback);
    }
    Reuse(children, callback);
    // The border limit is measured from where the items stand now, which fits a wheel that has not
    // turned yet. Later calls that reuse the items keep the limits and the turn they find.
    if (first) SetLimits(count, children.back()->position());
}

void UIRotateView::Reuse(const Nodes& children, const ItemFiller& fill) {
    for (int number = 0; const Handle<Transform> child : children) {
        child->sceneObject()->SetActive(true);
        fill(++number, child->sceneObject());
        _childList.push_back(child);
    }
    MeasureRadius();
}

void UIRotateView::Rebuild(const Nodes& children, int count, const ItemFiller& fill) {
    _curEuler = 0;
    // Back to the starting place first, because each further place is the one before it turned by
    // `intervalAngle`.
    itemTemplate->SetAnchoredPosition(_templateInitPos);
    itemTemplate->sceneObject()->SetActive(true);
    _childList.push_back(itemTemplate);
    Vec3 place = itemTemplate->localPosition();
    fill(1, itemTemplate->sceneObject());
    MeasureRadius();

    Vec3 lastItemPosition;
    const int present = static_cast<int>(children.size());
    // Covers both cases: with 3 children and a count of 5, items 4 and 5 are copied; with 5
    // children and a count of 3, items 4 and 5 are switched off and kept out of `_childList`, but
    // still placed and filled.
    for (int number = 2; number <= std::max(count, present); ++number) {
        const Handle<Transform> item = number <= present
                                           ? children[number - 1]
                                           : Instantiate(itemTemplate->sceneObject(), rotateRoot)->transform();
        item->sceneObject()->SetActive(number <= count);
        if (number <= count) _childList.push_back(item);
        place = Turned(place, intervalAngle);
        item->SetLocalPosition(place);
        if (number == count) lastItemPosition = item->position();
        fill(number, item->sceneObject());
    }
    SetLimits(count, lastItemPosition);
}

void UIRotateView::MeasureRadius() {
    _radius = Magnitude(Vec2(OnScreen(itemTemplate->position()) - OnScreen(rotateRoot->position())));
    _perimeter = 2 * kPi * _radius;
}

void UIRotateView::SetLimits(int count, Vec3 lastItemPosition) {
    const float limit =
        isConstraintWithBorder ? BorderLimit(lastItemPosition) : intervalAngle * static_cast<float>(count - 1);
    // Items are laid out by positive angles, so bringing later ones to the front is a negative
    // turn: 5 items 8 degrees apart without the border limit give -32 to 0.
    _rotateEulerConstraint = {-limit, 0};
}

float UIRotateView::BorderLimit(Vec3 lastItemPosition) const {
    const Vec3 centre = OnScreen(rotateRoot->position());
    const Vec3 first = OnScreen(itemTemplate->position()) - centre;
    const auto angleTo = [&](Vec2 point) {
        const float angle = SignedAngle(first, Vec3(point, first.z), content->forward());
        // Angles are counted one way round from the first item, so -30 becomes 330 and two of them
        // can be compared.
        return angle < 0 ? angle + 360 : angle;
    };

    // The border is the right edge of the visible area, or its bottom edge.
    const Vec2 area(OnScreen(content->position()) - centre);
    const Vec2 halfArea = ScreenSize(*content) / 2.0f;
    const float d = isHorizontal ? area.x + halfArea.x : area.y - halfArea.y;
    float border = 0;
    // The edge cuts the circle at two points: with radius 500 and `d` 300, they lie 400 to either
    // side. The one met first, counted from the first item, is the border. An edge that misses the
    // circle leaves the border at 0.
    if (d * d <= _radius * _radius) {
        const float along = std::sqrt(_radius * _radius - d * d);
        border = isHorizontal ? std::min(angleTo({d, along}), angleTo({d, -along}))
                              : std::min(angleTo({along, d}), angleTo({-along, d}));
    }

    const float beyond = angleTo(Vec2(OnScreen(lastItemPosition) - centre)) - border;
    const Vec2 item = ScreenSize(*itemTemplate);
    // Half an item is added so that the last one comes in whole, not just its centre. Across, a
    // centre 2 degrees inside with half an item of 3 still needs 1 degree; in the vertical case
    // below, a centre that is inside needs none.
    if (isHorizontal) return std::max(beyond + AngleOf(item.x) / 2, 0.0f);
    return beyond < 0 ? 0 : beyond + AngleOf(item.y) / 2;
}

void UIRotateView::OnDrag(Ref<PointerEvent> data) {
    // With a perimeter of 3600 pixels, a drag of 15 is an arc of 1.5 degrees, and the default
    // `dampFactor` divides that by 1.5, which leaves 1. The movement that comes back is kept to
    // start the coasting.
    _velocity = Turn(AngleOf(isHorizontal ? data->delta.x : -data->delta.y) / (dampFactor * 10));
    if (_myOnDrag) _myOnDrag(data->position, data->delta);
}

void UIRotateView::LateUpdate() {
    if (_isDragging || Approximately(_velocity, kZero)) return;
    // Takes off a share of the speed that grows with the frame time: at the default rate and 0.02
    // seconds, about 4 percent.
    _velocity = Lerp(_velocity, kZero, decelerationRate * Time::Delta());
    Turn(AngleOf(_velocity.x));
}

Vec3 UIRotateView::Turn(float angle) {
    // A zero drag over a zero `dampFactor` gives NaN. It would pass both comparisons below and
    // stay in `_curEuler` from then on.
    if (std::isnan(angle)) return kZero;
    const auto [minEuler, maxEuler] = _rotateEulerConstraint;
    // A step past a limit is shortened, not refused: at -30 with a limit of -32, a step of -5
    // becomes -2.
    if (_curEuler + angle > maxEuler) {
        angle = maxEuler - _curEuler;
    } else if (_curEuler + angle < minEuler) {
        angle = minEuler - _curEuler;
    }
    _curEuler += angle;

    Vec3 movement;
    for (const Handle<Transform> item : _childList) {
        if (!item) return kZero;
        const Vec3 before = item->localPosition();
        item->SetLocalPosition(Turned(before, angle));
        movement = item->localPosition() - before;
    }
    return movement;
}

void UIRotateView::SetMiddleByIndex(int index) {
    if (index < 1 || index > std::ssize(_childList)) return;
    const Handle<RectTransform> middle = _childList[index - 1].As<RectTransform>();
    // The item is moved by its anchored position first, so that its local position can be read
    // back and the others placed around it.
    middle->SetAnchoredPosition(_templateInitPos);
    const Vec3 place = middle->localPosition();
    for (int number = 0; const Handle<Transform> item : _childList) {
        item->SetLocalPosition(Turned(place, intervalAngle * static_cast<float>(++number - index)));
    }
    // This is the angle that the first item has just been given: with item 3 in the middle and 8
    // degrees between items, -16. Turn needs it to clamp rightly from here.
    _curEuler = intervalAngle * static_cast<float>(1 - index);
}
