/*
 * Converts a timestamp to an encrypted Base64 checksum and back, and checks that it lies close to
 * the current time. Make writes decimal text, encrypts it with AES and encodes it;
 * TryReadTimestamp undoes those steps in reverse, and TryVerify adds the clock window on top. All
 * three depend on the key parsed by the constructor, which throws if the key is malformed, while a
 * bad checksum yields an empty optional and a reason.
 */
#include "Backend/ScoreChecksum.hpp"

#include <charconv>
#include <stdexcept>

namespace Backend
{
namespace
{
// Accepts both cases and returns -1 for other characters, a value no digit can have; 'b' gives 98
// - 97 + 10 = 11.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

bool ScoreChecksum::TryParseHexKey(std::string_view hex, Engine::Bytes& key)
{
    key.clear();
    // These lengths give 16, 24 or 32 bytes, the AES key sizes. They are also even, which keeps
    // hex[i + 1] in range below.
    if (hex.size() != 32 && hex.size() != 48 && hex.size() != 64)
    {
        return false;
    }
    for (std::size_t i = 0; i < hex.size(); i += 2)
    {
        const int high = HexDigit(hex[i]);
        const int low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0)
        {
            // Drops the bytes gathered so far, so a failed parse never leaves a partial key.
            key.clear();
            return false;
        }
        key.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return true;
}

ScoreChecksum::ScoreChecksum(std::string_view hexKey)
{
    if (!TryParseHexKey(hexKey, m_key))
    {
        throw std::invalid_argument("the checksum key must be 32, 48 or 64 hexadecimal digits");
    }
}

std::optional<std::int64_t> ScoreChecksum::TryReadTimestamp(std::string_view checksum,
                                                            std::string& reason) const
{
    Engine::Bytes cipher;
    // The length limit comes before decoding to bound the work, and AES blocks are 16 bytes, so
    // any other multiple cannot be whole cipher text.
    if (checksum.empty() || checksum.size() > 256 || !Engine::Crypto::TryBase64Decode(checksum, cipher) ||
        cipher.empty() || cipher.size() % 16 != 0)
    {
        reason = "checksum is not valid Base64 cipher text";
        return std::nullopt;
    }
    Engine::Bytes plain;
    try
    {
        plain =
            Engine::Crypto::AesDecrypt(cipher, m_key, Engine::CipherMode::ECB, Engine::PaddingMode::PKCS7);
    }
    catch (const std::exception&)
    {
        reason = "checksum does not decrypt";
        return std::nullopt;
    }
    const std::string_view text(reinterpret_cast<const char*>(plain.data()), plain.size());
    std::int64_t timestamp = 0;
    // from_chars stops at the first character that doesn't fit, so "123x" parses as 123; comparing
    // end with the end of the text rejects it. Overflow shows up in error, and the minus test is
    // needed because a signed parse accepts "-5".
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), timestamp);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || text.front() == '-' ||
        text.front() == '+')
    {
        reason = "checksum does not hold a timestamp";
        return std::nullopt;
    }
    return timestamp;
}

std::optional<std::int64_t> ScoreChecksum::TryVerify(std::string_view checksum, std::int64_t now,
                                                     std::string& reason) const
{
    auto timestamp = TryReadTimestamp(checksum, reason);
    if (!timestamp)
    {
        return std::nullopt;
    }
    // Subtracts the smaller from the larger, so early and late timestamps count alike: with now at
    // 1000, both 970 and 1030 give 30. A skew equal to the limit still passes.
    const std::int64_t skew = *timestamp > now ? *timestamp - now : now - *timestamp;
    if (skew > CT_MAX_CLOCK_SKEW_SECONDS)
    {
        reason = "checksum timestamp is stale";
        return std::nullopt;
    }
    return timestamp;
}

// A ten-digit timestamp is padded by six bytes to one 16-byte block, which becomes 24 Base64
// characters. A negative timestamp would encode, but TryReadTimestamp refuses it.
std::string ScoreChecksum::Make(std::int64_t timestamp) const
{
    const std::string text = std::to_string(timestamp);
    const Engine::Bytes plain(text.begin(), text.end());
    return Engine::Crypto::Base64Encode(
        Engine::Crypto::AesEncrypt(plain, m_key, Engine::CipherMode::ECB, Engine::PaddingMode::PKCS7));
}

} // namespace Backend
