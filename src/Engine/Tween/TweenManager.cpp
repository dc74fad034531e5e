/*
 * Advances top-level tweens by scaled or unscaled time and drops those that are killed or owned by
 * a sequence. Callbacks run inside these loops and may add or kill tweens, so Update walks a fixed
 * count by index, the kill methods walk a copy, and entries are removed at the end of Update or by
 * KillAll outside it.
 */
#include "Engine/Tween/TweenManager.hpp"

#include "Engine/Scene/Node.hpp"

#include <algorithm>

namespace Engine
{

TweenManager& TweenManager::Main()
{
    static TweenManager manager;
    return manager;
}

void TweenManager::Add(std::shared_ptr<Detail::TweenCore> tween)
{
    if (tween)
        m_tweens.push_back(std::move(tween));
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime)
{
    m_updating = true;
    const std::size_t count = m_tweens.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        // A shared_ptr copy, not a reference: a callback that adds a tween can reallocate the
        // vector.
        std::shared_ptr<Detail::TweenCore> tween = m_tweens[i];
        if (tween->Killed || tween->Parent != nullptr || !tween->Playing)
            continue;
        if (tween->LinkDead())
        {
            // GotoPosition would mark it killed as well, but without running OnKillCallback.
            tween->Kill(false);
            continue;
        }
        const double step = tween->Unscaled ? unscaledDeltaTime : deltaTime;
        tween->GotoPosition(tween->Position + step);
        if (tween->Complete && tween->AutoKill)
            tween->Kill(false);
    }
    m_updating = false;
    std::erase_if(m_tweens, [](const std::shared_ptr<Detail::TweenCore>& t)
                  { return t->Killed || t->Parent != nullptr; });
}

int TweenManager::KillLinkedTo(const Node* node, bool complete)
{
    int killed = 0;
    const auto tweens = m_tweens;
    for (const auto& tween : tweens)
    {
        if (tween->Killed || !tween->Linked)
            continue;
        if (tween->Link.lock().get() == node)
        {
            tween->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

void TweenManager::KillAll(bool complete)
{
    const auto tweens = m_tweens;
    for (const auto& tween : tweens)
        tween->Kill(complete);
    // Clearing during Update would leave its index past the end; the killed tweens go when that
    // loop is over.
    if (!m_updating)
        m_tweens.clear();
}

std::size_t TweenManager::ActiveCount() const
{
    return static_cast<std::size_t>(std::count_if(
        m_tweens.begin(), m_tweens.end(), [](const auto& t) { return !t->Killed && t->Parent == nullptr; }));
}

} // namespace Engine
