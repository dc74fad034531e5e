/*
 * Draws reproducible random values, turns hex into bytes and wraps AES for text. The seeded draws
 * share Seeded, which borrows the engine's shared generator and then hands it back. Encrypt and
 * Decrypt both get their key through HexStringToBytes, so its exceptions reach their callers too.
 */
#include "Framework/Tools/Toolkit.hpp"

#include "Engine/Core/Clock.hpp"
#include "Engine/Core/Random.hpp"

namespace SW::Tools
{
namespace
{
// seed + seedIndex with two's-complement wrap-around instead of overflow.
std::int32_t Combine(std::int32_t seed, std::int32_t seedIndex)
{
    // Unsigned addition wraps by definition, while signed overflow is undefined: seed 2147483647
    // with index 1 gives -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(seed) +
                                     static_cast<std::uint32_t>(seedIndex));
}

// Only the sum reaches the generator, so (5, 2) and (4, 3) both seed 7 and draw the same value.
template <typename Draw> auto Seeded(std::int32_t seed, std::int32_t seedIndex, Draw draw)
{
    // Must come before InitState, which overwrites the shared state; its destructor runs after
    // draw() has produced the return value.
    Engine::ScopedRandomState saved;
    Engine::Random::InitState(Combine(seed, seedIndex));
    return draw();
}

// Gives 0 to 15, or -1 for any other character, which callers must test before combining digits.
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

std::int32_t Toolkit::SeedRandomRange(std::int32_t minInclusive, std::int32_t maxExclusive, std::int32_t seed,
                                      std::int32_t seedIndex)
{
    return Seeded(seed, seedIndex, [&] { return Engine::Random::Range(minInclusive, maxExclusive); });
}

float Toolkit::SeedRandomRange(float minInclusive, float maxInclusive, std::int32_t seed,
                               std::int32_t seedIndex)
{
    return Seeded(seed, seedIndex, [&] { return Engine::Random::Range(minInclusive, maxInclusive); });
}

Engine::Vector2 Toolkit::SeedRandomInsideUnitCircle(std::int32_t seed, std::int32_t seedIndex)
{
    return Seeded(seed, seedIndex, [] { return Engine::Random::InsideUnitCircle(); });
}

Engine::Vector3 Toolkit::SeedRandomInsideUnitSphere(std::int32_t seed, std::int32_t seedIndex)
{
    return Seeded(seed, seedIndex, [] { return Engine::Random::InsideUnitSphere(); });
}

Engine::Vector3 Toolkit::SeedRandomOnUnitSphere(std::int32_t seed, std::int32_t seedIndex)
{
    return Seeded(seed, seedIndex, [] { return Engine::Random::OnUnitSphere(); });
}

std::int64_t Toolkit::TimestampNow()
{
    return Engine::Clock::NowUnix();
}

Engine::Bytes Toolkit::HexStringToBytes(std::string_view hex)
{
    // An even length keeps hex[i + 1] in range in the loop below; empty input passes and yields an
    // empty array.
    if (hex.size() % 2 != 0)
        throw ArgumentException("hex", "Invalid hex string: odd number of digits.");
    Engine::Bytes out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2)
    {
        const int hi = HexDigit(hex[i]);
        const int lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0)
            throw ArgumentException("hex", "Invalid hex string: not a hexadecimal digit.");
        // The high digit comes first: "1F" gives 1 * 16 + 15 = 31.
        out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return out;
}

std::string Toolkit::Encrypt(std::string_view content, std::string_view hexKey, Engine::CipherMode cipherMode,
                             Engine::PaddingMode paddingMode)
{
    if (content.empty())
        throw ArgumentException("content", "Invalid content.");
    if (hexKey.empty())
        throw ArgumentException("key", "Invalid key.");
    // A non-empty key that is not valid hex throws from here under the parameter name "hex", not
    // "key".
    const Engine::Bytes key = HexStringToBytes(hexKey);
    const Engine::Bytes plain(content.begin(), content.end());
    return Engine::Crypto::Base64Encode(Engine::Crypto::AesEncrypt(plain, key, cipherMode, paddingMode));
}

// Takes raw bytes, so the Base64 text from Encrypt must be decoded first; key, cipher mode and
// padding must match those used there.
std::string Toolkit::Decrypt(const Engine::Bytes& contentBytes, std::string_view hexKey,
                             Engine::CipherMode cipherMode, Engine::PaddingMode paddingMode)
{
    if (contentBytes.empty())
        throw ArgumentException("content", "Invalid content.");
    if (hexKey.empty())
        throw ArgumentException("key", "Invalid key.");
    const Engine::Bytes key = HexStringToBytes(hexKey);
    const Engine::Bytes plain = Engine::Crypto::AesDecrypt(contentBytes, key, cipherMode, paddingMode);
    // Built from the iterator range, so zero bytes in the plain text are kept.
    return std::string(plain.begin(), plain.end());
}

} // namespace SW::Tools
