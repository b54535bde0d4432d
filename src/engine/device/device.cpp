/*
 * Answers questions about the host from the files, environment variables and calls that Linux
 * offers, asking anew at each call. What cannot be found out ends in a fallback: no usable link
 * gives `None`, no usable locale gives "en", no product name gives the processor's architecture.
 * The one thing written is a machine id of its own making, which goes through the preferences so
 * that later runs hash the same value.
 */
#include "engine/device/device.h"

#include <ifaddrs.h>
#include <linux/if.h>
#include <sys/utsname.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>

#include "engine/base/error.h"
#include "engine/base/text.h"
#include "engine/io/crypto.h"
#include "engine/io/preferences.h"
#include "engine/scene/application.h"

namespace {

/// Empty when the file cannot be read.
std::string FirstLine(const char* path) {
    // A stream that failed to open reads nothing, so `line` stays empty and needs no check.
    std::string line;
    std::getline(std::ifstream(path), line);
    return std::string(Trim(line));
}

utsname Kernel() {
    // Zeroed, so that the names are empty texts if `uname` fails.
    utsname names{};
    uname(&names);
    return names;
}

/// The system's own, or one that is made once and stored where the system has none.
std::string MachineId() {
    constexpr std::string_view kKey = "machineId";
    if (std::string id = FirstLine("/etc/machine-id"); !id.empty()) return id;
    if (Preferences::GetText(kKey).empty()) {
        std::array<uint8_t, 16> random;
        FillWithStrongRandom(random);
        Preferences::SetText(kKey, ToHex(random));
        // Saved at once: an id lost before the next run would change `UniqueIdentifier`.
        Guarded(Preferences::Save);
    }
    return Preferences::GetText(kKey);
}

}  // namespace

Device::Reachability Device::NetworkReachability() {
    Reachability best = Reachability::None;
    ifaddrs* links = nullptr;
    if (getifaddrs(&links) != 0) return best;
    for (const ifaddrs* link = links; link; link = link->ifa_next) {
        // An interface may have no address at all, and is then skipped.
        const int family = link->ifa_addr ? link->ifa_addr->sa_family : AF_UNSPEC;
        if (family != AF_INET && family != AF_INET6) continue;
        // One comparison asks for both: running, and not the loopback.
        if ((link->ifa_flags & (IFF_RUNNING | IFF_LOOPBACK)) != IFF_RUNNING) continue;
        const std::string_view name = link->ifa_name;
        const bool isModem = name.starts_with("ww") || name.starts_with("rmnet");
        // Relies on the order of the enumerators: with "wwan0" and "eth0" both up the result is
        // `LocalArea`, whichever is listed first.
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
        // "de_DE.UTF-8" gives "de". "C.UTF-8" gives "C", which is not two letters long and so ends
        // as "en"; the variables after the first one set are not asked.
        const std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
        return code.size() == 2 ? ToLower(code) : "en";
    }
    return "en";
}

std::string Device::UniqueIdentifier() {
    return HashOf(HashKind::Sha256, AsBytes(Settings::Text("packageName") + "/" + MachineId())).substr(0, 32);
}

std::string Device::Model() {
    const std::string product = FirstLine("/sys/class/dmi/id/product_name");
    return product.empty() ? Kernel().machine : product;
}

std::string Device::Name() { return Kernel().nodename; }

std::string Device::OperatingSystem() {
    const utsname kernel = Kernel();
    return fmt::format("{} {} {}", kernel.sysname, kernel.release, kernel.machine);
}
