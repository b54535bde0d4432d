#pragma once

#include <array>
#include <string_view>
#include <type_traits>

/// An enumeration is named once, for files and scripts alike, by a function beside it:
///
///     constexpr auto EnumNames(LoopType) { return NumberedNames("Restart", "Yoyo", "Incremental"); }
///     constexpr auto EnumNames(Side) { return std::to_array<EnumName>({{"Left", -1}, {"Right", 1}}); }
///
/// Files and scripts can then give only those values, unless `IsFlagSet` is declared for it as well.
struct EnumName {
    std::string_view name;
    int value;
};

/// Names for the values 0, 1, 2 and so on.
template <class... Names>
constexpr auto NumberedNames(Names... names) {
    int value = 0;
    return std::array{EnumName{names, value++}...};
}

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) { EnumNames(value); };

template <class E>
constexpr bool IsEnumValue(int value) {
    if constexpr (NamedEnum<E> && !requires { IsFlagSet(E{}); }) {
        for (const EnumName& entry : EnumNames(E{})) {
            if (entry.value == value) return true;
        }
        return false;
    }
    return true;
}

/// Empty for a value without a name.
template <NamedEnum E>
constexpr std::string_view NameOf(E value) {
    for (const EnumName& entry : EnumNames(value)) {
        if (entry.value == static_cast<int>(value)) return entry.name;
    }
    return {};
}
