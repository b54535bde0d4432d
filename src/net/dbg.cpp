/*
 * Drops lines below a shared threshold and stamps the rest with the local time.
 */
#include "net/dbg.h"

#include "engine/scene/clock.h"

namespace Torvane {

namespace {

struct DbgState {
    DEBUGLEVEL level = DEBUGLEVEL::DEBUG;
};

}  // namespace

DEBUGLEVEL& Dbg::debugLevel() { return Service<DbgState>().level; }

std::string Dbg::getHead() { return Time::UtcNow().ToLocal().Format("[yyyy-MM-dd HH:mm:ss fff] "); }

void Dbg::Write(DEBUGLEVEL level, LogType type, const std::string& text) {
    // `NOLOG` ranks above `ERROR`, so that threshold drops errors too.
    if (debugLevel() <= level) Log::Write(type, getHead() + text);
}

}  // namespace Torvane
