#pragma once

#include <string>

#include "engine/base/enum_names.h"

/// A record belongs to a request when the request has every bit of the record's type.
enum class PackType {
    none = 1,
    need = 2,
    first = 4,
    chapter = 8,
    font = 16,
    other1 = 32,
    other2 = 64,
    other3 = 128,
    firstnone = 5,
    all = 15,
};
constexpr auto EnumNames(PackType) {
    return std::to_array<EnumName>({{"none", 1},
                                    {"need", 2},
                                    {"first", 4},
                                    {"chapter", 8},
                                    {"font", 16},
                                    {"other1", 32},
                                    {"other2", 64},
                                    {"other3", 128},
                                    {"firstnone", 5},
                                    {"all", 15}});
}
void IsFlagSet(PackType);

/// The member's name, or the number where there is none.
inline std::string TextOf(PackType type) {
    return NameOf(type).empty() ? std::to_string(static_cast<int>(type)) : std::string(NameOf(type));
}
