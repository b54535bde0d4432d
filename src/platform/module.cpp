/*
 * Registers `SdkCallBack` as a kind, apart from the Lua bindings.
 */
#include "platform/module.h"

#include "platform/sdk_call_back.h"

void RegisterPlatformKinds() { RegisterKinds<SdkCallBack>(); }
