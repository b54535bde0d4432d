#pragma once

#include <list>
#include <unordered_map>

#include "engine/scene/scene_object.h"

/// The objects that have been moved out of sight and wait to be switched off, a few a frame, so that
/// hiding many at once never costs one frame much.
class DeferredHiding {
public:
    static constexpr Seconds apply_active_after_dur = 5;
    /// A frame's pass ends once it has exceeded this, so it switches off one more.
    static constexpr int deactive_max_count_per_frame = 2;

    /// Records the object and where it was. False for one that is missing, switched off or pending already.
    bool Begin(Handle<SceneObject> go, Vec3 src_pos);
    /// Switches the object on. Gives where it was, if it was pending.
    std::optional<Vec3> Cancel(Handle<SceneObject> go);
    void Step();
    void Clear();

private:
    struct DeactiveInfo {
        Handle<SceneObject> go;
        Vec3 src_pos;
        double time = 0;
    };
    using Records = std::list<DeactiveInfo>;
    using Index = std::unordered_map<Handle<SceneObject>, Records::iterator>;

    void Drop(Records::iterator record);

    Records _TFQI_list;  ///< Oldest first.
    Index _TFQI_dict;
    Records _TFQI_pool;
    std::vector<Index::node_type> spareNodes_;
};
