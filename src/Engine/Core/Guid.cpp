/*
 * Makes random version 4 GUIDs as lowercase text and checks the shape of such text. NewGuid draws
 * two 64-bit words from a generator whose state belongs to the calling thread, so no lock is
 * needed.
 */
#include "Engine/Core/Guid.hpp"

#include <chrono>
#include <cstdint>
#include <random>
#include <thread>

namespace Engine
{
namespace
{
std::uint64_t SplitMix(std::uint64_t& state)
{
    // Advances the caller's state through the reference, so the next call yields a different word.
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t& ThreadState()
{
    // Seeded once, on a thread's first use. The clock and thread id are mixed in so the seed
    // doesn't rest on random_device alone.
    thread_local std::uint64_t state = []
    {
        std::random_device device;
        std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
        seed ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        seed ^= std::hash<std::thread::id>{}(std::this_thread::get_id());
        return seed;
    }();
    return state;
}
} // namespace

std::string Guid::NewGuid()
{
    std::uint64_t& state = ThreadState();
    std::uint64_t hi = SplitMix(state);
    std::uint64_t lo = SplitMix(state);
    // These bits show in the text: character 14 is always '4', and character 19 is 8, 9, a or b,
    // counting from 0.
    hi = (hi & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull; // version 4
    lo = (lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull; // RFC 4122 variant
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(36, '-');
    int pos = 0;
    auto put = [&](std::uint64_t word, int nibbles)
    {
        for (int i = nibbles - 1; i >= 0; --i)
        {
            // The string starts out full of hyphens, so stepping over these four positions leaves
            // them in place.
            if (pos == 8 || pos == 13 || pos == 18 || pos == 23)
            {
                ++pos;
            }
            out[static_cast<std::size_t>(pos++)] = kDigits[(word >> (i * 4)) & 15];
        }
    };
    put(hi, 16);
    put(lo, 16);
    return out;
}

bool Guid::IsWellFormed(const std::string& text)
{
    if (text.size() != 36)
    {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23)
        {
            if (c != '-')
                return false;
        }
        else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
        {
            return false;
        }
    }
    return true;
}

} // namespace Engine
