/*
 * Wraps plain C++ types so that they carry named limits and checked indexing while still
 * converting implicitly both ways. The names at the end are aliases, not distinct types: two with
 * the same underlying type, such as `ENTITY_ID` and `SKILLID`, are one type to the compiler and
 * cannot be told apart by overloads.
 */
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/list.h"
#include "engine/base/math.h"

namespace Torvane {

// Stays empty but defined, because `Alias` derives from it for strings, byte lists and vectors
// too.
template <class T>
struct AliasLimits {};

template <class T>
    requires std::is_arithmetic_v<T>
struct AliasLimits<T> {
    // `lowest()` and not `min()`, which for a float is the smallest positive normal value, about
    // 1.2e-38, and not about -3.4e38.
    static constexpr T MinValue = std::numeric_limits<T>::lowest();
    static constexpr T MaxValue = std::numeric_limits<T>::max();
};

/// One of the game server's data types: a value that converts to and from its underlying type.
template <class T>
struct Alias : AliasLimits<T> {
    Alias() = default;
    Alias(T value) : value(std::move(value)) {}
    // A reference, so reading a string or a byte list through its alias copies nothing.
    operator const T&() const { return value; }

    template <std::integral Index>
    auto& operator[](Index index) {
        return value[CheckedIndex(index, value.size())];
    }

    // Only the vectors have these.
    float& x() { return value.x; }
    // Members of a template are compiled on use, so these do no harm in an alias of a number until
    // somebody calls them.
    float& y() { return value.y; }
    float& z() { return value.z; }

    // The braces make a default number 0 and a default string or list empty.
    T value{};
};

using BLOB = Alias<std::vector<uint8_t>>;
using BOOL = Alias<uint8_t>;
using CONTROLLER_ID = Alias<int32_t>;
using DAMAGE_TYPE = Alias<int32_t>;
using DBID = Alias<uint64_t>;
using DIRECTION3D = Alias<Vec3>;
using DOUBLE = Alias<double>;
using ENMITY = Alias<int32_t>;
using ENTITYCALL = Alias<std::vector<uint8_t>>;
using ENTITYID_LIST = Alias<std::vector<int32_t>>;
using ENTITY_FORBIDS = Alias<int32_t>;
using ENTITY_FORBID_COUNTER = Alias<std::vector<int8_t>>;
using ENTITY_ID = Alias<int32_t>;
using ENTITY_NO = Alias<uint32_t>;
using ENTITY_STATE = Alias<int8_t>;
using ENTITY_SUBSTATE = Alias<uint8_t>;
using ENTITY_UTYPE = Alias<uint32_t>;
using EXPERIENCE = Alias<int32_t>;
using FLOAT = Alias<float>;
using HP = Alias<int32_t>;
using INT16 = Alias<int16_t>;
using INT32 = Alias<int32_t>;
using INT64 = Alias<int64_t>;
using INT8 = Alias<int8_t>;
using ITEM_ID = Alias<int32_t>;
using MP = Alias<int32_t>;
using OBJECT_ID = Alias<int32_t>;
using POSITION3D = Alias<Vec3>;
using PYTHON = Alias<std::vector<uint8_t>>;
using PY_DICT = Alias<std::vector<uint8_t>>;
using PY_LIST = Alias<std::vector<uint8_t>>;
using PY_TUPLE = Alias<std::vector<uint8_t>>;
using QUESTID = Alias<int32_t>;
using SKILLID = Alias<int32_t>;
using SPACE_ID = Alias<uint32_t>;
using STRING = Alias<std::string>;
using UID = Alias<uint64_t>;
using UID1 = Alias<std::vector<uint8_t>>;
using UINT16 = Alias<uint16_t>;
using UINT32 = Alias<uint32_t>;
using UINT64 = Alias<uint64_t>;
using UINT8 = Alias<uint8_t>;
using UNICODE = Alias<std::string>;
using VECTOR2 = Alias<Vec2>;
using VECTOR3 = Alias<Vec3>;
using VECTOR4 = Alias<Vec4>;

}  // namespace Torvane
