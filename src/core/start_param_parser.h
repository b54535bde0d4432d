#pragma once

#include <span>
#include <string>

/// Build options from a command line: `Service<StartParamParser>()`. Start-up does not use it.
struct StartParamParser {
    /// An argument that contains an option's text gives that option the next argument as its value.
    /// Throws for a value that is missing or is not of the option's type.
    static void Init(std::span<const std::string> arguments);

    std::string mainVersion;
    std::string subVersion;
    int bundleVersionCode = 0;
    std::string packageName;
    bool useObb = false;
    bool writeWhite = false;
    std::string buildType;
    std::string location = "SEA";
};
