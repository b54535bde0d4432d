#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The start-up record.
struct BaseConfig {
    /// A missing key leaves its field empty, and an unknown one is passed over. Throws for a text that
    /// is no JSON object or holds a value of the wrong type.
    static BaseConfig Parse(std::string_view json);

    std::string GameName;
    std::string ChannelID;
    int versionType = 0;
    bool abDown = false;  ///< Bundles are downloaded and used.
    std::string remoteFun;
    std::string buildType;
};

/// The build and channel constants: `Service<AppConst>()`.
struct AppConst {
    /// The reference resolution of the layout.
    static constexpr int width = 750;
    static constexpr int height = 1334;

    static void Init(const BaseConfig& config);

    static bool isProduce();
    /// The installed application's version.
    static std::string version();
    /// The two addresses of the login function.
    static std::vector<std::string> VersionFuncWeb();

    bool isWhite = false;  ///< The tester override is in force.
    bool first = true;
    int versionType = 0;
    bool IsCheck = false;  ///< Review mode.
    std::string LocalFuncWeb;
    std::string buildType = "dev";
    std::string subVersion = "1";
    std::string GameName;
    std::string ChannelID = "normal";
};
