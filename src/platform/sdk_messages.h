#pragma once

#include <string>
#include <string_view>

namespace Platform {

/// Sends a message to the scene's `SdkCallBack`, which hears it at the start of the next frame. Once
/// a bridge is in place, any thread may call this.
void PostSdkMessage(std::string method, std::string argument = {});
/// The message `OnSDKCallback`, with no data.
void PostSdkResult(std::string_view tag, int code);
/// Makes the queue, which must happen on the main thread.
void OpenSdkMessages();

}  // namespace Platform
