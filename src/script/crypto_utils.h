#pragma once

#include <string>

#include "engine/base/bytes.h"

/// The cipher of the configuration script: AES-256-CBC under the settings "scriptKey" (64 hexadecimal
/// digits) and "scriptVector" (32). Both throw for an empty input, and when a setting is unusable.
namespace CryptoUtils {

std::string AESDecrypt(ByteView cipherText);
std::string AESEncrypt(ByteView plainText);

}  // namespace CryptoUtils
