#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/base/ref.h"

/// Bytes that are only read. Scripts may pass a byte array or a string for one.
using ByteView = std::span<const uint8_t>;

inline ByteView AsBytes(std::string_view text) { return {reinterpret_cast<const uint8_t*>(text.data()), text.size()}; }
inline std::string_view AsText(ByteView bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

/// Throws unless `length` items from `offset` lie within `size` items.
void CheckRange(int64_t offset, int64_t length, size_t size);

/// A byte array of fixed length that is shared with the scripts.
class Bytes final : public Counted {
public:
    static constexpr int64_t kMaxSize = int64_t{1} << 28;

    /// All zero. Throws for a size that is negative or above `kMaxSize`.
    explicit Bytes(int64_t size);
    explicit Bytes(ByteView content) : data_(content.begin(), content.end()) {}

    int size() const { return static_cast<int>(data_.size()); }
    std::span<uint8_t> All() { return data_; }

    /// Throws when the range does not lie within the array.
    std::span<uint8_t> Range(int64_t offset, int64_t length) {
        CheckRange(offset, length, data_.size());
        return All().subspan(offset, length);
    }

private:
    std::vector<uint8_t> data_;
};
