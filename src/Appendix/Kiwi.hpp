#pragma once

#include <string>

namespace SW::Appendix
{

// Assembles the backend secrets at run time from five pieces kept in the settings ("api_token" and
// "checksum_key", see Engine::Settings); missing pieces are empty. Never log what these return.
class Kiwi
{
public:
    static constexpr std::size_t CT_PIECES = 5;

    // The access token.
    static std::string GetFruit();
    // The hexadecimal key text of the score checksum.
    static std::string GetDNA();
};

} // namespace SW::Appendix
