/*
 * Builds the whole game scene in one pass and returns pointers to its main parts. The services
 * come first, then the play field, the canvas with the main and game screens, the info layer, the
 * reward flights and the view manager, which receives the popups as factories. The order matters:
 * the field takes its picking area from the game view, and the flights look for pictures, counters
 * and a home destination in views that already stand. The sound manager's Build comes last.
 */
#include "Controllers/Scenes/GameScene.hpp"

#include "Controllers/Game/GameAnimator.hpp"
#include "Controllers/Game/GameEffects.hpp"
#include "Controllers/Game/NextLevelPreloader.hpp"
#include "Controllers/Game/PlaygroundManager.hpp"
#include "Controllers/Scenes/OverlayAnimator.hpp"
#include "Controllers/Views/AppRatingPopup.hpp"
#include "Controllers/Views/BoosterPopup.hpp"
#include "Controllers/Views/CoinChallengePopup.hpp"
#include "Controllers/Views/DailyGiftPopup.hpp"
#include "Controllers/Views/DebuggerPopup.hpp"
#include "Controllers/Views/GameLosePopup.hpp"
#include "Controllers/Views/GameView.hpp"
#include "Controllers/Views/GameViewTemplate.hpp"
#include "Controllers/Views/GameWinPopup.hpp"
#include "Controllers/Views/HomeView.hpp"
#include "Controllers/Views/LanguagesPopup.hpp"
#include "Controllers/Views/LeaveGameAsk.hpp"
#include "Controllers/Views/LevelChestPopup.hpp"
#include "Controllers/Views/MainView.hpp"
#include "Controllers/Views/OutOfLifePopup.hpp"
#include "Controllers/Views/PausePopup.hpp"
#include "Controllers/Views/PerkBuyPopup.hpp"
#include "Controllers/Views/PlayerEditionPopup.hpp"
#include "Controllers/Views/SettingsPopup.hpp"
#include "Controllers/Views/StarChestPopup.hpp"
#include "Controllers/Views/StarTournamentPopup.hpp"
#include "Controllers/Views/TeamInfosPopup.hpp"
#include "Controllers/Views/WeeklyChallengeIntroPopup.hpp"
#include "Controllers/Views/WeeklyChallengePopup.hpp"
#include "Engine/App/Screen.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/NodeTemplate.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/CanvasScaler.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Features/Reviews/AppReviewManager.hpp"
#include "Framework/Core/CameraManager.hpp"
#include "Framework/FX/HapticManager.hpp"
#include "Framework/FX/Particles/ParticleManager.hpp"
#include "Framework/Pool/Pool.hpp"
#include "Framework/Sound/SoundManager.hpp"
#include "Framework/UI/OverlayManager.hpp"
#include "Framework/UI/UIManager.hpp"
#include "Framework/UI/UIParticleSystem.hpp"
#include "Models/Game/ItemType.hpp"
#include "UI/ActionPopup.hpp"
#include "UI/CurrencyCounter.hpp"
#include "UI/HudIcons.hpp"
#include "UI/HudResources.hpp"
#include "UI/InfoBubbleOverlay.hpp"
#include "UI/LifeCounter.hpp"
#include "UI/ParticleTargetEffector.hpp"
#include "UI/Rewards/RewardOverlay.hpp"
#include "UI/Rewards/WeeklyRewardOverlay.hpp"
#include "UI/UIBuilder.hpp"

#include <string>
#include <vector>

