#pragma once

#include <vector>

#include "engine/base/description.h"
#include "engine/tween/ease.h"

// The authored side of the text animations. docs/battle-display.md shows how it is written.

// clang-format off
/// Numbered from `Linear`, unlike the tweens' `Ease`.
enum class EaseType {
    Linear,
    InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
};
// clang-format on
constexpr auto EnumNames(EaseType) {
    std::array<EnumName, static_cast<int>(EaseType::InOutCirc) + 1> names;
    for (int i = 0; i < std::ssize(names); ++i) names[i] = {NameOf(static_cast<Ease>(i + 1)), i};
    return names;
}

/// An `Interval` only takes time.
enum class AnimaPropertyType { Pos, Scale, Fade, Rot, Interval };
constexpr auto EnumNames(AnimaPropertyType) { return NumberedNames("Pos", "Scale", "Fade", "Rot", "Interval"); }

// A file may give any number for these two; the sequence copes with those that have no name.
void IsFlagSet(EaseType);
void IsFlagSet(AnimaPropertyType);

/// `A2V` is the direction from the attacker to the victim, which comes with each push.
enum class eFloatTxtPosDirType { A2V, Fixed };
constexpr auto EnumNames(eFloatTxtPosDirType) { return NumberedNames("A2V", "Fixed"); }

/// An amount `O`, which with `RanR` strays by up to `R`.
struct ORInfo {
    static void Describe(Description<ORInfo>& d) {
        d.Field("O", &ORInfo::O).Field("RanR", &ORInfo::RanR).Field("R", &ORInfo::R);
    }

    float O = 0;
    bool RanR = false;
    float R = 0;
};

/// Where an item leads. Each kind of item reads only its own fields.
struct Property {
    static void Describe(Description<Property>& d) {
        d.Field("pos_dir_type", &Property::pos_dir_type)
            .Field("fixed_dir", &Property::fixed_dir)
            .Field("pos_OR", &Property::pos_OR)
            .Field("scale", &Property::scale)
            .Field("alpha", &Property::alpha)
            .Field("rot_OR", &Property::rot_OR);
    }

    eFloatTxtPosDirType pos_dir_type = eFloatTxtPosDirType::A2V;
    Vec2 fixed_dir;
    /// The distance from the sequence's start.
    ORInfo pos_OR;
    Vec3 scale = kOne;
    float alpha = 1;
    /// Degrees about the axis that faces the viewer.
    ORInfo rot_OR;
};

struct AnimaSeqItemCfgInfo {
    static void Describe(Description<AnimaSeqItemCfgInfo>& d) {
        d.Field("easeType", &AnimaSeqItemCfgInfo::easeType)
            .Field("propertyType", &AnimaSeqItemCfgInfo::propertyType)
            .Field("start", &AnimaSeqItemCfgInfo::start)
            .Field("duration", &AnimaSeqItemCfgInfo::duration)
            .Field("prop", &AnimaSeqItemCfgInfo::prop);
    }

    EaseType easeType = EaseType::Linear;
    AnimaPropertyType propertyType = AnimaPropertyType::Pos;
    Seconds start = 0;
    Seconds duration = 0;
    Property prop;
};

struct AnimaSeqCfgInfo final : Counted {
    static void Describe(Description<AnimaSeqCfgInfo>& d) {
        d.Field("anima_seq_item_list", &AnimaSeqCfgInfo::anima_seq_item_list)
            .Field("critical", &AnimaSeqCfgInfo::critical)
            .Field("duration", &AnimaSeqCfgInfo::duration);
    }

    /// Applied in this order. The sequence ends with the last, whatever the others are doing.
    std::vector<AnimaSeqItemCfgInfo> anima_seq_item_list;
    bool critical = false;
    /// Only sets the pace at which damage numbers are spawned.
    Seconds duration = 0;
};
