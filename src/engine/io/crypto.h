#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/base/bytes.h"

struct evp_md_ctx_st;

enum class HashKind { Md5, Sha256 };

/// A hash that is fed piece by piece.
class Hasher {
public:
    explicit Hasher(HashKind kind);

    void Add(ByteView bytes);
    /// Lower-case hexadecimal. The hasher is spent afterwards.
    std::string Finish();

private:
    std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> context_;
};

/// Lower-case hexadecimal.
std::string HashOf(HashKind kind, ByteView bytes);

/// AES-256 in CBC mode with PKCS#7 padding. Both throw for a key that is not 32 bytes or a vector
/// that is not 16; decrypting also throws when the key does not fit the text.
std::string AesEncrypt(ByteView plain, ByteView key, ByteView vector);
std::string AesDecrypt(ByteView cipher, ByteView key, ByteView vector);

std::string ToBase64(ByteView bytes);
/// White space is passed over; anything else that is not padded base64 gives none.
std::optional<std::string> FromBase64(std::string_view text);

std::string ToHex(ByteView bytes);
std::optional<std::string> FromHex(std::string_view text);

/// Fills `bytes` from the system's cryptographically strong source.
void FillWithStrongRandom(std::span<uint8_t> bytes);
