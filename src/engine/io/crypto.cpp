/*
 * Hashes, AES, text encodings and random bytes on top of OpenSSL. `Aes` does the work for both
 * directions, and `HashOf` is a `Hasher` used once. Binary results travel in a `std::string`,
 * which `Writable` opens to the library as bytes. The two decoders answer malformed text with
 * none, while failures of a cipher or of the random source throw.
 */
#include "engine/io/crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>

#include "engine/base/error.h"

namespace {

uint8_t* Writable(std::string& text) { return reinterpret_cast<uint8_t*>(text.data()); }

std::string Aes(ByteView input, ByteView key, ByteView vector, bool encrypt) {
    // OpenSSL takes bare pointers and reads as many bytes as the cipher needs, so the lengths must
    // be checked here.
    if (key.size() != 32 || vector.size() != 16) throw Error("AES-256 needs a key of 32 bytes and a vector of 16");

    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    // Padding adds 1 to 16 bytes, so the result can outgrow the input: 16 plain bytes become 32.
    // The spare block covers that.
    std::string output(input.size() + EVP_MAX_BLOCK_LENGTH, '\0');
    int body = 0;
    int tail = 0;
    if (!EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), vector.data(), encrypt) ||
        !EVP_CipherUpdate(context.get(), Writable(output), &body, input.data(), static_cast<int>(input.size())) ||
        !EVP_CipherFinal_ex(context.get(), Writable(output) + body, &tail)) {
        throw Error(encrypt ? "cannot encrypt" : "cannot decrypt: the key is wrong or the data is damaged");
    }
    // `body` and `tail` count what the two steps wrote; the rest of the buffer is spare.
    output.resize(body + tail);
    return output;
}

}  // namespace

Hasher::Hasher(HashKind kind) : context_(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
    if (!EVP_DigestInit_ex(context_.get(), kind == HashKind::Md5 ? EVP_md5() : EVP_sha256(), nullptr)) {
        throw Error("the hash function is not available");
    }
}

void Hasher::Add(ByteView bytes) { EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size()); }

std::string Hasher::Finish() {
    uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    // This finalises the context, so neither `Add` nor a second `Finish` may follow.
    EVP_DigestFinal_ex(context_.get(), digest, &size);
    return ToHex({digest, size});
}

std::string HashOf(HashKind kind, ByteView bytes) {
    Hasher hasher(kind);
    hasher.Add(bytes);
    return hasher.Finish();
}

std::string AesEncrypt(ByteView plain, ByteView key, ByteView vector) { return Aes(plain, key, vector, true); }

std::string AesDecrypt(ByteView cipher, ByteView key, ByteView vector) { return Aes(cipher, key, vector, false); }

std::string ToBase64(ByteView bytes) {
    // Four characters for each three bytes begun, and one for the zero that the library writes at
    // the end. For 4 bytes that is 9, which the next step cuts to 8.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    text.resize(EVP_EncodeBlock(Writable(text), bytes.data(), static_cast<int>(bytes.size())));
    return text;
}

std::optional<std::string> FromBase64(std::string_view text) {
    std::string digits(text);
    std::erase_if(digits, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    // The library's own decoder lets padding stand anywhere.
    constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Everything from the first character that is no digit, or nothing when all are digits. The
    // test below accepts just "", "=" and "==", so a stray character or a digit after padding
    // fails it.
    const std::string padding = digits.substr(std::min(digits.find_first_not_of(kDigits), digits.size()));
    if (digits.size() % 4 != 0 || !std::string_view("==").starts_with(padding)) return std::nullopt;

    std::string bytes(digits.size() / 4 * 3, '\0');
    if (EVP_DecodeBlock(Writable(bytes), Writable(digits), static_cast<int>(digits.size())) < 0) return std::nullopt;
    // The library decodes padding as zero bytes. "QQ==" gives 3 bytes, of which 2 are dropped.
    bytes.resize(bytes.size() - padding.size());
    return bytes;
}

std::string ToHex(ByteView bytes) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const uint8_t byte : bytes) text.append({kDigits[byte >> 4], kDigits[byte & 15]});
    return text;
}

std::optional<std::string> FromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::string bytes(text.size() / 2, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char* pair = text.data() + 2 * i;
        // Both characters must be consumed: "1g" stops after the first and gives none. A sign is
        // not accepted, because the target is unsigned.
        if (std::from_chars(pair, pair + 2, Writable(bytes)[i], 16).ptr != pair + 2) return std::nullopt;
    }
    return bytes;
}

void FillWithStrongRandom(std::span<uint8_t> bytes) {
    // Only 1 means success; the library reports failure as 0 or a negative number.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) throw Error("the system gave no random bytes");
}
