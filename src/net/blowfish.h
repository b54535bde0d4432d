#pragma once

#include <array>
#include <vector>

#include "engine/base/bytes.h"

namespace Torvane {

/// The Blowfish cipher, chained as the game server chains it: each block but the first is XORed with
/// the plaintext of the block before it. It hides the traffic but does not vouch for it.
class Blowfish {
public:
    static constexpr int N = 16;
    static constexpr int KEYBYTES = 8;
    static constexpr int MIN_KEY_SIZE = 4;
    static constexpr int MAX_KEY_SIZE = 56;
    static constexpr int DEFAULT_KEY_SIZE = 16;

    /// A key of an unusable length is logged, and the cipher is then not good.
    explicit Blowfish(ByteView key);
    /// With a strong random key.
    explicit Blowfish(int keySize = DEFAULT_KEY_SIZE);

    bool isGood() const { return _isGood; }
    ByteView key() const { return _key; }

    // In place. Both throw unless the bytes are whole blocks.
    void encipher(std::span<uint8_t> data) const;
    void decipher(std::span<uint8_t> data) const;

private:
    using PArray = std::array<uint32_t, N + 2>;
    using SBoxes = std::array<std::array<uint32_t, 256>, 4>;

    enum class Direction { Encipher, Decipher };

    static const PArray _P;
    static const SBoxes _S;

    void init();
    /// A block has its left word in the high half.
    template <Direction kDirection, size_t kCount>
    void RunRounds(std::array<uint64_t, kCount>& blocks) const;
    /// Takes `kCount` blocks at a time off `data`, for as long as there are so many.
    template <Direction kDirection, size_t kCount>
    void RunGroups(std::span<uint8_t>& data, uint64_t& lastPlain) const;
    template <Direction kDirection>
    void Run(std::span<uint8_t> data) const;

    std::vector<uint8_t> _key;
    bool _isGood = true;
    PArray P{};
    SBoxes S{};
};

}  // namespace Torvane
