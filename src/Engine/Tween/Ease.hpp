#pragma once

#include <string_view>

namespace Engine
{

// The usual easing families. Back eases take an overshoot (1.70158 by default); the in-out form
// scales it by 1.525, as is customary.
enum class Ease
{
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

class Easing
{
public:
    static constexpr float kDefaultOvershoot = 1.70158f;

    // Eased progress for t in [0, 1]; 0 maps to 0 and 1 to 1 for every ease.
    static float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);
    // By the enumerator's name ("InOutBack"); false for an unknown name.
    [[nodiscard]] static bool TryParse(std::string_view name, Ease& out);
    static std::string_view Name(Ease ease);
};

} // namespace Engine
