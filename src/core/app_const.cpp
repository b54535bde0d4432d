/*
 * Turns the start-up record into the constants that the rest of the program reads from one shared
 * AppConst. Parse builds a BaseConfig from JSON, and Init copies it into the service and logs the
 * result. The version and the login addresses are not copied but looked up in Settings at each
 * call.
 */
#include "core/app_const.h"

#include "engine/base/codecs.h"
#include "engine/base/log.h"
#include "engine/scene/application.h"

BaseConfig BaseConfig::Parse(std::string_view json) {
    constexpr std::string_view kName = "the start-up record";
    const Json record = Json::Parse(json, kName);
    Resolver noNames;
    const Source source(record, kName, noNames);
    const auto read = [&](std::string_view key, auto& field) {
        // A null counts as a missing key: {"versionType": null} leaves the 0.
        const std::optional<Source> value = source.Find(key);
        if (value && !value->json().IsNull()) Read(*value, field);
    };

    BaseConfig config;
    read("GameName", config.GameName);
    read("ChannelID", config.ChannelID);
    read("versionType", config.versionType);
    read("abDown", config.abDown);
    read("remoteFun", config.remoteFun);
    read("buildType", config.buildType);
    return config;
}

void AppConst::Init(const BaseConfig& config) {
    AppConst& self = Service<AppConst>();
    // The copies replace the defaults of AppConst, even where the record left a field empty.
    self.GameName = config.GameName;
    self.ChannelID = config.ChannelID;
    self.versionType = config.versionType;
    self.LocalFuncWeb = config.remoteFun;
    self.buildType = config.buildType;

    Log::Info("============> AppConst Init GameName:{}", self.GameName);
    Log::Info("============> AppConst Init ChannelID:{}", self.ChannelID);
    Log::Info("============> AppConst Init versionType:{}", self.versionType);
    Log::Info("============> AppConst Init LocalFuncWeb:{}", self.LocalFuncWeb);
    Log::Info("============> AppConst Init buildType:{}", self.buildType);
    // Taken from the record, because AppConst has no field for it.
    Log::Info("============> AppConst Init abDown:{}", config.abDown ? "True" : "False");
    Log::Info("============> AppConst.version:{}", version());
}

// The default versionType of 0 gives false, 1 gives true.
bool AppConst::isProduce() { return Service<AppConst>().versionType > 0; }

std::string AppConst::version() { return Settings::Text("version"); }

std::vector<std::string> AppConst::VersionFuncWeb() {
    return {Settings::Text("loginFunctionUrl"), Settings::Text("loginFunctionBackupUrl")};
}
