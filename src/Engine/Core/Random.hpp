#pragma once

#include "Engine/Core/Vector.hpp"

#include <cstdint>

namespace Engine
{

// The shared pseudo-random generator (xorshift128). Its whole state can be saved and restored, and one
// seed gives the same draws on every machine: only integer arithmetic and exactly rounded float
// operations are used.
class Random
{
public:
    struct State
    {
        std::uint32_t s0 = 0;
        std::uint32_t s1 = 0;
        std::uint32_t s2 = 0;
        std::uint32_t s3 = 0;
        bool operator==(const State&) const = default;
    };

    static void InitState(std::int32_t seed);
    static State GetState();
    static void SetState(const State& state);

    // Raw 32-bit draw.
    static std::uint32_t NextUInt();
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    static float Value();
    static Vector2 InsideUnitCircle();
    static Vector3 InsideUnitSphere();
    static Vector3 OnUnitSphere();

    // The generator itself, for code that wants a private sequence.
    class Generator
    {
    public:
        explicit Generator(std::int32_t seed = 0) { Seed(seed); }
        void Seed(std::int32_t seed);
        std::uint32_t Next();
        State m_state;
    };
};

// Saves the shared generator's state and restores it when the scope ends.
class ScopedRandomState
{
public:
    ScopedRandomState() : m_saved(Random::GetState()) {}
    ~ScopedRandomState() { Random::SetState(m_saved); }
    ScopedRandomState(const ScopedRandomState&) = delete;
    ScopedRandomState& operator=(const ScopedRandomState&) = delete;

private:
    Random::State m_saved;
};

} // namespace Engine
