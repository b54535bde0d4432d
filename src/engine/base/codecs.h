/*
 * Chooses at compile time, by the type of a value, how it is read from JSON and how it is copied
 * from a template. `Read` and `CopyValue` are the entry points, and the codecs of containers call
 * them again for their elements, so nested types work without further code. Records go through
 * their `Kind`, which covers classes known only at run time. The `CopyMap` is handed down through
 * nested copies so that handles at any depth can be pointed at the new objects.
 */
#pragma once

#include <array>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/enum_names.h"
#include "engine/base/kind.h"
#include "engine/base/list.h"
#include "engine/base/map.h"
#include "engine/base/math.h"

template <class T>
const Kind& KindOf();

/// How a value of type `T` is read from JSON (`Load`) and, where assigning it would not do, how it
/// is copied with its template (`Copy`). This general form serves a struct that has a description.
/// docs/content.md shows how each type is written.
template <class T>
struct Codec {
    static void Load(T& record, const Source& source) { KindOf<T>().Load(Erased(record), source); }
    static void Copy(T& to, const T& from, const CopyMap& copies) {
        // The cast only lets `Erased` accept the original; `Kind::Copy` takes it as const.
        KindOf<T>().Copy(Erased(to), Erased(const_cast<T&>(from)), copies);
    }

private:
    // Gives a readable error when a type has neither a description nor a specialization.
    static_assert(
        requires { &T::Describe; }, "this type needs a Describe member or a Codec of its own");
    // The pointer loses its type, so both sides must agree on what it points to: the `Object` base
    // where there is one, whose address may differ from that of `T`, else the struct itself.
    static void* Erased(T& record) {
        return static_cast<std::conditional_t<std::is_base_of_v<Object, T>, Object, T>*>(&record);
    }
};

/// Reads over `value`: fields that the file leaves out stay as they are.
template <class T>
void Read(const Source& source, T& value) {
    source.Try([&] { Codec<T>::Load(value, source); });
}

template <class T>
T Read(const Source& source) {
    // Starts from the defaults of `T`, with plain numbers at zero, so whatever the file leaves out
    // is still defined.
    T value{};
    Read(source, value);
    return value;
}

// Uses the codec's `Copy` when it has one and plain assignment otherwise. A new codec for a type
// that contains records or handles therefore needs a `Copy`, or the copy would go on pointing to
// the originals.
template <class T>
void CopyValue(T& to, const T& from, const CopyMap& copies) {
    if constexpr (requires { Codec<T>::Copy(to, from, copies); }) {
        Codec<T>::Copy(to, from, copies);
    } else {
        to = from;
    }
}

namespace detail {

// Both limits are allowed values.
int64_t LoadInteger(const Source& source, int64_t min, int64_t max);
void LoadFloats(const Source& source, std::span<float> values);
int LoadEnumName(const Source& source, std::span<const EnumName> names);
int64_t IntegerKey(std::string_view key);
// `present` is the value the field has now; it may be filled in and returned instead of a new
// record.
Ref<Counted> LoadRecord(const Source& source, const Kind& kind, Ref<Counted> present);
Ref<Counted> CopyRecord(const Counted& from, const Kind& kind, const CopyMap& copies);
/// The scene object itself when it is of `kind`, else its component of that kind, else null.
Tracked* ObjectOrComponent(Tracked& sceneObject, const Kind& kind);

}  // namespace detail

template <>
struct Codec<bool> {
    static void Load(bool& value, const Source& source) { value = source.json().AsBool(); }
};

// Also matches `bool` by concept, but the full specialization above takes precedence.
template <std::integral T>
struct Codec<T> {
    static void Load(T& value, const Source& source) {
        // The limit of an unsigned 64-bit type does not fit `int64_t` and is cut to `INT64_MAX`.
        // For `uint8_t` it is 255, so 256 throws instead of wrapping to 0.
        constexpr auto kMax = static_cast<int64_t>(std::min<uint64_t>(std::numeric_limits<T>::max(), INT64_MAX));
        value = static_cast<T>(detail::LoadInteger(source, std::numeric_limits<T>::min(), kMax));
    }
};

template <std::floating_point T>
struct Codec<T> {
    static void Load(T& value, const Source& source) {
        value = static_cast<T>(source.json().AsNumber());
        // Checked after the conversion, because 1e300 is finite as a double but infinite as a
        // float.
        if (!std::isfinite(value)) throw Error("the number is too large");
    }
};

template <>
struct Codec<std::string> {
    static void Load(std::string& value, const Source& source) { value = source.Text(); }
};

template <>
struct Codec<Json> {
    static void Load(Json& value, const Source& source) { value = source.json(); }
};

template <class E>
    requires std::is_enum_v<E>
struct Codec<E> {
    static void Load(E& value, const Source& source) {
        if constexpr (NamedEnum<E>) {
            // A number is taken only if it belongs to a named value. Any other goes on to the name
            // lookup, which matches no number and so throws with the list of choices. An enum
            // without names takes any int.
            if (!source.json().IsInteger() || !IsEnumValue<E>(Read<int>(source))) {
                value = static_cast<E>(detail::LoadEnumName(source, EnumNames(value)));
                return;
            }
        }
        value = static_cast<E>(Read<int>(source));
    }
};

template <glm::length_t N>
struct Codec<glm::vec<N, float>> {
    static void Load(glm::vec<N, float>& value, const Source& source) {
        // Read into a separate array, so a faulty list leaves `value` as it was.
        std::array<float, N> parts;
        detail::LoadFloats(source, parts);
        for (int i = 0; i < N; ++i) value[i] = parts[i];
    }
};

