/*
 * Turns linear progress into eased progress and converts eases to and from their names. Evaluate
 * settles both ends first, then picks one formula per ease; the bounce eases share OutBounce,
 * which is mirrored or halved as needed. TryParse and Name both rely on kNames standing in the
 * order of the Ease enumerators. Nothing here keeps state between calls.
 */
#include "Engine/Tween/Ease.hpp"

#include <array>
#include <cmath>

namespace Engine
{

namespace
{
constexpr float kPiF = 3.14159265358979323846f;

// Four parabolas of equal steepness, each moved sideways and up. n1 is d1 squared, so the first
// arc reaches 1 at t = 1 / 2.75; the later arcs start and end at 1, with low points of 0.75,
// 0.9375 and 0.984375. Changing one constant alone opens a jump between arcs.
float OutBounce(float t)
{
    constexpr float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1.0f / d1)
        return n1 * t * t;
    if (t < 2.0f / d1)
    {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1)
    {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

// An entry's index is the enumerator's value, so a new ease must take the same place in both lists
// and the array size must grow with it.
constexpr std::array<std::string_view, 31> kNames = {
    "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",    "InOutBack",
    "InBounce",  "OutBounce",  "InOutBounce",
};
} // namespace

float Easing::Evaluate(Ease ease, float t, float s)
{
    // The ends are returned exactly because some formulas miss them: InExpo at 0 would give 2^-10,
    // about 0.001, and OutExpo at 1 about 0.999.
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    switch (ease)
    {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * kPiF * 0.5f);
    case Ease::OutSine:
        return std::sin(t * kPiF * 0.5f);
    case Ease::InOutSine:
        return -(std::cos(kPiF * t) - 1.0f) * 0.5f;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
        // The first half is the in curve at double speed and half height, the second its mirror
        // image: 0.25 gives 0.125, 0.75 gives 0.875, and both halves meet at 0.5.
        return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) * 0.5f;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic:
        return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) * 0.5f;
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        return 1.0f - std::pow(1.0f - t, 4.0f);
    case Ease::InOutQuart:
        return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) * 0.5f;
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint:
        return 1.0f - std::pow(1.0f - t, 5.0f);
    case Ease::InOutQuint:
        return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) * 0.5f;
    case Ease::InExpo:
        return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) * 0.5f
                        : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) * 0.5f;
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                        : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) * 0.5f;
    case Ease::InElastic:
    {
        constexpr float c4 = 2.0f * kPiF / 3.0f;
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * c4);
    }
    case Ease::OutElastic:
    {
        constexpr float c4 = 2.0f * kPiF / 3.0f;
        // The 0.75 shift makes the sine -1 at t = 0, so the curve leaves from 0; it then swings
        // around 1 while the power term shrinks the swing.
        return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * c4) + 1.0f;
    }
    case Ease::InOutElastic:
    {
        constexpr float c5 = 2.0f * kPiF / 4.5f;
        return t < 0.5f
                   ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) * 0.5f
                   : std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c5) * 0.5f + 1.0f;
    }
    case Ease::InBack:
        // The subtracted term wins early on, so the result dips below 0: with s = 1.70158, t = 0.5
        // gives about -0.088.
        return (s + 1.0f) * t * t * t - s * t * t;
    case Ease::OutBack:
    {
        const float u = t - 1.0f;
        return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
    }
    case Ease::InOutBack:
    {
        const float s2 = s * 1.525f;
        if (t < 0.5f)
        {
            const float u = 2.0f * t;
            return u * u * ((s2 + 1.0f) * u - s2) * 0.5f;
        }
        const float u = 2.0f * t - 2.0f;
        return (u * u * ((s2 + 1.0f) * u + s2) + 2.0f) * 0.5f;
    }
    case Ease::InBounce:
        // Running the out form backwards and flipping it gives the in form, so the arcs are
        // defined once.
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f
                        : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // Reached only by a value that is not an enumerator, which is treated as linear.
    return t;
}

// Exact, case-sensitive match; out keeps its old value when the name is unknown.
bool Easing::TryParse(std::string_view name, Ease& out)
{
    for (std::size_t i = 0; i < kNames.size(); ++i)
    {
        if (kNames[i] == name)
        {
            out = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

std::string_view Easing::Name(Ease ease)
{
    // A negative value becomes a huge index here, so the one bound check also catches it.
    const auto index = static_cast<std::size_t>(ease);
    return index < kNames.size() ? kNames[index] : std::string_view{"Linear"};
}

} // namespace Engine
