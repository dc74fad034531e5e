#pragma once

#include "Engine/Core/Crypto.hpp"
#include "Engine/Core/Vector.hpp"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace SW::Tools
{

// A bad argument, naming the parameter.
class ArgumentException : public std::invalid_argument
{
public:
    ArgumentException(std::string paramName, const std::string& message)
        : std::invalid_argument(message), m_paramName(std::move(paramName))
    {
    }
    const std::string& ParamName() const { return m_paramName; }

private:
    std::string m_paramName;
};

// Small operations the rules and the backend client share.
class Toolkit
{
public:
    // Seeded draws: seed the shared generator with seed + seedIndex, draw one value, and put the
    // shared sequence back exactly as it was. Equal arguments always give equal results.
    static std::int32_t SeedRandomRange(std::int32_t minInclusive, std::int32_t maxExclusive,
                                        std::int32_t seed, std::int32_t seedIndex);
    static float SeedRandomRange(float minInclusive, float maxInclusive, std::int32_t seed,
                                 std::int32_t seedIndex);
    static Engine::Vector2 SeedRandomInsideUnitCircle(std::int32_t seed, std::int32_t seedIndex);
    static Engine::Vector3 SeedRandomInsideUnitSphere(std::int32_t seed, std::int32_t seedIndex);
    static Engine::Vector3 SeedRandomOnUnitSphere(std::int32_t seed, std::int32_t seedIndex);

    // Whole Unix seconds, from the engine clock.
    static std::int64_t TimestampNow();

    // AES of the UTF-8 text with the key given in hex (16, 24 or 32 bytes), returned as Base64. No
    // initialisation vector is set or sent, so only ECB output can be decrypted. Throws
    // ArgumentException ("content": "Invalid content.", "key": "Invalid key.").
    static std::string Encrypt(std::string_view content, std::string_view hexKey,
                               Engine::CipherMode cipherMode, Engine::PaddingMode paddingMode);
    static std::string Decrypt(const Engine::Bytes& contentBytes, std::string_view hexKey,
                               Engine::CipherMode cipherMode, Engine::PaddingMode paddingMode);
    // Two hex digits per byte, in order. Odd length or a non-hex digit throws ArgumentException.
    static Engine::Bytes HexStringToBytes(std::string_view hex);
};

} // namespace SW::Tools
