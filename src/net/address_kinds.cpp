#include <regex>

#include "engine/base/text.h"
#include "net/network_interface.h"

namespace Torvane {

namespace {

/// The matcher recurses for each character. No address, and no name that can be looked up, is this long.
constexpr size_t kLongestAddress = 512;

constexpr const char* kIPv4 = R"(^((([1-9]?\d|1\d\d|2[0-4]\d|25[0-5])\.){3}([1-9]?\d|1\d\d|2[0-4]\d|25[0-5]))$)";
constexpr const char* kDomain = R"(^[a-zA-Z0-9][-a-zA-Z0-9]{0,62}(\.[a-zA-Z0-9][-a-zA-Z0-9]{0,62})+$)";

// "H" stands for a group of hexadecimal digits, and "D" for a dotted IPv4 tail.
constexpr const char* kGroup = "[0-9A-Fa-f]{1,4}";
constexpr const char* kDottedTail =
    R"re(((25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)(\.(25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)){3}))re";
constexpr const char* kIPv6 = R"re(^\s*(((H:){7}(H|:)))re"
                              R"re(|((H:){6}(:H|D|:)))re"
                              R"re(|((H:){5}(((:H){1,2})|:D|:)))re"
                              R"re(|((H:){4}(((:H){1,3})|((:H)?:D)|:)))re"
                              R"re(|((H:){3}(((:H){1,4})|((:H){0,2}:D)|:)))re"
                              R"re(|((H:){2}(((:H){1,5})|((:H){0,3}:D)|:)))re"
                              R"re(|((H:){1}(((:H){1,6})|((:H){0,4}:D)|:)))re"
                              R"re(|(:(((:H){1,7})|((:H){0,5}:D)|:))))re"
                              R"re((%.+)?\s*$)re";

}  // namespace

bool NetworkInterfaceBase::isMatchReg(const std::string& expression, const std::string& str) {
    return !str.empty() && str.size() <= kLongestAddress && std::regex_search(str, std::regex(expression));
}

bool NetworkInterfaceBase::isIPV4(const std::string& str) { return isMatchReg(kIPv4, str); }

bool NetworkInterfaceBase::isIPV6(const std::string& str) {
    return isMatchReg(ReplaceAll(ReplaceAll(kIPv6, "D", kDottedTail), "H", kGroup), str);
}

bool NetworkInterfaceBase::isDomain(const std::string& str) { return isMatchReg(kDomain, str); }

}  // namespace Torvane
