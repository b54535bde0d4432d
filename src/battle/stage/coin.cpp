/*
 * Hands each coin's world matrix and starting angle to its shader, once on waking and then every
 * frame while updates are on. All coins share one property block, so Feed must write both values
 * before each hand-over, or a coin would show those of another.
 */
#include "battle/stage/coin.h"

#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/clock.h"

namespace {

struct CoinFeed {
    PropertyId _MMat = "_MMat";
    PropertyId _AngleOffset = "_AngleOffset";
    PropertyBlock mpb;
};

}  // namespace

void CoinInstancingScript::Describe(Description<CoinInstancingScript>& d) {
    d.Field("angle_offset", &CoinInstancingScript::angle_offset)
        .Field("trail_renderer", &CoinInstancingScript::trail_renderer)
        .Field("mesh_renderer", &CoinInstancingScript::mesh_renderer)
        .Field("enabled_update", &CoinInstancingScript::enabled_update);
}

void CoinInstancingScript::Awake() {
    // A renderer on the coin itself wins over the one set in the field.
    if (const Handle<MeshRenderer> own = sceneObject()->Get<MeshRenderer>()) mesh_renderer = own;
    // Two degrees for each second of real time: at 200 seconds, 400 wraps to 40.
    angle_offset = static_cast<float>(std::fmod(2 * Time::RealNow(), 360));
    Feed();
}

void CoinInstancingScript::LateUpdate() {
    if (enabled_update) Feed();
}

void CoinInstancingScript::Feed() {
    if (!mesh_renderer) return;
    CoinFeed& feed = Service<CoinFeed>();
    feed.mpb.SetFloat(feed._AngleOffset, angle_offset);
    feed.mpb.SetMatrix(feed._MMat, transform()->localToWorld());
    mesh_renderer->SetPropertyBlock(feed.mpb);
}
