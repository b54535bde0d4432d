#pragma once

#include <optional>
#include <string>

#include "engine/scene/application.h"

/// What the command line and the packaged settings ask of a run.
struct Options {
    /// None when only help was asked for. Throws, saying what to mend, for unusable arguments or settings.
    static std::optional<Options> Parse(int argc, const char* const* argv);

    ApplicationConfig config;
    std::optional<double> fixedStep;
    std::optional<int> frames;
    std::string inputFile;
    std::string screenshotFile;
};