namespace SW::Controllers::Scenes
{

using Engine::Node;

namespace
{
// The picture a counter shows, so that what flies to it looks like what it counts.
Engine::UI::Sprite ReceiverSprite(std::string_view tag)
{
    Engine::UI::Sprite sprite;
    Node* node = OverlayAnimator::TryGetReceiverNode(tag);
    if (node == nullptr)
        return sprite;
    // The images are tried in the order they were collected and the first with a valid texture
    // wins. If nothing carries the tag, or none of its images has a texture, the caller gets the
    // untouched default sprite.
    std::vector<Engine::UI::Image*> images;
    node->GetComponentsInChildren<Engine::UI::Image>(images, true);
    for (Engine::UI::Image* image : images)
        if (image->GetSprite().Texture != Engine::Render::kInvalidId)
            return image->GetSprite();
    return sprite;
}

// Reward flights draw above every view and popup.
void BuildFlights(Engine::Scene* scene, OverlayAnimator* animator)
{
    // Every emitter becomes a child of this one node, whose canvas sorts at 10, over the info
    // layer's 5.
    Node* overlays = scene->CreateNode("Flights");
    overlays->AddComponent<Engine::UI::Canvas>()->SortingOrder = 10;
    auto* scaler = overlays->AddComponent<Engine::UI::CanvasScaler>();
    scaler->MatchWidthOrHeight = 0.0f;
    // Particle units of ten reference units, whatever the screen's size.
    const float unit = 10.0f * scaler->ComputeScale(static_cast<float>(Engine::Screen::Width()),
                                                    static_cast<float>(Engine::Screen::Height()));
    // Makes one emitter: a child stretched over the whole canvas, with a particle system and an
    // effector pointing to it. The effector is what the caller keeps, since OverlayAnimator starts
    // a flight by calling Emit on it.
    auto flight = [overlays, unit](const std::string& name, const Engine::UI::Sprite& sprite, float size)
    {
        Node* node = overlays->CreateChild(name);
        node->AddComponent<Engine::UI::RectTransform>()->Stretch();
        auto* particles = node->AddComponent<Norva::UI::UIParticleSystem>();
        particles->Texture = sprite;
        // The scale is worked out once, when the scene is built. With a canvas scale of 0.5 a unit
        // is 10 * 0.5 = 5, so a start size of 8 comes to 40 on screen, which is 80 reference
        // units.
        particles->Scale = {unit, unit, unit};
        particles->DefaultStartSize = size;
        particles->EndSizeFactor = 0.7f;
        particles->SpinSpeed = 90.0f;
        auto* effector = node->AddComponent<SW::UI::ParticleTargetEffector>();
        effector->m_uiParticles = particles;
        return effector;
    };
    using Currency = Norva::Features::Economy::Currency;
    Engine::UI::Sprite star, coin;
    // A missing picture is logged and no more. The emitter is still made, so OverlayAnimator does
    // not take the flight for absent and drop the request.
    if (!SW::UI::HudIcons::TryGetItemIcon(static_cast<std::int32_t>(Models::Game::ItemType::Star), star))
        Engine::Log::Error(Engine::LogTag::SW,
                           "the star icon is missing: star flights fly without a picture");
    if (!SW::UI::HudResources::TryGetSprite("items/icons/Special_Coin", coin))
        Engine::Log::Error(Engine::LogTag::SW,
                           "the coin icon is missing: coin flights fly without a picture");
    Engine::UI::Sprite life;
    if (!SW::UI::HudIcons::TryGetSprite(SW::UI::HudIcons::CT_LIFE, life))
        Engine::Log::Error(Engine::LogTag::SW, "the life icon is missing: lives fly without a picture");
    animator->m_stars_VFX = flight("StarsFlight", star, 8.0f);
    animator->m_coinsVFX = flight("CoinsFlight", coin, 8.0f);
    animator->m_lives_VFX = flight("LivesFlight", life, 8.0f);
    // Jokers and boosters fly as their icons (the pictures of their buttons), wherever they land.
    auto icon = [](std::string_view id, Currency currency)
    {
        // Two sources in turn: the icon under the given id, then the picture on the tagged
        // receiver. The second can only find nodes that exist by now, so the views have to be
        // built before BuildFlights runs. If both fail, the flight gets a sprite without a
        // texture.
        Engine::UI::Sprite sprite;
        if (!SW::UI::HudIcons::TryGetSprite(id, sprite))
            sprite = ReceiverSprite(OverlayAnimator::ReceiverTag(currency));
        return sprite;
    };
    using SW::UI::HudIcons;
    animator->m_jokers_A_VFX = flight("JokersAFlight", icon(HudIcons::CT_JOKER_A, Currency::Jokers_A), 8.0f);
    animator->m_jokers_B_VFX = flight("JokersBFlight", icon(HudIcons::CT_JOKER_B, Currency::Jokers_B), 8.0f);
    animator->m_jokers_C_VFX = flight("JokersCFlight", icon(HudIcons::CT_JOKER_C, Currency::Jokers_C), 8.0f);
    animator->m_jokers_D_VFX = flight("JokersDFlight", icon(HudIcons::CT_JOKER_D, Currency::Jokers_D), 8.0f);
    animator->m_boosters_A_VFX =
        flight("BoostersAFlight", icon(HudIcons::CT_BOOSTER_A, Currency::Boosters_A), 8.0f);
    animator->m_boosters_B_VFX =
        flight("BoostersBFlight", icon(HudIcons::CT_BOOSTER_B, Currency::Boosters_B), 8.0f);
}
} // namespace

// The returned pointers lead into the scene's own components: Refs owns nothing and is of use only
// as long as the scene keeps them. The resource cache is passed on to the play field and used for
// nothing else here.
GameScene::Refs GameScene::Build(Engine::Scene& target, Engine::Resources::ResourceCache* resources)
{
    Refs refs;
    Engine::Scene* scene = &target;

    // The services wake together, once their authored content is in place. Sound and haptics
    // outlive scenes: when start-up brought them up, this scene uses those.
    Node* services = scene->CreateNode("Services");
    services->SetActive(false);
    auto* sounds = Norva::Sound::SoundManager::Instance();
    // Kept in a local because Build is called on it at the very end, whether it was found running
    // or has just been added.
    if (sounds == nullptr)
        sounds = services->AddComponent<Norva::Sound::SoundManager>();
    if (Norva::FX::HapticManager::Instance() == nullptr)
        services->AddComponent<Norva::FX::HapticManager>();
    auto* particles = services->AddComponent<Norva::FX::Particles::ParticleManager>();
    Controllers::Game::GameEffects::RegisterParticles(*particles);
    // The rating prompt's review flow: a like leads to the platform's review.
    auto* reviews = services->AddComponent<Norva::Features::Reviews::AppReviewManager>();
    auto* pool = services->AddComponent<Norva::Tools::Pool::Pool>();
    pool->m_pooledItems = Controllers::Game::GameAnimator::PooledParticles();
    // From here the services may wake: the particle templates are registered and the pool has its
    // item list. Anything a service needs before it wakes belongs above this line.
    services->SetActive(true);

    refs.Field = Controllers::Game::PlaygroundManager::Create(scene->Root(), resources);
    refs.Field->GetNode()->AddComponent<Controllers::Game::NextLevelPreloader>();
    auto* cameras = services->AddComponent<Norva::Core::CameraManager>();
    (void)cameras;

    Node* canvasNode = scene->CreateNode("Canvas");
    refs.Canvas = canvasNode->AddComponent<Engine::UI::Canvas>();
    canvasNode->AddComponent<Engine::UI::CanvasScaler>()->MatchWidthOrHeight = 0.0f;
    Node* views = canvasNode->CreateChild("Views");
    views->AddComponent<Engine::UI::RectTransform>()->Stretch();
    // Later views draw on top: the screens first, then the popups.
    Views::MainView* main = Views::MainView::Build(views);
    refs.Game = Views::GameViewTemplate::Build(views);
    refs.Field->SetPickingArea(refs.Game->m_pickingArea);

    // Info bubbles over the views.
    Node* infoLayer = scene->CreateNode("InfoLayer");
    infoLayer->AddComponent<Engine::UI::Canvas>()->SortingOrder = 5;
    infoLayer->AddComponent<Engine::UI::CanvasScaler>()->MatchWidthOrHeight = 0.0f;
    Node* infoContainer = infoLayer->CreateChild("Container");
    infoContainer->AddComponent<Engine::UI::RectTransform>()->Stretch();
    auto* overlays = scene->CreateNode("OverlayManager")->AddComponent<Norva::UI::OverlayManager>();
    overlays->m_container = infoContainer;
    overlays->m_infoBubbleOverlayTemplate = SW::UI::InfoBubbleOverlay::CreateTemplate();
    overlays->m_rewardOverlayTemplate = SW::UI::Rewards::RewardOverlay::CreateTemplate();
    overlays->m_weeklyRewardOverlayTemplate = SW::UI::Rewards::WeeklyRewardOverlay::CreateTemplate();

    // Stars and currencies fly from the 3D field (merges, powerballs) to the counters.
    Node* flightsNode = scene->CreateNode("OverlayAnimator");
    // OverlayAnimator subscribes to flight requests in OnEnable. Its node stays inactive until the
    // emitters, the projection and the counters are set, so no request can reach a half-filled
    // animator.
    flightsNode->SetActive(false);
    refs.Flights = flightsNode->AddComponent<OverlayAnimator>();
    BuildFlights(scene, refs.Flights);
    Controllers::Game::PlaygroundManager* field = refs.Field;
    // The field pointer is captured by value through the local above, because refs is a local of
    // Build and a reference to it would dangle once Build returns. The depth is dropped: a point
    // projected to (320, 540) on the screen becomes (320, 540, 0) on the overlay.
    refs.Flights->m_worldToOverlay = [field](Engine::Vector3 world)
    {
        const Engine::Vector2 screen = field->WorldToScreen(world);
        return Engine::Vector3{screen.x, screen.y, 0.0f};
    };
    refs.Flights->m_defaultParticlesSource = refs.Game->GetNode();
    // Rewards opened at home land on the main view's counters; what has no counter there (jokers,
    // boosters) goes into the play button, for the next level.
    refs.Flights->m_coinsCounter = main->m_coinCounter;
    // Like the coin counter, this is a fallback landing point: Fly turns to it only when neither a
    // receiver nor a node with the currency's tag is found. It is also refreshed when a flight of
    // lives completes.
    refs.Flights->m_livesCounter = main->m_lifeCounter;
    // The cast gives null when the panel is missing or of another type. In that case, or when the
    // home view has no play button, the game view's node is the destination.
    auto* home = dynamic_cast<Views::HomeView*>(main->Panel(Views::NavPanel::Home));
    refs.Flights->m_homeDestination = home != nullptr && home->m_playButtonTap != nullptr
                                          ? home->m_playButtonTap->GetNode()
                                          : refs.Game->GetNode();
    flightsNode->SetActive(true);

    // Added after the main and game views, so that RefreshViews runs with both already under the
    // canvas. It also has to exist before the popups are registered with it.
    refs.UI = canvasNode->AddComponent<Norva::UI::UIManager>();
    refs.UI->m_targetCanvas = refs.Canvas;
    refs.UI->RefreshViews();
    // The popups are built the first time they are asked for, above the screens.
    auto lazy = [&refs, views](const std::string& id, auto build)
    {
        // The stored factory holds build by value and nothing else of this function, so it can run
        // long after Build has returned. The outer lambda captures refs by reference, which limits
        // it to calls made within Build. Each popup gets the same parent as the two screens.
        refs.UI->RegisterView(id, views,
                              [build](Node* parent) -> Norva::UI::UIView* { return build(parent); });
    };
    lazy(Views::BoosterPopup::CT_VIEW_ID, [](Node* parent) { return Views::BoosterPopup::Build(parent); });
    lazy(Views::PausePopup::CT_VIEW_ID, [](Node* parent) { return Views::PausePopup::Build(parent); });
    lazy(Views::GameLosePopup::CT_VIEW_ID, [](Node* parent) { return Views::GameLosePopup::Build(parent); });
    lazy(Views::GameWinPopup::CT_VIEW_ID, [](Node* parent) { return Views::GameWinPopup::Build(parent); });
    lazy(Views::PerkBuyPopup::CT_VIEW_ID, [](Node* parent) { return Views::PerkBuyPopup::Build(parent); });
    lazy(Views::OutOfLifePopup::CT_VIEW_ID,
         [](Node* parent) { return Views::OutOfLifePopup::Build(parent); });
    // The settings and what opens from them; the name editor over the settings.
    lazy(Views::SettingsPopup::CT_VIEW_ID, [](Node* parent) { return Views::SettingsPopup::Build(parent); });
    lazy(Views::PlayerEditionPopup::CT_VIEW_ID,
         [](Node* parent) { return Views::PlayerEditionPopup::Build(parent); });
    lazy(Views::LanguagesPopup::CT_VIEW_ID,
         [](Node* parent) { return Views::LanguagesPopup::Build(parent); });
    lazy(Views::AppRatingPopup::CT_VIEW_ID,
         [reviews](Node* parent)
         {
             // The popup gets its review service here, before the view manager receives it. The
             // factory holds a plain pointer to the component on the services node, so that node
             // has to live as long as the popup can be asked for.
             auto* popup = Views::AppRatingPopup::Build(parent);
             popup->m_appReviewManager = reviews;
             return popup;
         });
    lazy(Views::DebuggerPopup::CT_VIEW_ID, [](Node* parent) { return Views::DebuggerPopup::Build(parent); });
    lazy(Views::TeamInfosPopup::CT_VIEW_ID,
         [](Node* parent) { return Views::TeamInfosPopup::Build(parent); });
    lazy(Views::StarTournamentPopup::CT_VIEW_ID,
         [](Node* parent) { return Views::StarTournamentPopup::Build(parent); });
    lazy(Views::DailyGiftPopup::CT_VIEW_ID,
         [](Node* parent) { return Views::DailyGiftPopup::Build(parent); });
    lazy(Views::LevelChestPopup::CT_VIEW_ID,
         [](Node* parent) { return Views::LevelChestPopup::Build(parent); });
    lazy(Views::StarChestPopup::CT_VIEW_ID,
         [](Node* parent) { return Views::StarChestPopup::Build(parent); });
    lazy(Views::CoinChallengePopup::CT_VIEW_ID,
         [](Node* parent) { return Views::CoinChallengePopup::Build(parent); });
    lazy(Views::WeeklyChallengeIntroPopup::CT_VIEW_ID,
         [](Node* parent) { return Views::WeeklyChallengeIntroPopup::Build(parent); });
    lazy(Views::WeeklyChallengePopup::CT_VIEW_ID,
         [](Node* parent) { return Views::WeeklyChallengePopup::Build(parent); });
    lazy("p_generic",
         [](Node* parent) -> Norva::UI::UIView*
         {
             // The template is made at the first request and, being a function static, is kept for
             // the rest of the program and shared by later builds of the scene. Each request
             // instantiates its own node from it. Without a template or a node the factory returns
             // null.
             static const auto popup = SW::UI::ActionPopup::CreateTemplate("p_generic");
             Node* node = popup != nullptr ? popup->Instantiate(parent) : nullptr;
             return node != nullptr ? node->GetComponent<Norva::UI::UIView>() : nullptr;
         });
    // Back (Escape) closes the topmost popup, or asks before leaving the game.
    canvasNode->AddComponent<Controllers::Views::LeaveGameAsk>();

    // The sound sources exist before the settings start the music (the main scene's controller, or
    // whoever builds the scene into a running app, applies them).
    sounds->Build();
    return refs;
}

} // namespace SW::Controllers::Scenes
