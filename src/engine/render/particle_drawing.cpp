/*
 * Builds one world-space mesh a frame from the living particles of a system. The bounds pass
 * converts each simulated particle to its drawn state and stores the results, and Prepare then
 * reads that list, so bounds must have run first for the frame to be current. The simulated
 * particles themselves are not changed.
 */
#include "engine/render/particle_system.h"

namespace {

// Three colours at t = 0.75 give place 1.5, halfway between the second and the third. At t = 1
// both indices are the last one. An empty list gives white, which as a factor changes nothing.
Color Sample(std::span<const Color> colors, float t) {
    if (colors.empty()) return kWhite;
    const int last = static_cast<int>(colors.size()) - 1;
    const float place = t * static_cast<float>(last);
    const int index = Clamp(ToInt(place), 0, last);
    return Lerp(colors[index], colors[std::min(index + 1, last)], place - static_cast<float>(index));
}

/// The sides of a particle's square.
struct Axes {
    // At 90 degrees right becomes up, and up becomes the opposite of right.
    Axes Turned(float degrees) const {
        const float cos = std::cos(degrees * kDegToRad), sin = std::sin(degrees * kDegToRad);
        return {right * cos + up * sin, up * cos - right * sin};
    }

    Vec3 right;
    Vec3 up;
};

void AddSquare(MeshData& data, Vec3 center, Axes axes, Color color) {
    data.AddQuad(static_cast<int>(data.vertices.size()));
    for (const Vec2 corner : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}) {
        data.vertices.push_back(center + axes.right * (corner.x - 0.5f) + axes.up * (corner.y - 0.5f));
        data.colors.push_back(color);
        data.uv.push_back(corner);
    }
}

}  // namespace

BuiltinShader ParticleSystem::defaultShader() const {
    return form == ParticleForm::Mesh ? BuiltinShader::Lit : BuiltinShader::Particle;
}

ParticleSystem::Particle ParticleSystem::Shown(const Particle& particle, const Mat4& toWorld, float scale) const {
    // Stays below 1, because Move removes a particle once its age reaches its lifetime, and Emit
    // keeps lifetimes above 0.
    const float life = particle.age / particle.lifetime;
    Particle shown = particle;
    shown.position = toWorld * Vec4(particle.position, 1);
    shown.velocity = toWorld * Vec4(particle.velocity, 0);
    shown.size *= scale * (sizeOverLifetime.keys().empty() ? 1 : sizeOverLifetime.Evaluate(life));
    shown.color = particle.color * Sample(colorOverLifetime, life);
    return shown;
}

Bounds ParticleSystem::bounds() {
    shown_.clear();
    Bounds all{transform()->position()};
    const Mat4 toWorld = worldSpace ? Mat4() : transform()->localToWorld();
    // The length of the x axis stands for the object's whole scale, and sizes follow it even when
    // particles live in world space.
    const float scale = Magnitude(Vec3(transform()->localToWorld()[0]));
    // A unit square's diagonal is about 1.41, so 1.5 holds it at any rotation.
    const float reach = form == ParticleForm::Mesh && mesh ? Magnitude(mesh->bounds().size) : 1.5f;
    for (const Particle& particle : particles_) {
        const Particle& shown = shown_.emplace_back(Shown(particle, toWorld, scale));
        const float drawnOut = form == ParticleForm::Stretched ? Magnitude(shown.velocity) * stretch : 0;
        all = Joined(all, {shown.position, Vec3(std::abs(shown.size) * reach + drawnOut)});
    }
    return all;
}

void ParticleSystem::Prepare(const Camera& camera, DrawCall& call) {
    if (shown_.empty()) return;
    if (!drawn_) drawn_ = MakeRef<Mesh>();
    MeshData& data = drawn_->Edit();
    data.Clear();

    const Transform& eye = *camera.transform();
    const Vec3 view = eye.forward();
    const Axes plane = form == ParticleForm::Ground ? Axes{kRight, kForward} : Axes{eye.right(), eye.up()};
    for (const Particle& particle : shown_) {
        if (form == ParticleForm::Mesh && mesh) {
            const Quat tumble = AngleAxis(particle.rotation, {1, 2, 1});
            data.Append(mesh->data(), Compose(particle.position, tumble, Vec3(particle.size)), particle.color);
            continue;
        }
        Axes axes = Axes{plane.right * particle.size, plane.up * particle.size}.Turned(particle.rotation);
        // Only the motion across the view can be seen. A particle flying straight along the view
        // has none left, and keeps its ordinary square.
        const Vec3 flight = particle.velocity - view * Dot(particle.velocity, view);
        if (const Vec3 along = Normalized(flight); form == ParticleForm::Stretched && along != kZero) {
            // With size 0.3, a flight of 5 across the view and stretch 0.1, the square is 0.8 long
            // and 0.3 wide. The particle's rotation is dropped.
            axes = {along * particle.size + flight * stretch, Cross(view, along) * particle.size};
        }
        AddSquare(data, particle.position, axes, particle.color);
    }
    call.mesh = drawn_;
    call.toWorld = Mat4();
}
