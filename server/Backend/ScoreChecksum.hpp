#pragma once

#include "Engine/Core/Crypto.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Backend
{

// The score checksum is the sender's Unix time in decimal digits, AES-encrypted (ECB, PKCS#7) under
// the shared key and written as standard Base64. It proves the sender knows the key and when it
// sent; the store refuses a second score carrying the same moment for the same player.
class ScoreChecksum
{
public:
    // How far the sender's clock may be from ours, either way.
    static constexpr std::int64_t CT_MAX_CLOCK_SKEW_SECONDS = 300;

    // `hexKey`: 32, 48 or 64 hexadecimal digits. Throws std::invalid_argument otherwise.
    explicit ScoreChecksum(std::string_view hexKey);

    [[nodiscard]] static bool TryParseHexKey(std::string_view hex, Engine::Bytes& key);

    // The sender's moment, or nothing with `reason` set.
    std::optional<std::int64_t> TryReadTimestamp(std::string_view checksum, std::string& reason) const;
    // TryReadTimestamp, then the moment must lie within the allowed skew of `now`.
    std::optional<std::int64_t> TryVerify(std::string_view checksum, std::int64_t now,
                                          std::string& reason) const;

    // What a client sends for `timestamp`; used by tests and the load generator.
    std::string Make(std::int64_t timestamp) const;

private:
    Engine::Bytes m_key;
};

} // namespace Backend
