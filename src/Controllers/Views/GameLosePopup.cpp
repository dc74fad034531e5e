/*
 * Drives the popup shown after a lost level, which moves through three states: an offer to buy a
 * catch-up, the list of what is lost, and game over with a replay. Build creates the widgets of
 * all three states once, ShouldOpen stores the GameResult and fills in what depends on it, and
 * RefreshUI shows or hides sections for the current state. The close button steps to the next
 * state and finally exits, while the action button pays for the catch-up or starts the replay.
 * Both handlers read m_results and m_currentState, so ShouldOpen has to accept a result before a
 * click can do more than give feedback.
 */
#include "Controllers/Views/GameLosePopup.hpp"

#include "Appendix/Feedbacks.hpp"
#include "Appendix/Player.hpp"
#include "Appendix/Timeline.hpp"
#include "Controllers/Views/OutOfLifePopup.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/HorizontalOrVerticalLayoutGroup.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Features/CrownAssist/CrownAssistLedger.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Features/Lives/LivesManager.hpp"
#include "Framework/UI/UIManager.hpp"
#include "Models/Game/WalletCurrency.hpp"
#include "UI/BoosterFragment.hpp"
#include "UI/GameTexts.hpp"
#include "UI/HudIcons.hpp"
#include "UI/ItemCounter.hpp"
#include "UI/UIBuilder.hpp"

#include <algorithm>
#include <string>

