/*
 * Builds two demo scenes inside the active scene: a sheet that shows each reward container closed
 * and opened, and a live overlay with a star chest. Both start from MakeCanvas, which sets the
 * resource cache and the default font before the containers or the overlay are made. BuildSheet
 * poses its containers at once. BuildOverlay only wires up the overlay manager and adds a
 * RewardsDemo component, whose Start runs the script that displays the reward and taps it once.
 */
#include "UI/Rewards/RewardsDemo.hpp"

#include "Engine/Resources/ResourceCache.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/Scene.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/CanvasScaler.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "Features/Economy/Reward.hpp"
#include "Framework/FX/HapticManager.hpp"
#include "Framework/Sound/SoundManager.hpp"
#include "Framework/UI/OverlayManager.hpp"
#include "UI/HudResources.hpp"
#include "UI/Rewards/GiftBox.hpp"
#include "UI/Rewards/RewardOverlay.hpp"
#include "UI/Rewards/SafeVault.hpp"
#include "UI/Rewards/TreasureChest.hpp"
#include "UI/UISkin.hpp"

namespace SW::UI::Rewards
{

namespace
{
using Norva::Features::Economy::Payout;
using Norva::Features::Economy::PayoutType;

Engine::Node* MakeCanvas(Engine::Resources::ResourceCache& resources)
{
    HudResources::SetCache(&resources);
    std::shared_ptr<Engine::Resources::FontAtlas> font;
    // The second name is tried only when the first is not found; if both fail, the default font
    // stays as it was.
    if (resources.TryGetFont("Comfortaa-Bold", font) || resources.TryGetFont("bold", font))
        Engine::UI::Text::SetDefaultFont(font.get()); // the cache keeps it
    Engine::Scene* scene = Engine::SceneManager::ActiveScene();
    Engine::Node* services = scene->CreateNode("Services");
    services->CreateChild("Sounds")->AddComponent<Norva::Sound::SoundManager>();
    services->CreateChild("Haptics")->AddComponent<Norva::FX::HapticManager>();
    Engine::Node* canvas = scene->CreateNode("Canvas");
    auto* scaler = canvas->AddComponent<Engine::UI::CanvasScaler>();
    // BuildSheet counts on this width: its four columns of 270 add up to 1080.
    scaler->ReferenceResolution = {1080, 1920};
    scaler->MatchWidthOrHeight = 0.0f;
    canvas->AddComponent<Engine::UI::Canvas>();
    canvas->AddComponent<Engine::UI::RectTransform>();
    auto* background = canvas->CreateChild("Background")->AddComponent<Engine::UI::RectTransform>();
    background->Stretch();
    background->GetNode()->AddComponent<Engine::UI::Image>()->SetColor(SW::UI::UISkin::SkyDeep);
    return canvas;
}

// The anchor is the parent's top left corner, so positions run right with a positive x and down
// with a negative y. Scaled by 0.56, a cell of 420 covers about 235, which fits the sheet's pitch
// of 270.
Engine::UI::RectTransform* Cell(Engine::Node* parent, Engine::Vector2 position)
{
    auto* rect = parent->CreateChild("Cell")->AddComponent<Engine::UI::RectTransform>();
    rect->SetAnchors({0, 1}, {0, 1});
    rect->SetSizeDelta({420, 420});
    rect->SetAnchoredPosition(position);
    rect->GetNode()->SetLocalScale(0.56f);
    return rect;
}

// Shows a container as its opening clip leaves it, without the light.
void ShowOpened(RewardContainer* container)
{
    (void)container->m_animation->Sample(container->OpeningClipName(), 10.0f);
    // Comes after the sample, so that a value the clip may write to the rays cannot undo it.
    container->m_raysGroup->Alpha = 0.0f;
}
} // namespace

bool RewardsDemo::BuildSheet(Engine::Resources::ResourceCache& resources)
{
    Engine::Node* canvas = MakeCanvas(resources);
    // Seven gift boxes (i from 0 to 6), five chests (7 to 11) and the safe (12); the limits in the
    // branches below must change together with this count.
    constexpr int kTypes = 13;
    for (int k = 0; k < kTypes * 2; ++k)
    {
        // Each container takes two neighbouring cells, closed and then opened. For k = 15, i is 7
        // and the cell is an opened one: the Generic chest in column 3 of row 3, at (945, -960).
        const bool opened = (k % 2) == 1;
        const int i = k / 2;
        const Engine::Vector2 position{135.0f + 270.0f * static_cast<float>(k % 4),
                                       -150.0f - 270.0f * static_cast<float>(k / 4)};
        Engine::Node* node = Cell(canvas, position)->GetNode();
        RewardContainer* container = nullptr;
        if (i < 7)
        {
            auto* gift = node->AddComponent<GiftBox>();
            gift->Setup(static_cast<GiftBox::Type>(i));
            container = gift;
        }
        else if (i < 12)
        {
            auto* chest = node->AddComponent<TreasureChest>();
            chest->Setup(static_cast<TreasureChest::Type>(i - 7));
            container = chest;
        }
        else
        {
            auto* vault = node->AddComponent<SafeVault>();
            vault->Setup();
            container = vault;
        }
        // The results of Setup are not used, so a missing look is what stops the sheet here; the
        // cells built before it stay in the scene.
        if (!container->Look())
            return false;
        if (opened)
            ShowOpened(container);
    }
    return true;
}

bool RewardsDemo::BuildOverlay(Engine::Resources::ResourceCache& resources)
{
    Engine::Node* canvas = MakeCanvas(resources);
    Engine::Node* overlays = canvas->CreateChild("Overlays");
    overlays->AddComponent<Engine::UI::RectTransform>()->Stretch();
    auto* manager = Engine::SceneManager::ActiveScene()
                        ->CreateNode("OverlayManager")
                        ->AddComponent<Norva::UI::OverlayManager>();
    manager->m_container = overlays;
    manager->m_rewardOverlayTemplate = RewardOverlay::CreateTemplate();
    // Added last, because its Start displays an overlay through the manager, whose container and
    // template must be set by then.
    manager->GetNode()->AddComponent<RewardsDemo>();
    return true;
}

void RewardsDemo::Start()
{
    StartRoutine(Script());
}

Engine::Routine RewardsDemo::Script()
{
    auto reward = Norva::Features::Economy::Reward::Create(
        {Payout{PayoutType::Coins, 2500}, Payout{PayoutType::Jokers_B, 2},
         Payout{PayoutType::LimitedTimeInfiniteLives, 60}});
    RewardOverlay* overlay =
        Norva::UI::OverlayManager::DisplayTreasure(TreasureChest::Type::StarChest, reward, "reward", "demo");
    if (overlay == nullptr)
        co_return;
    // The overlay's node may be destroyed during the wait, so a weak reference is taken before it
    // and checked before the raw pointer is used again.
    auto weak = overlay->GetNode()->WeakFromThis();
    co_await Engine::RealtimeSeconds(1.0f);
    // The first tap opens the chest; the second (which would deliver) is left to the viewer.
    if (!weak.expired())
        overlay->OnOverlayClicked();
}

} // namespace SW::UI::Rewards
