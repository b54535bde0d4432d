#include "engine/base/curve.h"

#include <algorithm>

Curve::Curve(std::vector<Key> keys, CurveWrap wrap) : keys_(std::move(keys)), wrap_(wrap) {
    for (size_t i = 1; i < keys_.size(); ++i) {
        if (!(keys_[i].time > keys_[i - 1].time)) throw Error("the times of a curve's keys must rise");
    }
}

Curve Curve::Linear(const std::vector<Vec2>& points, CurveWrap wrap) {
    std::vector<Key> keys;
    for (const Vec2& point : points) {
        Key key{point.x, point.y};
        if (!keys.empty()) {
            keys.back().outSlope = key.inSlope = (key.value - keys.back().value) / (key.time - keys.back().time);
        }
        keys.push_back(key);
    }
    return Curve(std::move(keys), wrap);
}

float Curve::Wrapped(float time) const {
    const float start = keys_.front().time;
    const float length = keys_.back().time - start;
    switch (wrap_) {
        case CurveWrap::Loop: return start + Repeat(time - start, length);
        case CurveWrap::PingPong: return start + length - std::abs(Repeat(time - start, 2 * length) - length);
        default: return time;
    }
}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    time = Wrapped(time);
    if (!(time > keys_.front().time)) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;

    const auto next = std::partition_point(keys_.begin(), keys_.end(), [&](const Key& k) { return k.time <= time; });
    const Key& from = next[-1];
    const Key& to = *next;
    const float span = to.time - from.time;
    const float t = (time - from.time) / span;
    const float rest = 1 - t;
    return from.value + (to.value - from.value) * t * t * (3 - 2 * t) +
           span * t * rest * (from.outSlope * rest - to.inSlope * t);
}

void Codec<Curve>::Load(Curve& curve, const Source& source) {
    CurveWrap wrap = CurveWrap::Hold;
    if (source.json().IsObject()) {
        source.ForEachMember([&](const std::string& key, const Source& value) {
            if (key == "wrap") Read(value, wrap);
            if (key != "wrap" && key != "keys") value.Fail("a curve has no such field");
        });
    }

    const Source list = source.json().IsObject() ? source.Member("keys") : source;
    std::vector<Vec2> points;
    list.ForEachItem(
        [&](const Source& key) { points.push_back(key.Count() == 2 ? Read<Vec2>(key) : Read<Vec4>(key)); });
    std::vector<Curve::Key> keys = Curve::Linear(points).keys();
    for (size_t i = 0; i < keys.size(); ++i) {
        if (list.Item(i).Count() == 2) continue;
        const auto parts = Read<Vec4>(list.Item(i));
        keys[i] = {parts.x, parts.y, parts.z, parts.w};
    }
    curve = Curve(std::move(keys), wrap);
}
