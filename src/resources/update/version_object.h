#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

/// An HTTP or HTTPS address.
bool IsWebAddress(std::string_view url);

/// The version file: what the installed application and its bundles should be.
struct VersionObject {
    /// Unknown keys are passed over, and so is a value of the wrong type until something asks for it (see
    /// `RequireWhatTheUpdateReads`). Throws for a text that is no JSON object.
    static VersionObject Parse(std::string_view json);

    /// Throws for a value of the wrong type under a key that the update will read, given the installed version;
    /// the others are the scripts' business, so they stop nothing. A version file `fromWeb` must not send the
    /// program to this device's own files, so there the addresses of the bundles and of the installer that the
    /// update uses must be HTTP or HTTPS addresses too.
    void RequireWhatTheUpdateReads(std::string_view installedVersion, bool fromWeb) const;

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
    /// Why the value of a key could not be taken, by key; such a field is left unset.
    std::map<std::string, std::string, std::less<>> wrongTypes;

private:
    void Require(std::string_view key) const;
    void RequireAddress(std::string_view key, const std::string& url, bool fromWeb) const;
};
