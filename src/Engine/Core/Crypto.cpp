/*
 * Wraps OpenSSL's EVP functions for AES, Base64, SHA-256 and random bytes, and adds hex output.
 * Both AES directions share Run, which checks the key and IV sizes, prepares the padding and then
 * drives one cipher context through init, update and final. A wrong key or IV size throws
 * std::invalid_argument, a failed OpenSSL call in AES, hashing or random generation goes through
 * Fail, and Base64 decoding reports bad text by returning false.
 */
#include "Engine/Core/Crypto.hpp"

#include <memory>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace Engine
{
namespace
{
[[noreturn]] void Fail(const char* what)
{
    // Takes the earliest entry off OpenSSL's error queue for this thread. Zero means the queue was
    // empty, and the message is then just `what`.
    unsigned long code = ERR_get_error();
    char reason[256] = {0};
    if (code != 0)
    {
        ERR_error_string_n(code, reason, sizeof(reason));
    }
    throw std::runtime_error(std::string(what) + (code != 0 ? std::string(": ") + reason : std::string()));
}

const EVP_CIPHER* SelectCipher(std::size_t keyLength, CipherMode mode)
{
    const bool ecb = mode == CipherMode::ECB;
    switch (keyLength)
    {
    case 16:
        return ecb ? EVP_aes_128_ecb() : EVP_aes_128_cbc();
    case 24:
        return ecb ? EVP_aes_192_ecb() : EVP_aes_192_cbc();
    case 32:
        return ecb ? EVP_aes_256_ecb() : EVP_aes_256_cbc();
    default:
        throw std::invalid_argument("Specified key is not a valid size for this algorithm.");
    }
}

// Lets unique_ptr free the context on each way out of Run, including the exceptions thrown by
// Fail.
struct CtxDeleter
{
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

Bytes Run(bool encrypt, const Bytes& input, const Bytes& key, CipherMode mode, PaddingMode padding,
          const Bytes& ivIn)
{
    const EVP_CIPHER* cipher = SelectCipher(key.size(), mode);
    Bytes iv = ivIn;
    // Only CBC needs an IV. The vector is filled here first, so the size check below sees 16
    // bytes.
    if (mode == CipherMode::CBC && iv.empty())
    {
        iv = Crypto::RandomBytes(16);
    }
    if (mode == CipherMode::CBC && iv.size() != 16)
    {
        throw std::invalid_argument("Specified initialization vector (IV) does not match the block size.");
    }
    Bytes data = input;
    // OpenSSL is not asked for zero padding, so it is added by hand: 20 bytes grow to 32, while 16
    // or 0 bytes stay as they are.
    if (encrypt && padding == PaddingMode::Zeros && data.size() % 16 != 0)
    {
        data.resize((data.size() / 16 + 1) * 16, 0);
    }
    std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
    {
        Fail("EVP_CIPHER_CTX_new");
    }
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv.empty() ? nullptr : iv.data(),
                          encrypt ? 1 : 0) != 1)
    {
        Fail("EVP_CipherInit_ex");
    }
    // With padding off, OpenSSL accepts whole blocks only, so for None the caller's data must be a
    // multiple of 16 bytes long or the final step fails.
    EVP_CIPHER_CTX_set_padding(ctx.get(), padding == PaddingMode::PKCS7 ? 1 : 0);
    // The spare 32 bytes leave room for the padding, which can add a whole block: 16 bytes of
    // input become 32 under PKCS7.
    Bytes out(data.size() + 32);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, data.data(), static_cast<int>(data.size())) != 1)
    {
        Fail("EVP_CipherUpdate");
    }
    int tail = 0;
    // Writes behind what the update produced. When decrypting with PKCS7, this is the step that
    // checks the padding, so a wrong key usually shows up here.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1)
    {
        Fail(encrypt ? "AES encryption failed" : "AES decryption failed (bad key, data or padding)");
    }
    out.resize(static_cast<std::size_t>(written + tail));
    // Zero padding doesn't record its length, so zero bytes that ended the original data are
    // removed along with it.
    if (!encrypt && padding == PaddingMode::Zeros)
    {
        while (!out.empty() && out.back() == 0)
        {
            out.pop_back();
        }
    }
    return out;
}
} // namespace

Bytes Crypto::AesEncrypt(const Bytes& plain, const Bytes& key, CipherMode mode, PaddingMode padding,
                         const Bytes& iv)
{
    return Run(true, plain, key, mode, padding, iv);
}

Bytes Crypto::AesDecrypt(const Bytes& cipher, const Bytes& key, CipherMode mode, PaddingMode padding,
                         const Bytes& iv)
{
    return Run(false, cipher, key, mode, padding, iv);
}

std::string Crypto::Base64Encode(const Bytes& data)
{
    if (data.empty())
    {
        return {};
    }
    // Each group of up to three bytes becomes four characters, so 5 bytes need 4 * (7 / 3) = 8.
    // EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator.
    std::string out(4 * ((data.size() + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                                  static_cast<int>(data.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

bool Crypto::TryBase64Decode(std::string_view text, Bytes& out)
{
    // Cleared first, so a false result leaves `out` empty; it is filled only once decoding has
    // succeeded.
    out.clear();
    if (text.empty())
    {
        return true;
    }
    if (text.size() % 4 != 0)
    {
        return false;
    }
    // EVP_DecodeBlock tolerates whitespace around the text, so the alphabet is checked here to
    // refuse it.
    for (char c : text)
    {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '+' || c == '/' || c == '=';
        if (!ok)
        {
            return false;
        }
    }
    Bytes buffer(3 * text.size() / 4);
    const int n = EVP_DecodeBlock(buffer.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0)
    {
        return false;
    }
    // For "TQ==" the decoder reports 3 bytes, and the two padding characters bring that down to 1.
    std::size_t size = static_cast<std::size_t>(n);
    // EVP_DecodeBlock counts padding characters as zero bytes.
    if (text.size() >= 1 && text[text.size() - 1] == '=')
        --size;
    if (text.size() >= 2 && text[text.size() - 2] == '=')
        --size;
    buffer.resize(size);
    out = std::move(buffer);
    return true;
}

Bytes Crypto::Sha256(std::string_view data)
{
    // Sized for the largest digest OpenSSL offers, then cut to the 32 bytes SHA-256 produces.
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), out.data(), &length, EVP_sha256(), nullptr) != 1)
    {
        Fail("EVP_Digest");
    }
    out.resize(length);
    return out;
}

std::string Crypto::ToHex(const Bytes& data)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(data.size() * 2);
    for (auto b : data)
    {
        // High half first, so the byte 0x2F becomes "2f".
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

Bytes Crypto::RandomBytes(std::size_t count)
{
    Bytes out(count);
    // A count of zero skips the generator and returns an empty vector.
    if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1)
    {
        Fail("RAND_bytes");
    }
    return out;
}

} // namespace Engine
