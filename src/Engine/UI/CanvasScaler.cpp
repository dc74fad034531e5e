/*
 * Derives the canvas scale from the screen and reference sizes, falling back to 1 when one is not
 * positive.
 */
#include "Engine/UI/CanvasScaler.hpp"

#include <algorithm>
#include <cmath>

namespace Engine::UI
{

float CanvasScaler::ComputeScale(float screenWidth, float screenHeight) const
{
    if (ReferenceResolution.x <= 0.0f || ReferenceResolution.y <= 0.0f || screenWidth <= 0.0f ||
        screenHeight <= 0.0f)
        return 1.0f;
    const float logWidth = std::log2(screenWidth / ReferenceResolution.x);
    const float logHeight = std::log2(screenHeight / ReferenceResolution.y);
    const float match = std::clamp(MatchWidthOrHeight, 0.0f, 1.0f);
    // For a 1080 by 1920 reference on a 2160 by 1920 screen, the logarithms are 1 and 0; a match
    // of 0.5 gives 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

} // namespace Engine::UI
