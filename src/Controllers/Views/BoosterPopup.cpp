/*
 * Runs the stop between two levels: it shows the next level's number, the boosters and the crown
 * assist, then announces the chosen game. ShouldOpen takes a snapshot of the next game's
 * parameters, which the play button later combines with the selected boosters and sends through
 * OnPlayRequested once the popup has closed. Half a second after the opening animation, one due
 * tutorial or discovery may appear. CloseAnimated and OnDisable both cancel that delay, so a popup
 * on its way out does not start a tutorial.
 */
#include "Controllers/Views/BoosterPopup.hpp"

#include "Appendix/Feedbacks.hpp"
#include "Appendix/Player.hpp"
#include "Appendix/Timeline.hpp"
#include "Controllers/Views/CrownAssistFragment.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/NodeTemplate.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "UI/BoosterFragment.hpp"
#include "UI/GameTexts.hpp"
#include "UI/TutorialOverlay.hpp"
#include "UI/UIBuilder.hpp"

namespace SW::Controllers::Views
{
using namespace Models::Game;
using Appendix::Feedbacks;
using Appendix::Timeline;
using SW::UI::GameTexts;
using SW::UI::UIBuilder;
using SW::UI::UISkin;

// Fills the view before it is seen and never refuses to open. It does not call the base version
// and clears the open callback itself. The parameters are kept in m_params, so the level named in
// the title is the one the play button starts.
bool BoosterPopup::ShouldOpen(const std::any&, std::function<void()>& onOpenCallback)
{
    onOpenCallback = nullptr;
    m_params = Appendix::Player::GetNextGameParams();
    if (m_titleLabel != nullptr)
        m_titleLabel->SetText(GameTexts::Format("level.format", m_params.Rank));
    if (m_boostersFragment != nullptr)
        m_boostersFragment->Setup(Appendix::Player::GetPreselection(Booster::A),
                                  Appendix::Player::GetPreselection(Booster::B));
    if (m_crownAssistFragment != nullptr)
    {
        // The fragment is hidden while the feature is not available, yet Setup runs either way, so
        // its figures are already right when it is shown.
        m_crownAssistFragment->GetNode()->SetActive(Timeline::CanUseFeature(Timeline::Feature::CrownAssist));
        m_crownAssistFragment->Setup();
    }
    return true;
}

void BoosterPopup::OpenAnimated(std::function<void()> _onComplete)
{
    // Raised before the animation, so AreEventsScheduled already answers true while the popup is
    // still opening.
    m_eventsScheduled = true;
    BasePopupView::OpenAnimated(
        [this, _onComplete = std::move(_onComplete)]
        {
            if (_onComplete)
                _onComplete();
            // The caller's callback comes first, then the delay. Killing an earlier delay keeps
            // one timer at most, and the link ties the new one to the popup's node.
            m_eventsDelay.Kill();
            m_eventsDelay = Engine::Tweens::Delay(
                                0.5f, [this] { DisplayEventsIfNeeded(); }, true)
                                .SetLink(GetNode());
        });
}

// The delay is stopped before the animation begins; left running, it could open a tutorial over a
// popup that is closing. A tutorial already open is closed as well.
void BoosterPopup::CloseAnimated(std::function<void()> _onComplete)
{
    m_eventsDelay.Kill();
    m_eventsScheduled = false;
    ClosePendingTutorialIfNeeded();
    BasePopupView::CloseAnimated(std::move(_onComplete));
}

void BoosterPopup::DisplayEventsIfNeeded()
{
    // Lowered before the check, so nothing counts as scheduled any more even if the popup has been
    // disabled. A tutorial that is due but cannot be shown still uses up this showing: when
    // booster A's fails, booster B's is not tried.
    m_eventsScheduled = false;
    if (!IsActiveAndEnabled())
        return;
    // One a showing, the first one due.
    if (Timeline::MustTriggerEvent(Timeline::Event::Tutorial_Booster_A))
        (void)DisplayTutorial(Timeline::Event::Tutorial_Booster_A);
    else if (Timeline::MustTriggerEvent(Timeline::Event::Tutorial_Booster_B))
        (void)DisplayTutorial(Timeline::Event::Tutorial_Booster_B);
    else if (Timeline::MustTriggerEvent(Timeline::Event::Discover_CrownAssist) &&
             m_crownAssistFragment != nullptr)
    {
        // The discovery is marked as soon as its bubble is requested, unlike the tutorials, which
        // are marked from the overlay's own callback.
        m_crownAssistFragment->DisplayInfoBubble();
        Timeline::MarkTriggeredEvent(Timeline::Event::Discover_CrownAssist);
    }
}

// Picks the texts and target for the event, checks that template and target exist, and only then
// replaces any open tutorial. Each failing path returns false without marking the event.
bool BoosterPopup::DisplayTutorial(Timeline::Event event)
{
    const char* title = nullptr;
    std::string description;
    Engine::Node* target = nullptr;
    switch (event)
    {
    case Timeline::Event::Tutorial_Booster_A:
        title = "booster.A.title";
        description = GameTexts::Format("tutorial.booster_A.description.format", 3);
        target = m_boostersFragment != nullptr ? m_boostersFragment->BoosterA_Target() : nullptr;
        break;
    case Timeline::Event::Tutorial_Booster_B:
        title = "booster.B.title";
        description = GameTexts::Format("tutorial.booster_B.description.format", 30);
        target = m_boostersFragment != nullptr ? m_boostersFragment->BoosterB_Target() : nullptr;
        break;
    default:
        return false;
    }
    auto* targetRect = target != nullptr ? target->GetComponent<Engine::UI::RectTransform>() : nullptr;
    if (m_tutorialTemplate == nullptr || targetRect == nullptr)
    {
        Engine::Log::Error(
            Engine::LogTag::SW,
            "the booster popup has no tutorial overlay or booster button: the tutorial is not shown");
        return false;
    }
    ClosePendingTutorialIfNeeded();
    auto* overlay = m_tutorialTemplate->Instantiate<SW::UI::TutorialOverlay>(GetNode());
    if (overlay == nullptr)
    {
        Engine::Log::Error(Engine::LogTag::SW, "the tutorial overlay template makes no TutorialOverlay");
        return false;
    }
    // The callback captures the event and not the popup, so marking it does not depend on the
    // popup still being there.
    overlay->Open(GameTexts::Get(title), description, targetRect, false, nullptr,
                  [event] { Timeline::MarkTriggeredEvent(event); });
    m_pendingTutorial = overlay;
    // The raw overlay pointer cannot tell whether the overlay is gone, so the node is watched
    // through a weak pointer beside it. The two are set and cleared together.
    m_pendingTutorialNode = overlay->GetNode()->WeakFromThis();
    return true;
}

SW::UI::TutorialOverlay* BoosterPopup::PendingTutorial() const
{
    // A node can still be held by someone after it was destroyed, so a successful lock is not
    // enough and IsDestroyed is asked too.
    const auto node = m_pendingTutorialNode.lock();
    return node != nullptr && !node->IsDestroyed() ? m_pendingTutorial : nullptr;
}

// Can be called with no tutorial open: it then only clears the two fields. Close comes before the
// clearing because PendingTutorial needs both of them.
void BoosterPopup::ClosePendingTutorialIfNeeded()
{
    if (SW::UI::TutorialOverlay* overlay = PendingTutorial())
        overlay->Close();
    m_pendingTutorial = nullptr;
    m_pendingTutorialNode.reset();
}

void BoosterPopup::OnBoosterButtonClicked(Booster)
{
    ClosePendingTutorialIfNeeded();
}

void BoosterPopup::OnPlayButtonClicked()
{
    Feedbacks::Click();
    // The selection is applied before the popup starts to close. Without a fragment the level
    // starts with an empty booster list.
    const std::vector<Booster> boosters =
        m_boostersFragment != nullptr ? m_boostersFragment->ApplySelectedBoosters() : std::vector<Booster>{};
    const GameParams params(m_params.Gameplay, m_params.Locale, m_params.Rank, m_params.ExtraStorage,
                            boosters);
    // The parameters are captured by value and the event is raised from the closing's callback, so
    // listeners hear of the game after the popup is done and nothing is read from its members.
    CloseAnimated([params] { OnPlayRequested(params); });
}

void BoosterPopup::OnEnable()
{
    BasePopupView::OnEnable();
    m_tokens.clear();
    // This event belongs to the class and not to one fragment, so a click in any booster fragment
    // arrives here while the popup is enabled.
    m_tokens.push_back(SW::UI::BoosterFragment::OnBoosterClicked.Subscribe(
        [this](Booster booster) { OnBoosterButtonClicked(booster); }));
    if (m_playButton != nullptr)
        m_tokens.push_back(m_playButton->OnClick.Subscribe([this] { OnPlayButtonClicked(); }));
    if (m_closeButton != nullptr)
        m_tokens.push_back(m_closeButton->OnClick.Subscribe([this] { OnCloseButtonClicked(); }));
}

void BoosterPopup::OnDisable()
{
    m_tokens.clear();
    // A popup can be disabled without passing through CloseAnimated, so the delay is cancelled
    // here too.
    m_eventsDelay.Kill();
    m_eventsScheduled = false;
    BasePopupView::OnDisable();
}

BoosterPopup* BoosterPopup::Build(Engine::Node* parent)
{
    using Engine::Node;
    SW::UI::UIBuilder::PopupFrame frame = SW::UI::UIBuilder::BuildPopup(parent, "BoosterPopup", {900, 1080});
    auto* popup = frame.Root->AddComponent<BoosterPopup>();
    popup->m_titleLabel = frame.Title;
    popup->m_closeButton = frame.CloseButton;
    Node* subtitle = UIBuilder::Anchored(frame.Content, "Subtitle", {0, 1}, {1, 1}, {0, -50}, {0, 80});
    UIBuilder::LabelChild(subtitle, "Label", GameTexts::Get("boosters.title"), 46, UISkin::Ink);
    Node* boosters = UIBuilder::Anchored(frame.Content, "BoostersArea", {0, 1}, {1, 1}, {0, -260}, {0, 280});
    popup->m_boostersFragment = SW::UI::BoosterFragment::Build(boosters);
    Node* crown = UIBuilder::Anchored(frame.Content, "CrownArea", {0, 1}, {1, 1}, {0, -560}, {0, 220});
    popup->m_crownAssistFragment = CrownAssistFragment::Build(crown);
    // Made on the first Build and shared by every later popup; the static keeps the template alive
    // until the program ends.
    static const auto tutorial = SW::UI::TutorialOverlay::CreateTemplate();
    popup->m_tutorialTemplate = tutorial;
    popup->m_playButton = SW::UI::UIBuilder::BottomPill(
        frame.Content, "PlayButton", GameTexts::Get("btn.play"), UISkin::Primary, {0, 110}, {600, 160});
    SW::UI::UIBuilder::Attach(*popup, frame);
    return popup;
}

} // namespace SW::Controllers::Views
