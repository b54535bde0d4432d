/*
 * Simulates particles: a clock within each round decides how many are due, new ones get a random
 * start from the emitter's shape, and each step moves them and removes the expired. Both
 * LateUpdate and Simulate go through Advance, so play and fast-forward share the same rules.
 * Pausing, emitting and having particles are separate states: emission can end while the remaining
 * particles go on moving.
 */
#include "engine/render/particle_system.h"

#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"

namespace {

/// A long simulation is cut into steps of this length, or into this many longer ones.
constexpr Seconds kLongestStep = 0.05f;
constexpr int kMostSteps = 200;

}  // namespace

void Codec<FloatRange>::Load(FloatRange& range, const Source& source) {
    // A single number fills both ends, so the range always yields that number.
    const Vec2 ends = source.json().IsNumber() ? Vec2(Read<float>(source)) : Read<Vec2>(source);
    range = {ends.x, ends.y};
}

void ParticleSystem::Describe(Description<ParticleSystem>& d) {
    d.Base<Renderer>()
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("loop", &ParticleSystem::loop)
        .Field("duration", &ParticleSystem::duration)
        .Field("rate", &ParticleSystem::rate)
        .Field("burst", &ParticleSystem::burst)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("shape", &ParticleSystem::shape)
        .Field("radius", &ParticleSystem::radius)
        .Field("angle", &ParticleSystem::angle)
        .Field("box", &ParticleSystem::box)
        .Field("shapeRenderer", &ParticleSystem::shapeRenderer)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startRotation", &ParticleSystem::startRotation)
        .Field("spin", &ParticleSystem::spin)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("startColor2", &ParticleSystem::startColor2)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("drag", &ParticleSystem::drag)
        .Field("worldSpace", &ParticleSystem::worldSpace)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("form", &ParticleSystem::form)
        .Field("stretch", &ParticleSystem::stretch)
        .Field("mesh", &ParticleSystem::mesh)
        .Check([](const ParticleSystem& system) {
            // Advance wraps its clock by the duration, which therefore has to be positive.
            if (system.duration <= 0) throw Error("duration must be above 0");
            if (system.form == ParticleForm::Mesh && !system.mesh) throw Error("the form Mesh needs a mesh");
        });
}

// The visitor must act on the system it is given, not on the one that was called.
template <class Visit>
void ParticleSystem::ForSystems(bool withChildren, Visit visit) {
    if (!withChildren) return visit(*this);
    for (const Handle<ParticleSystem> system : sceneObject()->GetAllInChildren<ParticleSystem>()) visit(*system);
}

void ParticleSystem::Play(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& system) {
        // The pause is cleared in any case. A system that was paused goes on from where it was,
        // even if its emission had ended; one that was neither paused nor emitting starts a new
        // round.
        if (!std::exchange(system.paused_, false) && !system.emitting_) system.Rewind();
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& system) { system.emitting_ = system.paused_ = false; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& system) { system.particles_.clear(); });
}

void ParticleSystem::Simulate(Seconds time, bool withChildren, bool restart) {
    // A time of 0.12 gives 3 steps of 0.04, and 30 gives 200 steps of 0.15. Zero, negative or
    // non-finite times give no steps, but the restart and the pause below still happen.
    const int steps = std::isfinite(time) ? std::min(CeilToInt(time / kLongestStep), kMostSteps) : 0;
    ForSystems(withChildren, [&](ParticleSystem& system) {
        if (restart) {
            system.particles_.clear();
            system.Rewind();
        }
        for (int i = 0; i < steps; ++i) system.Advance(time / static_cast<float>(steps));
        system.paused_ = true;
    });
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (playOnAwake) Rewind();
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    Stop(false);
    Clear(false);
}

void ParticleSystem::LateUpdate() {
    // With no time passing nothing is advanced, so a burst that is due waits until time runs
    // again.
    if (isPlaying() && Time::Delta() > 0) Advance(Time::Delta());
}

// Resets the clock and the emission only. Living particles stay, so Simulate clears them itself.
void ParticleSystem::Rewind() {
    time_ = owed_ = 0;
    emitting_ = burstDue_ = true;
    paused_ = false;
}

void ParticleSystem::Advance(Seconds step) {
    // Moving comes first, so particles emitted in this step start at age 0 in their starting
    // place.
    Move(step);
    if (!emitting_) return;
    if (std::exchange(burstDue_, false)) Emit(burst);
    // At a rate of 10, a step of 0.05 owes half a particle, so one appears every second step.
    // Without looping, the last step counts only up to the end of the duration.
    owed_ = Clamp<float>(owed_ + rate * (loop ? step : std::min(step, duration - time_)), 0, kMaxParticles);
    Emit(ToInt(owed_));
    // Whole particles are written off even if Emit stopped at the limit, so no backlog bursts out
    // once there is room.
    owed_ -= std::floor(owed_);

    time_ += step;
    if (time_ < duration) return;
    // With duration 1, a clock at 1.03 goes on from 0.03. A step longer than several rounds still
    // makes only one new burst due, which goes out in the next step.
    time_ = loop ? Repeat(time_, duration) : duration;
    emitting_ = burstDue_ = loop;
}

