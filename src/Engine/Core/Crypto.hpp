#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

using Bytes = std::vector<std::uint8_t>;

enum class CipherMode
{
    CBC = 1,
    ECB = 2,
};

enum class PaddingMode
{
    None = 1,
    PKCS7 = 2,
    Zeros = 3,
};

// AES, Base64 and digests on OpenSSL. Errors are thrown as std::runtime_error with OpenSSL's reason.
class Crypto
{
public:
    // The key length (16, 24 or 32 bytes) selects AES-128, -192 or -256. CBC uses `iv` (16 bytes);
    // an empty `iv` there means a fresh random one that is not returned.
    static Bytes AesEncrypt(const Bytes& plain, const Bytes& key, CipherMode mode, PaddingMode padding,
                            const Bytes& iv = {});
    static Bytes AesDecrypt(const Bytes& cipher, const Bytes& key, CipherMode mode, PaddingMode padding,
                            const Bytes& iv = {});

    static std::string Base64Encode(const Bytes& data);
    // False on text that is not standard Base64.
    [[nodiscard]] static bool TryBase64Decode(std::string_view text, Bytes& out);

    static Bytes Sha256(std::string_view data);
    static std::string ToHex(const Bytes& data);
    static Bytes RandomBytes(std::size_t count);
};

} // namespace Engine
