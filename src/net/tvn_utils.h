#pragma once

#include "engine/base/bytes.h"

namespace Torvane {
class NetworkInterfaceBase;
}

/// Hands the scripts the two things that the transport learns. A script's error is logged here and
/// never reaches the transport. Both script functions are looked up once and kept.
namespace TvnUtils {

/// Calls "TorvaneLua.MessageReader"."process" with the transport's own buffer.
void MessageReaderProcess(const Ref<Bytes>& datas, int offset, int length);
/// Tells "TvnManager"."EventDispatch" of a lost connection, unless the application is quitting.
void EventFire(const Ref<Torvane::NetworkInterfaceBase>& arg);

}  // namespace TvnUtils
