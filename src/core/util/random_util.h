#pragma once

#include <string>

#include "engine/base/list.h"
#include "engine/base/random.h"

namespace Util {

/// `max` is not included.
inline int GetRandom(int min, int max) { return Random::Range(min, max); }
/// Both ends are included.
inline float GetRandomFloat(float min, float max) { return Random::Range(min, max); }
/// The low 32 bits of the present file time.
int GetRandomSeed();

/// A Chinese surname and a given name of one or two characters.
std::string GetRandomName(bool boy);

template <class T>
void ShuffleChilden(List<T>& data) {
    for (int k = data.Count(); k >= 1; --k) std::swap(data.At(GetRandom(0, k)), data.At(k - 1));
}

}  // namespace Util
