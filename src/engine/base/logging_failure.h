#pragma once

#include "engine/base/log.h"

/// `Guarded` for a failure that is to be expected: it is a plain error line of `prefix` and its message.
template <class Work>
bool LoggingFailure(std::string_view prefix, Work work) {
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        if (!IsQuitting(error)) Log::Error("{}{}", prefix, error.what());
        return false;
    }
}
