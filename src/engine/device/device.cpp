#include "engine/device/device.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <cstdlib>

#include "engine/base/text.h"

Device::Reachability Device::NetworkReachability() {
    Reachability best = Reachability::None;
    ifaddrs* links = nullptr;
    if (getifaddrs(&links) != 0) return best;
    for (const ifaddrs* link = links; link; link = link->ifa_next) {
        const int family = link->ifa_addr ? link->ifa_addr->sa_family : AF_UNSPEC;
        if (family != AF_INET && family != AF_INET6) continue;
        if ((link->ifa_flags & (IFF_RUNNING | IFF_LOOPBACK)) != IFF_RUNNING) continue;
        const std::string_view name = link->ifa_name;
        const bool isModem = name.starts_with("ww") || name.starts_with("rmnet");
        best = std::max(best, isModem ? Reachability::CarrierData : Reachability::LocalArea);
    }
    freeifaddrs(links);
    return best;
}

std::string Device::SystemLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        const std::string_view locale = value;
        const std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
        return code.size() == 2 ? ToLower(code) : "en";
    }
    return "en";
}
