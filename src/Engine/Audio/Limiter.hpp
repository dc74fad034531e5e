#pragma once

namespace Engine::Audio
{

// A peak limiter for the mixed output: the gain drops at once to keep every sample within the
// ceiling and recovers smoothly, so a burst of loud cues ducks the mix instead of clipping it.
class Limiter
{
public:
    Limiter(float ceiling, float releaseSeconds, int sampleRate);

    // Interleaved float samples, limited in place.
    void Process(float* samples, int frames, int channels);
    float Ceiling() const { return m_ceiling; }
    float Gain() const { return m_gain; }

private:
    float m_ceiling;
    float m_release; // share of the way back to unity gain kept per frame
    float m_gain = 1.0f;
};

} // namespace Engine::Audio
