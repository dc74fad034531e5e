#pragma once

#include "Engine/Core/Math.hpp"
#include "Engine/Scene/Component.hpp"
#include "Engine/Tween/Sequence.hpp"
#include "Features/Economy/Payout.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine::UI
{
class CanvasGroup;
class Image;
class Text;
} // namespace Engine::UI

namespace SW::UI::Rewards
{

// Shows one payout: its picture (coins by amount, the joker, booster, life or weekly item) and its
// count, or for the time-limited kinds its duration on a ribbon ("2h"). Flies from a source to a
// destination and disappears.
//
//   auto* counter = PayoutCounter::Create(parent, "Counter");
//   counter->Setup({PayoutType::Coins, 2500});   // the fourth coin picture, "2500"
class PayoutCounter : public Engine::Component
{
public:
    using Payout = Norva::Features::Economy::Payout;
    using PayoutType = Norva::Features::Economy::PayoutType;
    using Callback = std::function<void()>;

    enum class Ribbon
    {
        None,     // the count under the picture
        Lives,    // the duration on the lives ribbon
        Infinite, // the duration on the infinite ribbon
    };

    static constexpr int CT_COIN_TIERS = 6;

    Engine::UI::CanvasGroup* m_group = nullptr;
    Engine::UI::Image* m_icon = nullptr;
    Engine::UI::Image* m_infiniteSymbol = nullptr;
    Engine::UI::Text* m_countLabel = nullptr;
    Engine::UI::Image* m_ribbon = nullptr;
    Engine::UI::Text* m_ribbonLabel = nullptr;

    void Setup(const Payout& payout);
    const Payout& GetPayout() const { return m_payout; }
    // The resource name of the picture shown (empty when it could not be found).
    const std::string& PictureName() const { return m_pictureName; }

    // From `source` to `destination` (world positions) in `duration`: fades in over the first tenth,
    // grows from `startScale` to 1, moves from 5 percent of the duration on.
    Engine::Sequence Fly(Engine::Vector3 source, Engine::Vector3 destination, float duration,
                         float startScale, Callback onComplete = {});
    // Fades and shrinks to nothing.
    Engine::Sequence Disappear(float duration, Callback onComplete = {});
    // Puts the counter at a world position at once.
    void PlaceAt(Engine::Vector3 world);

    // Coin picture tier of an amount: up to 100 -> 0, 500 -> 1, 1000 -> 2, 2500 -> 3, 5000 -> 4, above -> 5.
    static int CoinTier(std::int64_t amount);
    // The tier wrapped onto the pictures given (none: -1).
    static int CoinPictureIndex(std::int64_t amount, int pictureCount);
    static Ribbon RibbonOf(PayoutType type);
    // The count, or for ribbon kinds the duration in its single highest unit ("90m" -> "2h").
    static std::string CountText(const Payout& payout);
    // The picture's resource name; coins take theirs from `coinPictures`. Empty when there is none.
    static std::string PictureOf(const Payout& payout, const std::vector<std::string>& coinPictures);

    // The counter's widgets under a new child of `parent` (a 200 x 200 rectangle).
    static PayoutCounter* Create(Engine::Node* parent, const char* name);

protected:
    void OnDestroy() override;

private:
    Payout m_payout;
    std::string m_pictureName;
    Engine::Sequence m_tween;
};

} // namespace SW::UI::Rewards
