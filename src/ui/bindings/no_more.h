#pragma once

#include "engine/lua/binding.h"

/// As a last parameter, it refuses any argument in its place.
struct NoMore {};

template <>
struct Lua::Converter<NoMore> {
    static std::string Name() { return "nothing"; }
    static bool Is(Stack stack, int index) { return stack.Top() < index; }
    static NoMore Read(Stack stack, int index) { return Is(stack, index) ? NoMore() : throw Error("one too many"); }
};
