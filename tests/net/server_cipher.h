#pragma once

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>

#include <string>

#include "engine/base/bytes.h"

/// The server's side of the framing, on OpenSSL's cipher and on none of the game's code.
class ServerCipher {
public:
    explicit ServerCipher(std::string_view key) {
        BF_set_key(&key_, static_cast<int>(key.size()), AsBytes(key).data());
    }

    /// Pads with zero bytes.
    std::string Frame(std::string plain) const {
        const size_t pad = (8 - plain.size() % 8) % 8;
        plain.append(pad, '\0');
        std::string body = plain;
        for (size_t i = 8; i < body.size(); ++i) body[i] ^= plain[i - 8];
        auto* bytes = reinterpret_cast<uint8_t*>(body.data());
        for (size_t i = 0; i < body.size(); i += 8) BF_ecb_encrypt(bytes + i, bytes + i, &key_, BF_ENCRYPT);
        const size_t count = body.size() + 1;
        return std::string{static_cast<char>(count), static_cast<char>(count >> 8), static_cast<char>(pad)} + body;
    }

private:
    BF_KEY key_;
};
