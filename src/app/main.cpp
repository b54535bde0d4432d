/*
 * Runs the game; without options to run with the status is 0, and an escaping exception makes it
 * 2.
 */
#include <fmt/core.h>

#include "app/run.h"

int main(int argc, char** argv) {
    try {
        const std::optional<Options> options = Options::Parse(argc, argv);
        return options ? Run(*options) : 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "vortmark: {}\n", error.what());
        return 2;
    }
}
