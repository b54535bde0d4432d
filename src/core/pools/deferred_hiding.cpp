/*
 * Keeps pending objects in a list by age, with an index from object to list node. Finished list
 * and index nodes are kept as spares and used again by the next Begin.
 */
#include "core/pools/deferred_hiding.h"

#include "engine/scene/clock.h"

bool DeferredHiding::Begin(Handle<SceneObject> go, Vec3 src_pos) {
    if (!go || !go->activeSelf() || _TFQI_dict.contains(go)) return false;

    if (_TFQI_pool.empty()) _TFQI_pool.emplace_back();
    const auto record = _TFQI_pool.begin();
    // Splicing keeps the iterator valid, so the index can hold it.
    _TFQI_list.splice(_TFQI_list.end(), _TFQI_pool, record);
    *record = {go, src_pos, Time::RealNow()};

    if (spareNodes_.empty()) return _TFQI_dict.emplace(go, record).second;
    spareNodes_.back().key() = go;
    spareNodes_.back().mapped() = record;
    _TFQI_dict.insert(std::move(spareNodes_.back()));
    spareNodes_.pop_back();
    return true;
}

std::optional<Vec3> DeferredHiding::Cancel(Handle<SceneObject> go) {
    if (!go) return std::nullopt;
    go->SetActive(true);
    const auto found = _TFQI_dict.find(go);
    if (found == _TFQI_dict.end()) return std::nullopt;
    const Vec3 src_pos = found->second->src_pos;
    Drop(found->second);
    return src_pos;
}

void DeferredHiding::Step() {
    for (int count = 0; count <= deactive_max_count_per_frame && !_TFQI_list.empty();) {
        // Copied, and dropped before SetActive, because code run by the switching off may call
        // Begin, which reuses this node.
        const DeactiveInfo oldest = _TFQI_list.front();
        // The rest are younger, so the pass ends. Hidden at 10, an object still waits at 15 and
        // goes at the first step after.
        if (oldest.go && Time::RealNow() - oldest.time <= apply_active_after_dur) return;
        Drop(_TFQI_list.begin());
        if (!oldest.go) continue;
        oldest.go->SetActive(false);
        ++count;
    }
}

// Forgets the objects without switching them off or moving them back.
void DeferredHiding::Clear() {
    while (!_TFQI_list.empty()) Drop(_TFQI_list.begin());
}

void DeferredHiding::Drop(Records::iterator record) {
    spareNodes_.push_back(_TFQI_dict.extract(record->go));
    _TFQI_pool.splice(_TFQI_pool.begin(), _TFQI_list, record);
}
