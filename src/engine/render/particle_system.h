#pragma once

#include "engine/base/curve.h"
#include "engine/base/random.h"
#include "engine/render/mesh_renderer.h"

/// A number that is drawn anew for each particle.
struct FloatRange {
    float min = 0;
    float max = min;
};

/// One number, or [min, max].
template <>
struct Codec<FloatRange> {
    static void Load(FloatRange& range, const Source& source);
};

/// Where particles start and which way they fly: from within a sphere, outward; from within a circle
/// on the ground, up a cone or outward; from within a box, up; from a mesh, along its normals.
enum class EmitterShape { Sphere, Cone, Circle, Box, Mesh };
constexpr auto EnumNames(EmitterShape) { return NumberedNames("Sphere", "Cone", "Circle", "Box", "Mesh"); }

/// A square that faces the camera, one that is drawn out along its flight, one that lies flat, or a mesh.
enum class ParticleForm { Billboard, Stretched, Ground, Mesh };
constexpr auto EnumNames(ParticleForm) { return NumberedNames("Billboard", "Stretched", "Ground", "Mesh"); }

/// Emits, moves and draws particles, in scaled time. It has a random source of its own, so that
/// effects never change the course of a game. Switching it off removes its particles.
class ParticleSystem final : public Renderer {
public:
    static constexpr int kMaxParticles = 10'000;

    static void Describe(Description<ParticleSystem>& d);

    // `withChildren` includes the systems of the active descendants.
    /// Goes on after a pause; a system that is not emitting starts over.
    void Play(bool withChildren = true);
    /// Ends the emission. The particles live on.
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    /// Advances by `time`, from the beginning with `restart`, and leaves the system paused.
    void Simulate(Seconds time, bool withChildren = true, bool restart = true);

    bool isPlaying() const { return !paused_ && (emitting_ || !particles_.empty()); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Within the present round of `duration`.
    Seconds time() const { return time_; }
    Bounds bounds() override;

    bool playOnAwake = true;
    bool loop = true;
    Seconds duration = 1;
    /// Particles a second, and at the beginning of each round.
    float rate = 10;
    int burst = 0;
    int maxParticles = 200;

    EmitterShape shape = EmitterShape::Sphere;
    float radius = 0;
    /// Between a cone's axis and its side.
    float angle = 25;
    Vec3 box = kOne;
    Handle<MeshRenderer> shapeRenderer;

    FloatRange startLifetime{1};
    FloatRange startSpeed{1};
    FloatRange startSize{0.3f};
    FloatRange startRotation;
    /// Degrees a second.
    FloatRange spin;
    Color startColor;
    /// When set, each particle starts somewhere between the two colours.
    std::optional<Color> startColor2;
    /// Downward, in units a second squared.
    float gravity = 0;
    /// The rate at which speed is lost, a second.
    float drag = 0;
    /// Whether particles stay behind when the object moves.
    bool worldSpace = false;

    /// Factors over a life from 0 to 1. The colours are evenly spread.
    Curve sizeOverLifetime;
    std::vector<Color> colorOverLifetime;
    ParticleForm form = ParticleForm::Billboard;
    /// A stretched particle is longer by the way that it flies in this time.
    Seconds stretch = 0.1f;
    Ref<Mesh> mesh;

private:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        Color color;
        float size;
        float rotation;
        float spin;
        Seconds age;
        Seconds lifetime;
    };

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    BuiltinShader defaultShader() const override;
    void Prepare(const Camera& camera, DrawCall& call) override;

    template <class Visit>
    void ForSystems(bool withChildren, Visit visit);
    void Rewind();
    void Advance(Seconds step);
    void Move(Seconds step);
    void Emit(int count);
    /// A position and a direction, in the object's space.
    std::pair<Vec3, Vec3> PickStart();
    std::pair<Vec3, Vec3> PickOnMesh();
    float Pick(FloatRange range) { return random_.Range(range.min, range.max); }
    /// The particle as it is drawn: in the world, with its present size and colour.
    Particle Shown(const Particle& particle, const Mat4& toWorld, float scale) const;

    std::vector<Particle> particles_;
    std::vector<Particle> shown_;
    RandomSource random_{static_cast<uint64_t>(instanceId())};
    Seconds time_ = 0;
    float owed_ = 0;  ///< The fraction of a particle that is still to be emitted.
    bool emitting_ = false;
    bool burstDue_ = false;
    bool paused_ = false;
    Ref<Mesh> drawn_;
};