template <>
struct Codec<Quat> {
    static void Load(Quat& value, const Source& source);
};

template <>
struct Codec<Color> {
    static void Load(Color& value, const Source& source);
};

template <>
struct Codec<Rect> {
    static void Load(Rect& value, const Source& source);
};

template <class T>
struct Codec<std::optional<T>> {
    static void Load(std::optional<T>& value, const Source& source) {
        // A present value is read afresh, not over the old one.
        value = source.json().IsNull() ? std::nullopt : std::optional(Read<T>(source));
    }
    static void Copy(std::optional<T>& to, const std::optional<T>& from, const CopyMap& copies) {
        // Emptied before `from` is read, so the two must be different objects. The same holds for
        // the containers below.
        to.reset();
        if (from) CopyValue(to.emplace(), *from, copies);
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static void Load(std::vector<T>& items, const Source& source) {
        // The file's list replaces the old items instead of adding to them.
        items.clear();
        source.ForEachItem([&](const Source& item) { items.push_back(Read<T>(item)); });
    }
    static void Copy(std::vector<T>& to, const std::vector<T>& from, const CopyMap& copies) {
        to.clear();
        for (const T& original : from) {
            // Each item is copied through its own codec, which copying the whole vector at once
            // would bypass; handles inside the items depend on it.
            T item{};
            CopyValue(item, original, copies);
            to.push_back(std::move(item));
        }
    }
};

template <class T>
struct Codec<ListRef<T>> {
    // Makes a new list, so others who share the old one see no change.
    static void Load(ListRef<T>& list, const Source& source) { list = MakeList(Read<std::vector<T>>(source)); }
    static void Copy(ListRef<T>& to, const ListRef<T>& from, const CopyMap& copies) {
        // The copy gets a list of its own, and null stays null.
        to = from ? MakeList<T>() : nullptr;
        if (from) CopyValue(to->items, from->items, copies);
    }
};

template <class Key, class Value>
struct Codec<Map<Key, Value>> {
    static void Load(Map<Key, Value>& map, const Source& source) {
        map.Clear();
        source.ForEachMember([&](const std::string& key, const Source& value) {
            if constexpr (std::is_same_v<Key, std::string>) {
                Read(value, map[key]);
            } else {
                // JSON keys are text, so "7" is parsed to 7 before it is cast to the key type. A
                // key that is no whole number throws.
                Read(value, map[static_cast<Key>(detail::IntegerKey(key))]);
            }
        });
    }
    static void Copy(Map<Key, Value>& to, const Map<Key, Value>& from, const CopyMap& copies) {
        to.Clear();
        for (const auto& [key, value] : from.entries()) CopyValue(to[key], value, copies);
    }
};

template <class Key, class Value>
struct Codec<MapRef<Key, Value>> {
    // The new map is in place before the reading starts, so entries of the old one are neither
    // kept nor changed.
    static void Load(MapRef<Key, Value>& map, const Source& source) { Read(source, *(map = MakeMap<Key, Value>())); }
    static void Copy(MapRef<Key, Value>& to, const MapRef<Key, Value>& from, const CopyMap& copies) {
        to = from ? MakeMap<Key, Value>() : nullptr;
        if (from) CopyValue(*to, *from, copies);
    }
};

/// An asset is named or written in place, and is shared by copies. Any other record is written in
/// place, with "kind" for a derived class, and is copied.
template <class T>
struct Codec<Ref<T>> {
    static void Load(Ref<T>& record, const Source& source) {
        // Passes the present record along, so that a default can be filled in and keep the fields
        // that the file does not mention.
        record = detail::LoadRecord(source, KindOf<T>(), record).template As<T>();
    }
    static void Copy(Ref<T>& to, const Ref<T>& from, const CopyMap& copies) {
        // Null takes the same path as an asset, since `CopyRecord` needs an object to look at.
        const bool shared = !from || std::is_base_of_v<Asset, T>;
        to = shared ? from : detail::CopyRecord(*from, KindOf<T>(), copies).template As<T>();
    }
};

/// A scene object or one of its components, by the object's name. In a copy, a handle into the
/// copied tree points to the copy.
template <class T>
struct Codec<Handle<T>> {
    static void Load(Handle<T>& handle, const Source& source) {
        // Cleared first, so the handle is empty after a null in the file and also after a failed
        // lookup.
        handle = nullptr;
        if (source.json().IsNull() || Link(handle, source.resolver().FindObject(source.Text()))) return;
        throw Error("\"{}\" has no {}", source.Text(), KindOf<T>().name);
    }
    static void Copy(Handle<T>& to, const Handle<T>& from, const CopyMap& copies) {
        // `copies` leads from each original to its copy. It must be complete before handles are
        // copied, or a handle to an object still to come would keep pointing into the template. A
        // handle to something outside the copied tree is not found here and stays as it is.
        const auto copy = copies.find(from.Get());
        to = copy == copies.end() ? from : Handle<T>(static_cast<T*>(copy->second));
    }
    // Changes the handle only when the object or one of its components fits; the result tells the
    // caller whether to throw.
    static bool Link(Handle<T>& handle, Tracked& sceneObject) {
        Tracked* target = detail::ObjectOrComponent(sceneObject, KindOf<T>());
        if (target) handle = static_cast<T*>(target);
        return target != nullptr;
    }
};
