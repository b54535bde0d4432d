/*
 * Gives cameras their matrices, culling planes and conversions between world, viewport and screen
 * points. `HalfHeightAt` is the shared measure of the view's size, so what is drawn, culled and
 * converted agrees. Enabled cameras register in one list kept by age, from which `Main` picks and
 * `All` makes a sorted copy.
 */
#include "engine/render/camera.h"

#include <glm/common.hpp>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/matrix.hpp>

#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"

namespace {

struct EnabledCameras {
    std::vector<Handle<Camera>> oldestFirst;
};

// The z of 1 lets the distance pass unchanged between viewport and screen points.
Vec3 ScreenScale() { return {Screen::Width(), Screen::Height(), 1}; }

}  // namespace

bool CullingParameters::Sees(const Bounds& worldBounds) const {
    return std::all_of(planes.begin(), planes.end(), [&](Vec4 plane) {
        // Tests the corner farthest along the inward normal. With the plane (1, 0, 0, 5), a centre
        // at x = -6 and an extent of 2, the sum is 1, so the box reaches inside. A box just
        // outside a corner of the view may still pass.
        return Dot(Vec3(plane), worldBounds.center) + Dot(glm::abs(Vec3(plane)), worldBounds.extents()) + plane.w >= 0;
    });
}

void Camera::Describe(Description<Camera>& d) {
    d.Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("clearMode", &Camera::clearMode)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("skyColor", &Camera::skyColor)
        .Field("ambientLight", &Camera::ambientLight)
        .Field("cullingMask", &Camera::cullingMask);
}

Handle<Camera> Camera::Main() {
    for (const Handle<Camera> camera : Service<EnabledCameras>().oldestFirst) {
        if (!camera->doomed() && camera->sceneObject()->tag == "MainCamera") return camera;
    }
    // While a scene wakes, its camera may not have been enabled yet.
    const Handle<SceneObject> tagged = SceneObject::FindWithTag("MainCamera");
    const Handle<Camera> camera = tagged ? tagged->Get<Camera>() : nullptr;
    return camera && camera->enabled() ? camera : nullptr;
}

std::vector<Handle<Camera>> Camera::All() {
    std::vector<Handle<Camera>> cameras = Service<EnabledCameras>().oldestFirst;
    // The stable sort keeps cameras of equal depth in order of age.
    std::stable_sort(cameras.begin(), cameras.end(), [](auto a, auto b) { return a->depth < b->depth; });
    return cameras;
}

void Camera::OnEnable() {
    auto& cameras = Service<EnabledCameras>().oldestFirst;
    // A camera enabled again returns to its place by age: 5 goes between 3 and 9.
    const auto younger = [&](Handle<Camera> other) { return other->instanceId() > instanceId(); };
    cameras.insert(std::find_if(cameras.begin(), cameras.end(), younger), this);
}

void Camera::OnDisable() { std::erase(Service<EnabledCameras>().oldestFirst, Handle<Camera>(this)); }

float Camera::aspect() const { return ScreenScale().x / ScreenScale().y; }

float Camera::HalfHeightAt(float distance) const {
    return orthographic ? orthographicSize : distance * std::tan(fieldOfView * 0.5f * kDegToRad);
}

Mat4 Camera::View() const {
    const Quat back = Inverse(transform()->rotation());
    // This inverts the camera's placement; the position is rotated too, because the translation
    // applies after the rotation.
    return Compose(back * -transform()->position(), back, kOne);
}

Mat4 Camera::Projection() const {
    // A perspective frustum is given by its sides at the near plane, so the height is measured
    // there.
    const float y = HalfHeightAt(nearClipPlane);
    const float x = y * aspect();
    return orthographic ? glm::orthoLH_NO(-x, x, -y, y, nearClipPlane, farClipPlane)
                        : glm::frustumLH_NO(-x, x, -y, y, nearClipPlane, farClipPlane);
}

std::optional<CullingParameters> Camera::Culling() const {
    // A perspective view needs a near plane in front of the camera. An orthographic one doesn't,
    // so 1 stands in for that check.
    const Vec3 extent(HalfHeightAt(nearClipPlane), farClipPlane - nearClipPlane, orthographic ? 1 : nearClipPlane);
    if (!IsFinite(extent) || extent.x <= 0 || extent.y <= 0 || extent.z <= 0) return std::nullopt;

    const Mat4 rows = glm::transpose(Projection() * View());
    CullingParameters culling{cullingMask};
    // A point is in view when -w <= x, y, z <= w in clip space, so each plane is the w row plus or
    // minus another row. Side 0 is w + x and side 5 is w - z. The planes are not normalized, which
    // is enough for `Sees`, as it looks only at the sign.
    for (int side = 0; side < 6; ++side) culling.planes[side] = rows[3] + rows[side / 2] * (side % 2 ? -1.0f : 1.0f);
    return culling;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec3 local = transform()->InverseTransformDirection(world - transform()->position());
    const float height = 2 * HalfHeightAt(local.z);
    // In perspective the view shrinks to nothing at the camera itself, and the divisions below
    // would fail.
    if (height == 0) return {0, 0, local.z};
    // With a height of 10 and an aspect of 2, the local point (5, 5) becomes (0.75, 1).
    return {local.x / (height * aspect()) + 0.5f, local.y / height + 0.5f, local.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return WorldToViewportPoint(world) * ScreenScale(); }

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    const float height = 2 * HalfHeightAt(viewport.z);
    const Vec3 local((viewport.x - 0.5f) * height * aspect(), (viewport.y - 0.5f) * height, viewport.z);
    return transform()->position() + transform()->TransformDirection(local);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(screen / ScreenScale()); }
