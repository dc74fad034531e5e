/*
 * Joins text pieces held in the current settings into one string, in their order, anew on each
 * call.
 */
#include "Appendix/Kiwi.hpp"

#include "Engine/Platform/Settings.hpp"

#include <vector>

namespace SW::Appendix
{
namespace
{
std::string Assemble(const std::vector<std::string>& pieces)
{
    std::string out;
    // Pieces past the fifth are ignored, and a shorter list simply ends early.
    for (std::size_t i = 0; i < Kiwi::CT_PIECES && i < pieces.size(); ++i)
        out += pieces[i];
    return out;
}
} // namespace

std::string Kiwi::GetFruit()
{
    return Assemble(Engine::Settings::Current().ApiTokenPieces);
}
std::string Kiwi::GetDNA()
{
    return Assemble(Engine::Settings::Current().ChecksumKeyPieces);
}

} // namespace SW::Appendix
