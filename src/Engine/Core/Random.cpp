/*
 * Implements the shared random sequence and the generator behind it. The static draws advance
 * g_shared, so the results depend on how many draws came before and in which order. The shape
 * samplers retry until a point fits and therefore use a varying number of draws. There is no
 * locking, so threads must not draw from the shared generator at the same time.
 */
#include "Engine/Core/Random.hpp"

namespace Engine
{
namespace
{
Random::Generator g_shared{0};

float UnitFloat(std::uint32_t bits)
{
    // Keeps 23 bits, which a float holds exactly, and divides by 2^23 - 1, so both 0 and 1 can
    // occur.
    return static_cast<float>(bits & 0x7FFFFFu) / 8388607.0f;
}
} // namespace

void Random::Generator::Seed(std::int32_t seed)
{
    // The classic linear initialisation of an xorshift state from one word; never all zero.
    m_state.s0 = static_cast<std::uint32_t>(seed);
    m_state.s1 = m_state.s0 * 1812433253u + 1u;
    m_state.s2 = m_state.s1 * 1812433253u + 1u;
    m_state.s3 = m_state.s2 * 1812433253u + 1u;
}

std::uint32_t Random::Generator::Next()
{
    // t must be taken from s0 before the words move down one place.
    std::uint32_t t = m_state.s0 ^ (m_state.s0 << 11);
    m_state.s0 = m_state.s1;
    m_state.s1 = m_state.s2;
    m_state.s2 = m_state.s3;
    m_state.s3 = m_state.s3 ^ (m_state.s3 >> 19) ^ t ^ (t >> 8);
    return m_state.s3;
}

void Random::InitState(std::int32_t seed)
{
    g_shared.Seed(seed);
}
Random::State Random::GetState()
{
    return g_shared.m_state;
}
void Random::SetState(const State& state)
{
    g_shared.m_state = state;
}
std::uint32_t Random::NextUInt()
{
    return g_shared.Next();
}

std::int32_t Random::Range(std::int32_t minInclusive, std::int32_t maxExclusive)
{
    // An empty range uses no draw, so the sequence does not advance.
    if (maxExclusive <= minInclusive)
    {
        return minInclusive;
    }
    // Widened to 64 bits because the span can exceed a 32-bit signed integer. For Range(5, 8) the
    // span is 3, and a draw of 10 gives offset 1 and result 6.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                          static_cast<std::int64_t>(minInclusive));
    const std::uint64_t offset = static_cast<std::uint64_t>(g_shared.Next()) % span;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(minInclusive) +
                                     static_cast<std::int64_t>(offset));
}

float Random::Range(float minInclusive, float maxInclusive)
{
    return minInclusive + (maxInclusive - minInclusive) * UnitFloat(g_shared.Next());
}

float Random::Value()
{
    return UnitFloat(g_shared.Next());
}

Vector2 Random::InsideUnitCircle()
{
    // Rejection sampling: no trigonometry, so the result is bit-identical everywhere.
    for (;;)
    {
        // Separate statements fix the order of the draws: x first, then y.
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        if (x * x + y * y <= 1.0f)
        {
            return {x, y};
        }
    }
}

Vector3 Random::InsideUnitSphere()
{
    for (;;)
    {
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        const float z = Range(-1.0f, 1.0f);
        if (x * x + y * y + z * z <= 1.0f)
        {
            return {x, y, z};
        }
    }
}

Vector3 Random::OnUnitSphere()
{
    for (;;)
    {
        const Vector3 v = InsideUnitSphere();
        const float sq = v.SqrMagnitude();
        // Points within about 0.001 of the centre are redrawn, as their direction is too imprecise
        // to normalise.
        if (sq > 1e-6f)
        {
            return v.Normalized();
        }
    }
}

} // namespace Engine
