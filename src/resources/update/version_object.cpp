#include "resources/update/version_object.h"

#include "engine/base/codecs.h"
#include "engine/io/http.h"

VersionObject VersionObject::Parse(std::string_view json) {
    using V = VersionObject;
    constexpr std::string_view kName = "the version file";
    constexpr std::pair<std::string_view, std::string V::*> kTexts[] = {
        {"shopUrl", &V::shopUrl}, {"shopUrlMes", &V::shopUrlMes}, {"apkUrl", &V::apkUrl},
        {"apkMd5", &V::apkMd5},   {"assetUrl", &V::assetUrl},     {"assetMd5", &V::assetMd5},
    };
    // Only the scripts read these, so one of another type, such as a port given as a number, must not stop the start.
    constexpr std::pair<std::string_view, std::string V::*> kUnread[] = {
        {"notice", &V::notice}, {"ip", &V::ip}, {"port", &V::port}};
    const Json document = Json::Parse(json, kName);
    Resolver noNames;
    VersionObject record;
    Source(document, kName, noNames).ForEachMember([&](const std::string& key, const Source& value) {
        if (value.json().IsNull()) return;
        if (key == "version") record.version = value.Text();
        if (key == "apkSize") Read(value, record.apkSize);
        for (const auto& [name, field] : kTexts) {
            if (key == name) record.*field = value.Text();
        }
        for (const auto& [name, field] : kUnread) {
            if (key == name) record.*field = value.json().IsText() ? value.Text() : value.json().Dump();
        }
    });
    return record;
}

std::string VersionObject::getSubVersion() const {
    return assetUrl.empty() ? "1" : assetUrl.substr(assetUrl.rfind('.') + 1);
}

std::string VersionObject::BundleUrl(std::string_view name) const {
    return assetUrl + "/" + PercentEncode(name, "/!$&'()*+,;=@");
}
