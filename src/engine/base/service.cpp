#include "engine/base/service.h"

#include <vector>

namespace {

std::vector<void (*)()>& Destructors() {
    static std::vector<void (*)()> destructors;
    return destructors;
}

}  // namespace

void detail::RememberService(void (*destroy)()) { Destructors().push_back(destroy); }

void DestroyServices() {
    // A destructor may use a service that is already gone; that one is made again and goes next.
    while (!Destructors().empty()) {
        const auto destroy = Destructors().back();
        Destructors().pop_back();
        destroy();
    }
}
