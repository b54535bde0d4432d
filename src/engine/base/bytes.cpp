/*
 * Checks sizes and ranges as signed numbers, so that negative ones are refused.
 */
#include "engine/base/bytes.h"

#include "engine/base/error.h"

void CheckRange(int64_t offset, int64_t length, size_t size) {
    const auto total = static_cast<int64_t>(size);
    // Comparing with what is left avoids the sum `offset + length`, which could overflow: of 10
    // bytes, offset 8 leaves 2, so a length of 3 throws.
    if (offset < 0 || length < 0 || offset > total || length > total - offset) {
        throw Error("{} bytes from offset {} are out of range for {} bytes", length, offset, size);
    }
}

Bytes::Bytes(int64_t size) {
    if (size < 0 || size > kMaxSize) throw Error("a byte array holds 0 to {} bytes, not {}", kMaxSize, size);
    data_.resize(size);
}
