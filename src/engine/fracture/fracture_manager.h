#pragma once

#include "engine/base/callback.h"
#include "engine/base/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"

enum class FractureState { Shattered, NothingToShatter };

struct FractureParameters {
    ListRef<Handle<SceneObject>> targets;
};

/// Shatters objects around its own position into fragments that fly, fall and lie still. Fragments are
/// only for show: they meet nothing but the floor, and draw on no randomness of the game's.
class FractureManager final : public Component {
public:
    /// How long the work took in milliseconds, how it ended, and what was asked for.
    using Completion = Callback<void(float, FractureState, const FractureParameters&)>;

    static constexpr const char* kTargetTag = "Fracturable";
    static constexpr int kMaxFragments = 300;

    static void Describe(Description<FractureManager>& d);
    /// The newest one, unless it is about to be destroyed.
    static Handle<FractureManager> instance();

    /// Takes the listed objects that are active, carry `kTargetTag`, show a mesh and stand within `radius`.
    /// Each is switched off and replaced by its fragments. `done`, if given, is called before this returns.
    void Shatter(ListRef<Handle<SceneObject>> targets, Completion done);
    void HideFragments();
    void DestroyFragments();

    float radius = 10;
    /// Of one `Shatter`, shared among its meshes; each of those gives at least one.
    int targetFragments = 20;
    /// The speed, in units a second, at which a fragment leaves at the most.
    float force = 10;
    /// In scaled time. Beyond `kMaxFragments` the oldest go sooner.
    Seconds lifetime = 5;
    float floorHeight = 0;

private:
    /// A mesh as it is shown now: in its own space, which `place` takes into the world's.
    struct Shown {
        Handle<Renderer> renderer;
        MeshData mesh;
        Mat4 place{1};
        Color color;
    };

    struct Fragment {
        Handle<MeshRenderer> renderer;
        Vec3 velocity;
        Vec3 spin;  ///< Degrees a second.
        Seconds age = 0;
        bool resting = false;
    };

    void Awake() override;
    void OnDestroy() override { DestroyFragments(); }
    void Update() override;

    bool Takes(Handle<SceneObject> target) const;
    static void AddShownMeshes(const SceneObject& target, std::vector<Shown>& meshes);
    void Launch(const Shown& original, MeshData piece);
    void Fly(Fragment& fragment, Seconds delta) const;
    Vec3 Scatter();

    std::vector<Fragment> fragments_;  ///< Oldest first.
    RandomSource random_;
};
