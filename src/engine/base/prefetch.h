#pragma once

#include <cstddef>

/// Asks the processor to start loading an object that is about to be read, so that a walk over many
/// objects does not wait for each in turn. Only a hint: it never faults, so null or a freed address is harmless.
template <class T>
void Prefetch(const T* object, size_t bytes = sizeof(T)) {
    constexpr size_t kLine = 64;
    const char* first = reinterpret_cast<const char*>(object);
    for (size_t offset = 0; offset < bytes; offset += kLine) __builtin_prefetch(first + offset);
}