void ParticleSystem::Move(Seconds step) {
    if (particles_.empty()) return;
    // The change of velocity in this step. Velocities in the object's space need the world's up
    // turned into that space.
    const Vec3 fall = (worldSpace ? kUp : transform()->InverseTransformDirection(kUp)) * -gravity * step;
    // The exponential makes the loss independent of the step length: two steps of 0.05 slow a
    // particle as much as one of 0.1.
    const float kept = std::exp(-drag * step);
    for (Particle& particle : particles_) {
        particle.velocity = particle.velocity * kept + fall;
        particle.position += particle.velocity * step;
        particle.rotation += particle.spin * step;
        particle.age += step;
    }
    std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.lifetime; });
}

void ParticleSystem::Emit(int count) {
    const Mat4 place = worldSpace ? transform()->localToWorld() : Mat4();
    for (; count > 0 && particleCount() < std::min(maxParticles, kMaxParticles); --count) {
        const auto [position, direction] = PickStart();
        // The values follow the order of Particle's fields. Braces evaluate them from left to
        // right, so reordering them also changes which random number each one gets. The minimum
        // lifetime keeps Shown from dividing by zero.
        particles_.push_back({place * Vec4(position, 1), place * Vec4(direction * Pick(startSpeed), 0),
                              Lerp(startColor, startColor2.value_or(startColor), random_.Value()), Pick(startSize),
                              Pick(startRotation), Pick(spin), 0, std::max(Pick(startLifetime), 1e-3f)});
    }
}

std::pair<Vec3, Vec3> ParticleSystem::PickStart() {
    const float turn = Pick({0, 2 * kPi});
    const Vec3 outward(std::cos(turn), 0, std::sin(turn));
    // A unit vector whose share along the up axis is `height`, which must lie within -1 and 1 for
    // the root.
    const auto tilted = [&](float height) { return outward * std::sqrt(1 - height * height) + kUp * height; };
    const float spread = random_.Value();
    switch (shape) {
        case EmitterShape::Sphere: {
            // Heights drawn evenly give directions spread evenly over the sphere. The cube root
            // does the same for the volume: an eighth of it lies within half the radius, and a
            // spread of 0.125 gives just that half.
            const Vec3 direction = tilted(Clamp(Pick({-1, 1}), -1.0f, 1.0f));
            return {direction * radius * std::cbrt(spread), direction};
        }
        case EmitterShape::Cone:
            // The same spread sets distance and tilt. At 0.25 with an angle of 25, a particle
            // starts at half the radius and leans 12.5 degrees; at the centre it flies straight
            // up.
            return {outward * radius * std::sqrt(spread), tilted(std::cos(angle * kDegToRad * std::sqrt(spread)))};
        case EmitterShape::Circle: return {outward * radius * std::sqrt(spread), outward};
        case EmitterShape::Box: return {(Vec3{spread, random_.Value(), random_.Value()} - 0.5f) * box, kUp};
        case EmitterShape::Mesh: return PickOnMesh();
    }
    return {};
}

std::pair<Vec3, Vec3> ParticleSystem::PickOnMesh() {
    if (!shapeRenderer || !shapeRenderer->mesh) return {kZero, kUp};
    const MeshData& data = shapeRenderer->mesh->data();
    const size_t first = 3 * size_t(random_.Range(0, static_cast<int>(data.triangles.size() / 3)));
    std::array<Vec3, 3> corners;
    for (size_t i = 0; i < corners.size(); ++i) {
        // Any index outside the data becomes the vertex count, which the next line rejects. A mesh
        // without triangles thus emits upward from the origin.
        const size_t index = first + i < data.triangles.size() ? data.triangles[first + i] : data.vertices.size();
        if (index >= data.vertices.size()) return {kZero, kUp};
        // From the shape's own space through the world into this system's space, as PickStart's
        // callers expect.
        corners[i] =
            transform()->InverseTransformPoint(shapeRenderer->transform()->TransformPoint(data.vertices[index]));
    }
    const auto [a, b, c] = corners;
    const Vec3 onEdge = Lerp(b, c, random_.Value());
    // The square root spreads points evenly over the triangle, since the part within half the way
    // from `a` holds only a quarter of its area.
    return {Lerp(a, onEdge, std::sqrt(random_.Value())), Normalized(Cross(b - a, c - a))};
}
