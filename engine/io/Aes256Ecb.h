// AES with a 256-bit key in ECB mode with PKCS#7 padding, as the data-file cipher uses it.
// A thin layer over OpenSSL's EVP interface, which stays inside the .cpp; never logs.
#pragma once

#include "engine/io/Result.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine
{

/// One-shot AES-256-ECB encryption and decryption with PKCS#7 padding.
class Aes256Ecb
{
public:
    /// Key length in bytes.
    static constexpr size_t kKeyBytes = 32;

    /// Encrypts `plain` (any length) into whole 16-byte blocks; fails when the key is not 32 bytes.
    static Result<std::vector<uint8_t>> Encrypt(std::span<const uint8_t> key, std::span<const uint8_t> plain);
    /// Decrypts and strips the padding; fails on a wrong key length, a length that is not a
    /// multiple of 16, or padding that does not check out (usually a wrong key).
    static Result<std::vector<uint8_t>> Decrypt(std::span<const uint8_t> key, std::span<const uint8_t> cipher);
};

} // namespace engine
