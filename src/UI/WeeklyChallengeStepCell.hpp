#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Component.hpp"
#include "Features/WeeklyChallenge/WeeklyChallengeStep.hpp"

#include <cstddef>
#include <vector>

namespace Engine::UI
{
class Image;
class RectTransform;
class Text;
} // namespace Engine::UI
namespace SW::UI::Rewards
{
class PayoutCounter;
}

namespace SW::UI
{

class LinearProgressBar;

// One step of the weekly ladder: its number on a disc, its bar (full when completed, with the
// items counted while in progress, an empty slot under a lock while locked) and its reward (the
// first payout at half size; the grand prize's cell shows the prize's picture and its count). The
// lock line runs up through the locked part of the ladder.
class WeeklyChallengeStepCell : public Engine::Component
{
public:
    using Step = Norva::Features::Metagameplay::WeeklyChallengeStep;

    enum class LockLine
    {
        None,        // an unlocked step
        CutAtTop,    // the line starts here and goes up (the step in progress, the first locked)
        CutAtBottom, // the line ends here (the highest step, when locked)
        Plain,       // the line goes through
    };

    static constexpr float CT_REWARD_SCALE = 0.5f;

    Engine::UI::Image* m_background = nullptr;
    Engine::UI::Image* m_rankDisc = nullptr;
    Engine::UI::Text* m_rankLabel = nullptr;
    LinearProgressBar* m_progressBar = nullptr;
    Engine::Node* m_barRoot = nullptr;
    Engine::UI::Text* m_progressLabel = nullptr;
    Engine::Node* m_emptyBar = nullptr;
    Engine::Node* m_lockOverlay = nullptr;
    Engine::UI::RectTransform* m_lockLine = nullptr;
    Engine::Node* m_rewardRoot = nullptr;
    Engine::UI::Text* m_grandPrizeLabel = nullptr; // the grand prize's cell only
    Engine::Color m_completedColor{0.80f, 0.94f, 0.80f, 1.0f};
    Engine::Color m_inProgressColor{1.0f, 0.92f, 0.68f, 1.0f};
    Engine::Color m_lockedColor{0.84f, 0.84f, 0.90f, 1.0f};

    void Setup(const Step& step, LockLine lockLine);
    const Step& ShownStep() const { return m_step; }
    LockLine ShownLockLine() const { return m_lockLineKind; }
    bool IsGrandPrize() const { return m_grandPrize; }
    Rewards::PayoutCounter* RewardCounter() const { return m_reward; }

    // The lock line of step `index` (0-based, step 1 first) of a ladder.
    static LockLine LockLineOf(const std::vector<Step>& steps, std::size_t index);

    // A cell of `size`; `spacing` is the gap to the next cell, which the lock line bridges.
    static WeeklyChallengeStepCell* Create(Engine::Node* parent, const char* name, Engine::Vector2 size,
                                           float spacing, bool grandPrize);

private:
    Step m_step;
    LockLine m_lockLineKind = LockLine::None;
    bool m_grandPrize = false;
    float m_height = 0.0f;
    float m_spacing = 0.0f;
    Rewards::PayoutCounter* m_reward = nullptr;
};

} // namespace SW::UI
