/*
 * Does the work of the codecs that needs no template: checked integers, float lists, enum names,
 * map keys and records whose class is known only at run time. The templates in the header pass in
 * limits, names or a `Kind` and cast the result back to their own type. Input that does not fit is
 * answered with an `Error`.
 */
#include "engine/base/codecs.h"

#include "engine/base/text.h"

namespace {

// Makes a new record of `kind` for a place that expects a `base`. The `Ref` owns it before the
// check, so a mismatch frees it.
Ref<Counted> MakeRecord(const Kind& kind, const Kind& base) {
    if (!kind.make || kind.isComponent) throw Error("a {} cannot be written here", kind.name);
    Ref<Counted> record(static_cast<Counted*>(kind.make()));
    if (!base.isInstance(*record)) throw Error("a {} is no {}", kind.name, base.name);
    return record;
}

}  // namespace

int64_t detail::LoadInteger(const Source& source, int64_t min, int64_t max) {
    const int64_t value = source.json().AsInteger();
    if (value < min || value > max) throw Error("expected a number from {} to {}", min, max);
    return value;
}

void detail::LoadFloats(const Source& source, std::span<float> values) {
    if (!source.json().IsArray() || source.Count() != values.size()) {
        throw Error("expected a list of {} numbers", values.size());
    }
    for (size_t i = 0; i < values.size(); ++i) Read(source.Item(i), values[i]);
}

int detail::LoadEnumName(const Source& source, std::span<const EnumName> names) {
    std::string choices;
    for (const EnumName& entry : names) {
        // The names passed on the way are gathered only for the error message.
        if (source.json() == Json(entry.name)) return entry.value;
        choices.append(choices.empty() ? "" : ", ").append(entry.name);
    }
    throw Error("expected one of {}", choices);
}

int64_t detail::IntegerKey(std::string_view key) {
    if (const std::optional<int64_t> number = ParseInteger(key)) return *number;
    throw Error("the key \"{}\" is no whole number", key);
}

// Null gives no record, text names an asset, and anything else is read as a record written in
// place.
Ref<Counted> detail::LoadRecord(const Source& source, const Kind& kind, Ref<Counted> present) {
    if (source.json().IsNull()) return nullptr;
    if (source.json().IsText()) {
        const Ref<Asset> asset = source.resolver().FindAsset(kind, source.Text());
        if (asset && !kind.isInstance(*asset)) throw Error("\"{}\" is no {}", source.Text(), kind.name);
        return asset;
    }

    // Without a "kind" the declared class is made.
    const std::optional<Source> named = source.Find("kind");
    const Kind& actual = named ? Kinds::Named(named->Text()) : kind;
    // A default that a constructor made is filled in; an asset may be shared, so it is replaced.
    const Counted* old = present.Get();
    // The types must match exactly. A default of another class, even a derived one, gives way to a
    // new record.
    const bool fill = old && !present.As<Asset>() && typeid(*old) == *actual.type;
    Ref<Counted> record = fill ? present : MakeRecord(actual, kind);
    // `Load` takes an untyped pointer, so the record is first cast to `Object`, the same base that
    // `Codec<T>::Erased` uses.
    actual.Load(static_cast<Object*>(record.Get()), source, {"kind"});
    return record;
}

Ref<Counted> detail::CopyRecord(const Counted& from, const Kind& kind, const CopyMap& copies) {
    // Goes by the class the object really has, so that a derived record is copied whole. The
    // lookup is needed only when that differs from the declared kind.
    const Kind* actual = typeid(from) == *kind.type ? &kind : Kinds::Find(typeid(from));
    if (!actual) throw Error("a {} cannot be copied: its kind is not registered", TypeName(typeid(from)));
    Ref<Counted> copy = MakeRecord(*actual, kind);
    actual->Copy(static_cast<Object*>(copy.Get()), static_cast<const Object*>(&from), copies);
    return copy;
}

void Codec<Quat>::Load(Quat& value, const Source& source) {
    // Anything but four numbers is read as Euler angles, so a list of the wrong length is reported
    // as needing three.
    if (source.Count() != 4) {
        value = Euler(Read<Vec3>(source));
        return;
    }
    const auto parts = Read<Vec4>(source);
    // The file has x, y, z, w, while the constructor takes w first. Normalizing lets [0, 0, 0, 2]
    // stand for no rotation.
    value = Normalized(Quat(parts.w, parts.x, parts.y, parts.z));
}

void Codec<Color>::Load(Color& value, const Source& source) {
    if (source.json().IsText()) {
        const std::optional<Color> color = Color::Parse(source.Text());
        if (!color) throw Error("\"{}\" is no colour", source.Text());
        value = *color;
        return;
    }
    // Three numbers make an opaque colour: [1, 0, 0] gets an alpha of 1.
    const Vec4 parts = source.Count() == 3 ? Vec4(Read<Vec3>(source), 1) : Read<Vec4>(source);
    value = {parts.x, parts.y, parts.z, parts.w};
}

void Codec<Rect>::Load(Rect& value, const Source& source) {
    const auto parts = Read<Vec4>(source);
    value = {parts.x, parts.y, parts.z, parts.w};
}
