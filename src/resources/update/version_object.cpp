#include "resources/update/version_object.h"

#include "engine/base/codecs.h"
#include "engine/base/text.h"
#include "engine/io/http.h"
#include "resources/web/down_item.h"

bool IsWebAddress(std::string_view url) {
    const std::string scheme = ToLower(url.substr(0, url.find(':') + 1));
    return scheme == "http:" || scheme == "https:";
}

VersionObject VersionObject::Parse(std::string_view json) {
    using V = VersionObject;
    constexpr std::string_view kName = "the version file";
    constexpr std::pair<std::string_view, std::string V::*> kTexts[] = {
        {"shopUrl", &V::shopUrl}, {"shopUrlMes", &V::shopUrlMes}, {"apkUrl", &V::apkUrl},
        {"apkMd5", &V::apkMd5},   {"assetUrl", &V::assetUrl},     {"assetMd5", &V::assetMd5},
    };
    // Only the scripts read these, so they take any type, such as a port given as a number.
    constexpr std::pair<std::string_view, std::string V::*> kUnread[] = {
        {"notice", &V::notice}, {"ip", &V::ip}, {"port", &V::port}};
    const Json document = Json::Parse(json, kName);
    if (!document.IsObject()) throw Error("{} is no JSON object", kName);
    Resolver noNames;
    VersionObject record;
    const auto take = [&](const std::string& key, const Source& value) {
        if (key == "version") record.version = value.Text();
        if (key == "apkSize") Read(value, record.apkSize);
        for (const auto& [name, field] : kTexts) {
            if (key == name) record.*field = value.Text();
        }
        for (const auto& [name, field] : kUnread) {
            if (key == name) record.*field = value.json().IsText() ? value.Text() : value.json().Dump();
        }
    };
    Source(document, kName, noNames).ForEachMember([&](const std::string& key, const Source& value) {
        if (value.json().IsNull()) return;
        try {
            take(key, value);
        } catch (const Error& error) {
            record.wrongTypes.emplace(key, error.what());
        }
    });
    return record;
}

void VersionObject::RequireWhatTheUpdateReads(std::string_view installedVersion, bool fromWeb) const {
    // In the order of the update's own questions. The bundles' address serves the package downloads as well.
    Require("version");
    RequireAddress("assetUrl", assetUrl, fromWeb);
    if (version == "") return;
    if (version != installedVersion) {
        Require("shopUrl");
        if (!shopUrl.empty()) return Require("shopUrlMes");
        RequireAddress("apkUrl", apkUrl, fromWeb);
        if (!apkUrl.empty()) {
            Require("apkMd5");
            return Require("apkSize");
        }
    }
    if (!assetUrl.empty()) Require("assetMd5");
}

void VersionObject::Require(std::string_view key) const {
    if (const auto wrong = wrongTypes.find(key); wrong != wrongTypes.end()) throw Error(wrong->second);
}

void VersionObject::RequireAddress(std::string_view key, const std::string& url, bool fromWeb) const {
    Require(key);
    if (fromWeb && !url.empty() && !IsWebAddress(url)) {
        throw Error("\"{}\" of a version file from the web must be an HTTP or HTTPS address", key);
    }
}

std::string VersionObject::getSubVersion() const {
    return assetUrl.empty() ? "1" : assetUrl.substr(assetUrl.rfind('.') + 1);
}

std::string VersionObject::BundleUrl(std::string_view name) const { return assetUrl + "/" + Web::NameInUrl(name); }
