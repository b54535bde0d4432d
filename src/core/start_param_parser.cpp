/*
 * Goes through the arguments and, where one contains an option's text, converts its successor into
 * the matching field of the shared `StartParamParser`. The type of the field picks the `Parse`
 * overload, and `Locate` derives `location` as soon as a package name has been read. An error
 * leaves the fields filled before it as they are.
 */
#include "core/start_param_parser.h"

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/base/text.h"

namespace {

void Parse(const std::string& text, std::string& value) { value = text; }

void Parse(const std::string& text, int& value) {
    // The number arrives in 64 bits, so 3000000000 is refused here, where the bare cast would
    // change its value.
    const std::optional<int64_t> number = ParseInteger(text);
    if (!number || !std::in_range<int>(*number)) throw Error("\"{}\" is no whole number", text);
    value = static_cast<int>(*number);
}

void Parse(const std::string& text, bool& value) {
    const std::string word = ToLower(text);
    if (word != "true" && word != "false") throw Error("\"{}\" is neither true nor false", text);
    value = word == "true";
}

void Locate(StartParamParser& options) {
    constexpr std::pair<std::string_view, std::string_view> kLocations[] = {
        {".ea", "EA"}, {".sa", "SA"}, {".huawei", "Huawei"}};
    // Set anew each time, so that a second package name without a listed ending does not keep the
    // first one's location.
    options.location = "SEA";
    for (const auto& [ending, location] : kLocations) {
        if (options.packageName.ends_with(ending)) options.location = location;
    }
    Log::Info("包名：{}", options.packageName);
    Log::Info("location = {}", options.location);
}

}  // namespace

void StartParamParser::Init(std::span<const std::string> arguments) {
    StartParamParser& self = Service<StartParamParser>();
    for (size_t i = 0; i < arguments.size(); ++i) {
        const auto take = [&](std::string_view option, auto& field) {
            if (!Contains(arguments[i], option)) return false;
            if (i + 1 == arguments.size()) throw Error("{} needs a value", option);
            Parse(arguments[i + 1], field);
            return true;
        };
        take("-mainVersion", self.mainVersion);
        take("-subVersion", self.subVersion);
        take("-bundleVersionCode", self.bundleVersionCode);
        if (take("-packageName", self.packageName)) Locate(self);
        take("-useObb", self.useObb);
        take("-writeWhite", self.writeWhite);
        take("-buildType", self.buildType);
    }
}
