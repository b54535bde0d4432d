#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The version file: what the installed application and its bundles should be.
struct VersionObject {
    /// Unknown keys are passed over. Throws for a text that is no JSON object, or for a value of the wrong type
    /// under a key that the update reads.
    static VersionObject Parse(std::string_view json);

    /// What follows the last full stop of `assetUrl`; "1" when there is no `assetUrl`.
    std::string getSubVersion() const;
    std::string BundleUrl(std::string_view name) const;

    /// The empty text means that nothing is checked. None differs from every installed version.
    std::optional<std::string> version;
    std::string shopUrl;
    std::string shopUrlMes;
    std::string apkUrl;
    std::string apkMd5;
    int apkSize = 0;
    std::string assetUrl;
    /// Of the server's md5 list.
    std::string assetMd5;
    std::string notice;
    std::string ip;
    std::string port;
};
