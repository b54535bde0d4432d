#pragma once

#include <optional>

#include "engine/base/enum_names.h"
#include "engine/base/json.h"

/// The value that a text in a file names, where any other text names an asset.
template <NamedEnum E>
std::optional<E> ValueNamed(const Json& json) {
    for (const EnumName& entry : EnumNames(E{})) {
        if (json.IsText() && json.AsText() == entry.name) return static_cast<E>(entry.value);
    }
    return std::nullopt;
}
