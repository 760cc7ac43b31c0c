/*
 * Encrypts or decrypts a whole buffer through one routine whose flag picks the direction. It
 * checks the sizes, sets up an OpenSSL context, feeds in all input at once and lets the final step
 * add or check the padding, which OpenSSL turns on by default. Failures come back as errors,
 * without partial output.
 */
#include "engine/io/Aes256Ecb.h"

#include <memory>
#include <openssl/evp.h>
#include <string>

namespace engine
{
namespace
{

struct CtxDeleter
{
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

Result<std::vector<uint8_t>> Run(bool encrypt, std::span<const uint8_t> key, std::span<const uint8_t> in)
{
    const char* what = encrypt ? "AES encryption" : "AES decryption";
    // The cipher setup takes a bare pointer and reads 32 bytes from it, so a shorter key must be
    // refused first.
    if (key.size() != Aes256Ecb::kKeyBytes)
    {
        return Error{std::string(what) + " needs a 32-byte key, not " + std::to_string(key.size()) + " bytes"};
    }
    if (!encrypt && in.size() % 16 != 0)
    {
        return Error{"AES decryption: the cipher text is " + std::to_string(in.size()) +
                     " bytes, not a whole number of 16-byte blocks"};
    }
    // OpenSSL counts lengths in int; the margin of 32 keeps the padded total in range too.
    if (in.size() > size_t(INT32_MAX) - 32)
    {
        return Error{std::string(what) + ": input too large"};
    }
    std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0) != 1)
    {
        return Error{std::string(what) + ": the cipher could not be set up"};
    }
    // Padding adds 1 to 16 bytes: 16 bytes of plain text become 32, and 20 also become 32, within
    // the 36 reserved.
    std::vector<uint8_t> out(in.size() + 16);
    int n = 0;
    int tail = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &n, in.data(), int(in.size())) != 1)
    {
        return Error{std::string(what) + " failed"};
    }
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail) != 1)
    {
        return Error{encrypt ? std::string("AES encryption failed")
                             : std::string("AES decryption: bad padding (wrong key or damaged cipher text)")};
    }
    // The buffer is cut to what was written: 32 bytes of cipher text holding 16 of plain text
    // shrink from 48 to 16.
    out.resize(size_t(n + tail));
    return out;
}

} // namespace

Result<std::vector<uint8_t>> Aes256Ecb::Encrypt(std::span<const uint8_t> key, std::span<const uint8_t> plain)
{
    return Run(true, key, plain);
}

Result<std::vector<uint8_t>> Aes256Ecb::Decrypt(std::span<const uint8_t> key, std::span<const uint8_t> cipher)
{
    return Run(false, key, cipher);
}

} // namespace engine
