/*
 * Runs both directions of the cipher through one helper, which refuses empty input before it reads
 * the key and vector from the settings.
 */
#include "script/crypto_utils.h"

#include "engine/base/error.h"
#include "engine/io/crypto.h"
#include "engine/scene/application.h"

namespace {

std::string Secret(std::string_view setting, size_t size) {
    const std::optional<std::string> bytes = FromHex(Settings::Text(setting));
    // `size` counts bytes, so the 32-byte key takes 64 digits. Text that is not hexadecimal and
    // text of the wrong length end in the same error.
    if (bytes && bytes->size() == size) return *bytes;
    throw Error("the configuration script is encrypted, so the setting \"{}\" must hold {} hexadecimal digits", setting,
                2 * size);
}

template <class Transform>
std::string Apply(Transform transform, ByteView input, std::string_view parameter) {
    if (input.empty()) throw Error("the argument \"{}\" is empty", parameter);
    const std::string key = Secret("scriptKey", 32);
    const std::string vector = Secret("scriptVector", 16);
    return transform(input, AsBytes(key), AsBytes(vector));
}

}  // namespace

std::string CryptoUtils::AESDecrypt(ByteView cipherText) { return Apply(AesDecrypt, cipherText, "cipherText"); }

std::string CryptoUtils::AESEncrypt(ByteView plainText) { return Apply(AesEncrypt, plainText, "plainText"); }
