/*
 * Turns the "platform" setting into one of three variants and keeps the single platform object
 * built for it. `Manager::Instance` creates that object at first use and returns the same one
 * afterwards.
 */
#include "platform/platform_base.h"

#include "engine/scene/application.h"
#include "platform/variants/android_platform.h"
#include "platform/variants/huawei_platform.h"
#include "platform/variants/win_platform.h"

namespace Platform {

namespace {

Ref<PlatformBase> Make(Variant variant) {
    if (variant == Variant::Huawei) return MakeRef<HuaweiPlatform>();
    if (variant == Variant::Desktop) return MakeRef<WinPlatform>();
    return MakeRef<AndroidPlatform>();
}

struct ManagerState {
    // The setting is read once for the object, whereas `ChosenVariant` reads it anew at each call.
    Ref<PlatformBase> instance = Make(ChosenVariant());
};

}  // namespace

Variant ChosenVariant() {
    // Without the setting, the choice is android. Names are compared exactly, so "Android" throws.
    const std::string name = Settings::Text("platform", "android");
    if (name == "android") return Variant::Android;
    if (name == "huawei") return Variant::Huawei;
    if (name == "desktop") return Variant::Desktop;
    throw Error("the setting \"platform\" must be android, huawei or desktop, not \"{}\"", name);
}

Ref<PlatformBase> Manager::Instance() { return Service<ManagerState>().instance; }

}  // namespace Platform
