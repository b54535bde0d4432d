/*
 * Derives the cipher's tables from a key and then works on buffers in place. Both constructors end
 * in `init`, which runs the cipher on its own half-finished tables to fill them. Later calls go
 * through `Run`, which hands the data to `RunGroups` and carries the chaining state `lastPlain`
 * from the groups of four blocks to the single ones left over.
 */
#include "net/blowfish.h"

#include <endian.h>

#include <algorithm>
#include <cstring>

#include "engine/io/crypto.h"
#include "net/dbg.h"

namespace Torvane {

namespace {

constexpr size_t kBlockSize = 8;

// Blocks are big-endian in memory; `memcpy` allows any alignment.
uint64_t LoadBlock(const uint8_t* bytes) {
    uint64_t block;
    std::memcpy(&block, bytes, kBlockSize);
    return be64toh(block);
}

void StoreBlock(uint8_t* bytes, uint64_t block) {
    block = htobe64(block);
    std::memcpy(bytes, &block, kBlockSize);
}

}  // namespace

Blowfish::Blowfish(ByteView key) : _key(key.begin(), key.end()) { init(); }

// A negative size becomes an empty key, which `init` rejects, and not a huge unsigned length.
Blowfish::Blowfish(int keySize) : _key(std::max(keySize, 0)) {
    FillWithStrongRandom(_key);
    init();
}

void Blowfish::init() {
    _isGood = _key.size() >= MIN_KEY_SIZE && _key.size() <= MAX_KEY_SIZE;
    if (!_isGood) return Dbg::ERROR_MSG(fmt::format("Blowfish::init: invalid length {}", _key.size()));

    P = _P;
    S = _S;
    // The key repeats over the 72 bytes of `P`, highest byte first. With 16 key bytes, i = 16
    // takes `_key[0]` again, into the top of `P[4]`.
    for (size_t i = 0; i < P.size() * 4; ++i) P[i / 4] ^= uint32_t{_key[i % _key.size()]} << (24 - i % 4 * 8);

    std::array<uint64_t, 1> block{};
    const auto refill = [&](std::span<uint32_t> words) {
        for (size_t i = 0; i < words.size(); i += 2) {
            // Enciphers the previous result with the tables as filled so far, so the order of
            // refilling is part of the algorithm.
            RunRounds<Direction::Encipher>(block);
            words[i] = static_cast<uint32_t>(block[0] >> 32);
            words[i + 1] = static_cast<uint32_t>(block[0]);
        }
    };
    refill(P);
    for (auto& box : S) refill(box);
}

template <Blowfish::Direction kDirection, size_t kCount>
void Blowfish::RunRounds(std::array<uint64_t, kCount>& blocks) const {
    // Deciphering is the same rounds with the 18 keys read backwards: key 0 is then `P[17]`.
    const auto roundKey = [&](int round) { return P[kDirection == Direction::Encipher ? round : N + 1 - round]; };
    const auto mix = [&](uint32_t x) {
        return ((S[0][x >> 24] + S[1][x >> 16 & 0xFF]) ^ S[2][x >> 8 & 0xFF]) + S[3][x & 0xFF];
    };

    uint32_t left[kCount];
    uint32_t right[kCount];
    for (size_t i = 0; i < kCount; ++i) {
        left[i] = static_cast<uint32_t>(blocks[i] >> 32) ^ roundKey(0);
        right[i] = static_cast<uint32_t>(blocks[i]);
    }
    // Two rounds a pass, with the halves trading roles, which saves swapping them.
    for (int round = 1; round <= N; round += 2) {
        for (size_t i = 0; i < kCount; ++i) right[i] ^= roundKey(round) ^ mix(left[i]);
        for (size_t i = 0; i < kCount; ++i) left[i] ^= roundKey(round + 1) ^ mix(right[i]);
    }
    for (size_t i = 0; i < kCount; ++i) blocks[i] = uint64_t{right[i] ^ roundKey(N + 1)} << 32 | left[i];
}

template <Blowfish::Direction kDirection, size_t kCount>
void Blowfish::RunGroups(std::span<uint8_t>& data, uint64_t& lastPlain) const {
    for (; data.size() >= kCount * kBlockSize; data = data.subspan(kCount * kBlockSize)) {
        std::array<uint64_t, kCount> blocks;
        for (size_t i = 0; i < kCount; ++i) {
            const uint64_t block = LoadBlock(&data[i * kBlockSize]);
            // Keeps this plaintext for the next block before the rounds overwrite it.
            blocks[i] = kDirection == Direction::Encipher ? block ^ std::exchange(lastPlain, block) : block;
        }
        RunRounds<kDirection>(blocks);
        for (size_t i = 0; i < kCount; ++i) {
            // Deciphered blocks are still XORed with the plaintext before them. Removing it yields
            // the plaintext that the next block needs, so this must go in order.
            StoreBlock(&data[i * kBlockSize], kDirection == Direction::Encipher ? blocks[i] : lastPlain ^= blocks[i]);
        }
    }
}

template <Blowfish::Direction kDirection>
void Blowfish::Run(std::span<uint8_t> data) const {
    // Checked before anything is written, so a throw leaves the data as it was.
    if (data.size() % kBlockSize != 0) throw Error("Invalid Length");
    // No block's rounds depend on another's, so several run side by side and hide each other's table look-ups.
    uint64_t lastPlain = 0;
    // Of seven blocks, this takes four and the next call the other three, one by one.
    RunGroups<kDirection, 4>(data, lastPlain);
    RunGroups<kDirection, 1>(data, lastPlain);
}

void Blowfish::encipher(std::span<uint8_t> data) const { Run<Direction::Encipher>(data); }

void Blowfish::decipher(std::span<uint8_t> data) const { Run<Direction::Decipher>(data); }

}  // namespace Torvane