namespace SW::Controllers::Views
{
using namespace Models::Game;
using Appendix::Feedbacks;
using Norva::Features::Economy::Wallet;
using SW::UI::GameTexts;
using SW::UI::UIBuilder;
using SW::UI::UISkin;

// The price in coins for carrying on. For a full storage it grows with the FullStorage entries
// already in Catchups: none gives 100, one gives 150, two give 200, and from three on it stays at
// 200.
int GameLosePopup::CatchupPrice(const GameResult& results)
{
    // Other reasons return before the count, so FullStorage catch-ups taken earlier in the level
    // do not raise the price after a time-up.
    if (results.Reason != GameplayStopReason::LevelFailure_FullStorage)
        return 100;
    const auto used =
        std::count(results.Outcome.Catchups.begin(), results.Outcome.Catchups.end(), Catchup::FullStorage);
    return used <= 2 ? 100 + 50 * static_cast<int>(used) : 200;
}

// Without stored results this is false, so callers that tell just two cases apart fall into the
// full-storage one.
bool GameLosePopup::IsTimeUp() const
{
    return m_results && m_results->Reason == GameplayStopReason::LevelFailure_Timeup;
}

// Takes over the result of the lost level and prepares the widgets for it. Returning false refuses
// the opening and leaves the stored result, state and price as they were.
bool GameLosePopup::ShouldOpen(const std::any& parameters, std::function<void()>& onOpenCallback)
{
    onOpenCallback = nullptr;
    // The pointer form of any_cast yields null instead of throwing when the parameters are empty
    // or hold another type.
    const auto* results = std::any_cast<GameResult>(&parameters);
    if (results == nullptr)
        return false;
    // A copy is kept because the button handlers need the result long after this call has
    // returned.
    m_results = *results;
    m_currentState = State::CatchUp;
    // Worked out once per opening, so the price on the button and the amount debited later are the
    // same number.
    m_catchupPrice = CatchupPrice(*m_results);
    if (m_catchupFullStorageLabel != nullptr)
    {
        // The capacity is passed twice because the bar is full: 7 and 7, or 10 and 10 with
        // ExtraStorage. The text is also set after a time-up, where RefreshUI keeps its section
        // hidden.
        const int capacity = m_results->Params.ExtraStorage ? 10 : 7;
        m_catchupFullStorageLabel->SetText(GameTexts::Format("counter.ratio.format", capacity, capacity));
    }

    if (m_starsLabel != nullptr)
        m_starsLabel->SetText(GameTexts::Format("counter.additive.format", m_results->Outcome.Stars));
    if (m_starsFragment != nullptr)
        m_starsFragment->SetActive(m_results->Outcome.Stars > 0);
    if (m_specialCountersFragment != nullptr)
    {
        // Counters from an earlier opening go first, or they would pile up. Walking from the last
        // child to the first keeps the remaining indexes valid while children disappear.
        for (std::size_t i = m_specialCountersFragment->ChildCount(); i > 0; --i)
            Engine::Node::DestroyImmediate(m_specialCountersFragment->Child(i - 1));
        for (const auto& [type, count] : m_results->Outcome.SpecialItems)
        {
            SW::UI::ItemCounter* counter = SW::UI::ItemCounter::Create(m_specialCountersFragment, 110, true);
            counter->SetCount(count, type);
            counter->ToggleOptionalCross(true);
        }
        // With no special items the whole row is hidden rather than left as an empty gap.
        m_specialCountersFragment->SetActive(!m_results->Outcome.SpecialItems.empty());
    }
    if (m_crownFragment != nullptr)
    {
        using Norva::Features::Metagameplay::CrownAssistLedger;
        // The row needs both the unlocked feature and a tier above 0. The icon is looked up only
        // under that condition, so CrownOf is not asked for tier 0 here.
        const int tier = CrownAssistLedger::CurrentTier();
        const bool show =
            Appendix::Timeline::CanUseFeature(Appendix::Timeline::Feature::CrownAssist) && tier > 0;
        m_crownFragment->SetActive(show);
        if (show)
            SW::UI::HudIcons::Show(m_crownImage, SW::UI::HudIcons::CrownOf(tier));
    }
    // Comes last because it reads the result through IsTimeUp and prints the price, both set
    // above.
    RefreshUI(State::CatchUp);
    return true;
}

// Sets the popup completely for the given state instead of changing what differs from the previous
// one, so it does not matter which state came before. Widgets are tested for null one by one, and
// a missing one does not stop the others from being updated.
void GameLosePopup::RefreshUI(State state)
{
    m_currentState = state;
    const bool timeUp = IsTimeUp();
    // GameOver is tested before the reason, so a time-up and a full storage end on the same title;
    // the reason matters in the CatchUp and Losses states. The button caption below follows the
    // same order.
    if (m_titleLabel != nullptr)
        m_titleLabel->SetText(GameTexts::Get(state == State::GameOver ? "game.lose.over.title"
                                             : timeUp                 ? "game.lose.timeup.title"
                                                                      : "game.lose.full.title"));
    if (m_actionButtonLabel != nullptr)
        m_actionButtonLabel->SetText(GameTexts::Get(state == State::GameOver ? "game.lose.over.btn"
                                                    : timeUp                 ? "game.lose.timeup.btn"
                                                                             : "game.lose.full.btn"));
    // The price goes away at game over, where the button replays the level and debits no coins.
    if (m_actionButtonQualifier != nullptr)
        m_actionButtonQualifier->SetActive(state != State::GameOver);
    if (m_actionButtonQualifierLabel != nullptr)
        m_actionButtonQualifierLabel->SetText(std::to_string(m_catchupPrice));
    if (m_lossesFragment != nullptr)
        m_lossesFragment->SetActive(state == State::Losses);
    if (m_boostersFragment != nullptr)
    {
        // Switches the fragment's parent rather than the fragment, so whatever else sits under
        // that parent appears and disappears with it.
        m_boostersFragment->GetNode()->Parent()->SetActive(state == State::GameOver);
        if (state == State::GameOver)
            m_boostersFragment->Setup(Appendix::Player::GetPreselection(Booster::A),
                                      Appendix::Player::GetPreselection(Booster::B));
    }
    // In CatchUp exactly one of the two catch-up sections is wanted, chosen by the reason. In the
    // other states both conditions are false.
    if (m_catchupTimeupFragment != nullptr)
        m_catchupTimeupFragment->SetActive(state == State::CatchUp && timeUp);
    if (m_catchupTimeupLabel != nullptr)
        m_catchupTimeupLabel->SetText(GameTexts::Format("time.S.additive.format", CT_TIMEUP_EXTRA_SECONDS));
    if (m_catchupFullStorageFragment != nullptr)
        m_catchupFullStorageFragment->SetActive(state == State::CatchUp && !timeUp);
    if (m_lossesDisclaimer != nullptr)
        m_lossesDisclaimer->SetActive(state == State::Losses);
    // The padding is applied as a negative top offset, which pushes the content's upper edge down:
    // 116 units for Losses, 70 otherwise. The horizontal offset is read back and kept.
    m_layoutTopPadding = state == State::Losses ? 116.0f : 70.0f;
    if (m_popupLayout != nullptr)
        m_popupLayout->SetOffsetMax({m_popupLayout->OffsetMax().x, -m_layoutTopPadding});
}

// Steps CatchUp to Losses to GameOver, and leaves from there. Declining the offer therefore takes
// three clicks, and the catch-up can still be bought after the first of them.
void GameLosePopup::OnCloseButtonClicked()
{
    Feedbacks::Click();
    if (!m_results)
        return;
    switch (m_currentState)
    {
    case State::CatchUp:
        RefreshUI(State::Losses);
        break;
    case State::Losses:
        RefreshUI(State::GameOver);
        break;
    case State::GameOver:
        // The callback captures a copy of the result and not the popup, so it does not rely on the
        // popup's members once the closing animation is over.
        CloseAnimated([results = *m_results] { OnExitRequested(results); });
        break;
    }
}

// In CatchUp and in Losses the button buys the catch-up; at GameOver it replays the level. A path
// that cannot go through returns without closing, so the player can still choose something else.
void GameLosePopup::OnActionButtonClicked()
{
    Feedbacks::Click();
    if (!m_results)
        return;
    if (m_currentState != State::GameOver)
    {
        if (!Wallet::HasEnough(m_catchupPrice, WalletCurrency::Coins))
            return;
        const bool timeUp = IsTimeUp();
        // The debit has the final word: the popup closes and the catch-up is requested only when
        // it reports success, even though the balance was checked just before.
        if (!Wallet::Debit(m_catchupPrice, WalletCurrency::Coins, true, "catchup",
                           timeUp ? "timeup" : "fullstorage", true))
            return;
        const Catchup catchup = timeUp ? Catchup::TimeUp : Catchup::FullStorage;
        CloseAnimated([catchup] { OnCatchupRequested(catchup); });
        return;
    }
    // A replay needs a life. This check precedes ApplySelectedBoosters, so the selection is not
    // applied for a replay that cannot start.
    if (!Norva::Features::Lives::LivesManager::HasLives())
    {
        // Opened additively on top, and this popup stays in GameOver beneath it, so the replay can
        // be tried again afterwards.
        if (auto* ui = Norva::UI::UIManager::Instance())
            ui->OpenViewAdditive(OutOfLifePopup::CT_VIEW, true);
        return;
    }
    const std::vector<Booster> boosters =
        m_boostersFragment != nullptr ? m_boostersFragment->ApplySelectedBoosters() : std::vector<Booster>{};
    // The replay keeps the mode, locale, rank and ExtraStorage of the lost level. The boosters
    // come from the new selection and not from the old parameters.
    const GameParams params(m_results->Params.Gameplay, m_results->Params.Locale, m_results->Params.Rank,
                            m_results->Params.ExtraStorage, boosters);
    CloseAnimated([results = *m_results, params] { OnReplayRequested(results, params); });
}

void GameLosePopup::OnEnable()
{
    BasePopupView::OnEnable();
    // Old subscriptions are dropped before new ones are made, so enabling twice does not make one
    // click run a handler twice.
    m_tokens.clear();
    if (m_actionButton != nullptr)
        m_tokens.push_back(m_actionButton->OnClick.Subscribe([this] { OnActionButtonClicked(); }));
    if (m_closeButton != nullptr)
        m_tokens.push_back(m_closeButton->OnClick.Subscribe([this] { OnCloseButtonClicked(); }));
}

void GameLosePopup::OnDisable()
{
    // The handlers capture this, so they are disconnected while the popup is disabled and cannot
    // act on a hidden popup.
    m_tokens.clear();
    BasePopupView::OnDisable();
}

namespace
{
// A row of the losses: a picture left of its text, the two centred together.
Engine::UI::Text* LossRow(Engine::Node* row, std::string_view icon, const std::string& text, float size,
                          Engine::Color color)
{
    SW::UI::HudIcons::Picture(row, "Icon", icon, {0, 0.5f}, {110, 0}, {90, 90});
    Engine::UI::Text* label = UIBuilder::LabelChild(row, "Label", text, size, color);
    // The insets leave 170 units for the picture on the left and 60 on the other side.
    UIBuilder::RectOf(label->GetNode())->Stretch(170, 0, 60, 0);
    return label;
}
} // namespace

// Builds the node tree and stores the widgets the other methods fill. The sections overlap in the
// same content area and none is hidden here, so the popup is not presentable until ShouldOpen has
// called RefreshUI.
GameLosePopup* GameLosePopup::Build(Engine::Node* parent)
{
    using Engine::Node;
    SW::UI::UIBuilder::PopupFrame frame = SW::UI::UIBuilder::BuildPopup(parent, "GameLosePopup", {900, 1160});
    auto* popup = frame.Root->AddComponent<GameLosePopup>();
    popup->m_titleLabel = frame.Title;
    popup->m_closeButton = frame.CloseButton;
    popup->m_popupLayout = UIBuilder::RectOf(frame.Content);
    Node* content = frame.Content;

    // Catch-up after a time-up: a big "+60s" on a clock badge.
    Node* timeup = UIBuilder::Anchored(content, "CatchupTimeup", {0, 1}, {1, 1}, {0, -330}, {0, 520});
    Node* clock = UIBuilder::Anchored(timeup, "Badge", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {320, 320});
    UIBuilder::Panel(clock, UISkin::Secondary, 160)->RaycastTarget = false;
    // Starts empty because RefreshUI writes the text from CT_TIMEUP_EXTRA_SECONDS, which keeps the
    // label in step with the constant.
    popup->m_catchupTimeupLabel = UIBuilder::LabelChild(clock, "Seconds", "", 110, UISkin::OnColor);
    Node* timeupText = UIBuilder::Anchored(timeup, "Text", {0, 0}, {1, 0}, {0, 40}, {0, 110});
    UIBuilder::LabelChild(timeupText, "Label", GameTexts::Get("game.lose.timeup.description"), 44,
                          UISkin::Ink);
    popup->m_catchupTimeupFragment = timeup;

    // Catch-up after a full bar.
    Node* full = UIBuilder::Anchored(content, "CatchupFullStorage", {0, 1}, {1, 1}, {0, -330}, {0, 520});
    Node* bar = UIBuilder::Anchored(full, "Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {700, 150});
    UIBuilder::Panel(bar, UISkin::Negative, 40)->RaycastTarget = false;
    popup->m_catchupFullStorageLabel = UIBuilder::LabelChild(bar, "Label", "", 90, UISkin::OnColor);
    Node* fullText = UIBuilder::Anchored(full, "Text", {0, 0}, {1, 0}, {0, 40}, {0, 110});
    UIBuilder::LabelChild(fullText, "Label", GameTexts::Get("game.lose.full.description"), 44, UISkin::Ink);
    popup->m_catchupFullStorageFragment = full;

    // What is lost.
    Node* disclaimer = UIBuilder::Anchored(content, "LossesDisclaimer", {0, 1}, {1, 1}, {0, -60}, {0, 110});
    UIBuilder::LabelChild(disclaimer, "Label", GameTexts::Get("game.lose.losses.disclaimer"), 46,
                          UISkin::Ink);
    popup->m_lossesDisclaimer = disclaimer;
    Node* losses = UIBuilder::Anchored(content, "Losses", {0, 1}, {1, 1}, {0, -380}, {0, 480});
    // The rows below are all created at offset 0 and rely on this group to stack them with 16
    // units between.
    auto* row = losses->AddComponent<Engine::UI::VerticalLayoutGroup>();
    row->Spacing = 16;
    row->ChildAlignment = Engine::UI::TextAnchor::UpperCenter;
    // Height is neither forced nor controlled, so rows keep the heights they are created with: 110
    // for life, stars and crown, 150 for the special items.
    row->ChildForceExpandHeight = false;
    row->ChildControlHeight = false;
    Node* life = UIBuilder::Anchored(losses, "Life", {0, 1}, {1, 1}, {0, 0}, {0, 110});
    UIBuilder::Panel(life, Engine::Color{0.95f, 0.88f, 0.86f, 1}, 36)->RaycastTarget = false;
    LossRow(life, SW::UI::HudIcons::CT_LIFE, GameTexts::Get("game.lose.losses.life"), 50, UISkin::Negative);
    Node* stars = UIBuilder::Anchored(losses, "Stars", {0, 1}, {1, 1}, {0, 0}, {0, 110});
    UIBuilder::Panel(stars, Engine::Color{1.0f, 0.95f, 0.8f, 1}, 36)->RaycastTarget = false;
    popup->m_starsLabel = LossRow(stars, SW::UI::HudIcons::CT_STAR, "", 56, UISkin::Ink);
    popup->m_starsFragment = stars;
    Node* specials = UIBuilder::Anchored(losses, "Specials", {0, 1}, {1, 1}, {0, 0}, {0, 150});
    auto* specialRow = specials->AddComponent<Engine::UI::HorizontalLayoutGroup>();
    specialRow->Spacing = 20;
    specialRow->ChildAlignment = Engine::UI::TextAnchor::MiddleCenter;
    // The counters keep the size they were created with in ShouldOpen instead of being stretched
    // across the row.
    specialRow->ChildControlWidth = false;
    specialRow->ChildControlHeight = false;
    specialRow->ChildForceExpandWidth = false;
    popup->m_specialCountersFragment = specials;
    Node* crown = UIBuilder::Anchored(losses, "Crown", {0, 1}, {1, 1}, {0, 0}, {0, 110});
    UIBuilder::Panel(crown, Engine::Color{1.0f, 0.92f, 0.6f, 1}, 36)->RaycastTarget = false;
    // The first crown is a placeholder picture; ShouldOpen swaps in the one for the current tier
    // before the row is shown.
    popup->m_crownImage = SW::UI::HudIcons::Picture(crown, "Tier", SW::UI::HudIcons::CT_CROWN_1, {0.5f, 0.5f},
                                                    {0, 0}, {100, 100});
    popup->m_crownFragment = crown;
    popup->m_lossesFragment = losses;

    // Replay with boosters.
    Node* boostersArea = UIBuilder::Anchored(content, "BoostersArea", {0, 1}, {1, 1}, {0, -330}, {0, 420});
    Node* boostersTitle = UIBuilder::Anchored(boostersArea, "Title", {0, 1}, {1, 1}, {0, -40}, {0, 80});
    UIBuilder::LabelChild(boostersTitle, "Label", GameTexts::Get("game.lose.boosters.title"), 46,
                          UISkin::Ink);
    popup->m_boostersFragment = SW::UI::BoosterFragment::Build(boostersArea);
    popup->m_boostersFragment->GetNode()->GetComponent<Engine::UI::RectTransform>()->SetAnchoredPosition(
        {0, -40});

    // Created without a caption, since RefreshUI chooses it by state and reason.
    popup->m_actionButton =
        SW::UI::UIBuilder::BottomPill(content, "ActionButton", "", UISkin::Primary, {0, 110}, {740, 160});
    popup->m_actionButtonLabel = SW::UI::UIBuilder::CaptionOf(popup->m_actionButton);
    popup->m_actionButtonLabel->SetFontSize(56);
    // The inset of 250 keeps the caption clear of the 230 wide price chip placed at the button's
    // right end below.
    if (auto* rect = popup->m_actionButtonLabel->GetNode()->GetComponent<Engine::UI::RectTransform>())
        rect->Stretch(30, 0, 250, 0);
    // The chip is attached to the button's child named Face, so this line depends on BottomPill
    // creating a child with that name.
    Node* chip = UIBuilder::Anchored(popup->m_actionButton->GetNode()->Find("Face"), "Price", {1, 0.5f},
                                     {1, 0.5f}, {-125, 0}, {230, 110});
    popup->m_actionButtonQualifierLabel = SW::UI::UIBuilder::CoinChip(chip, UISkin::Gold, 56);
    popup->m_actionButtonQualifier = chip;

    SW::UI::UIBuilder::Attach(*popup, frame);
    return popup;
}

} // namespace SW::Controllers::Views
