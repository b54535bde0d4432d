#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/test_world.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// The fixture of every test that needs a world. An error that is logged, even at shutdown, fails the
/// test unless the test takes it with `TakeErrors`. Set VORTMARK_TEST_LOG to see the log.
class GameTest : public testing::Test, public TestWorld {
protected:
    void TearDown() override {
        Shutdown();
        EXPECT_THAT(TakeErrors(), IsEmpty());
    }

    /// Takes the words that the test's script has put into its global list `heard`.
    std::string Heard() { return Script<std::string>("local all = table.concat(heard, ' '); heard = {}; return all"); }
};

/// The message of the error that `work` throws, or the empty text.
template <class Work>
std::string ErrorOf(Work&& work) {
    try {
        work();
        return "";
    } catch (const std::exception& error) {
        return error.what();
    }
}

MATCHER_P2(IsNear, expected, tolerance, "") { return Distance(arg, expected) <= tolerance; }
inline auto IsNear(Vec3 expected) { return IsNear(expected, 1e-4f); }

namespace glm {

template <length_t N>
void PrintTo(const vec<N, float>& v, std::ostream* out) {
    for (int i = 0; i < N; ++i) *out << (i ? ", " : "(") << v[i];
    *out << ")";
}

}  // namespace glm
