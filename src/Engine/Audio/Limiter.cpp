/*
 * Scales interleaved audio by one gain per frame, kept in m_gain between calls so that consecutive
 * buffers join smoothly.
 */
#include "Engine/Audio/Limiter.hpp"

#include <algorithm>
#include <cmath>

namespace Engine::Audio
{

Limiter::Limiter(float ceiling, float releaseSeconds, int sampleRate)
    : m_ceiling(ceiling),
      m_release(
          std::exp(-1.0f / (std::max(1e-3f, releaseSeconds) * static_cast<float>(std::max(1, sampleRate)))))
{
}

void Limiter::Process(float* samples, int frames, int channels)
{
    for (int f = 0; f < frames; ++f)
    {
        float* frame = samples + static_cast<long>(f) * channels;
        float peak = 0.0f;
        for (int c = 0; c < channels; ++c)
            peak = std::max(peak, std::fabs(frame[c]));
        const float wanted = peak > m_ceiling ? m_ceiling / peak : 1.0f;
        // With a ceiling of 0.5, a peak of 1.0 sets the gain to 0.5 at once; quieter frames then
        // close the gap gradually.
        m_gain = wanted < m_gain ? wanted : wanted + (m_gain - wanted) * m_release;
        for (int c = 0; c < channels; ++c)
            frame[c] = std::clamp(frame[c] * m_gain, -m_ceiling, m_ceiling);
    }
}

} // namespace Engine::Audio
