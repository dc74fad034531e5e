/*
 * Shows the result of a won level and leads back to the main view. ShouldOpen stores the
 * GameResult and fills the widgets that Build created once, so one popup can serve many results.
 * The buttons work only between OnEnable and OnDisable, and they act on the stored result: the
 * rating buttons report the level's ID, and the action button passes the whole result on after the
 * popup has closed.
 */
#include "Controllers/Views/GameWinPopup.hpp"

#include "Appendix/API.hpp"
#include "Appendix/Feedbacks.hpp"
#include "Controllers/Views/MainView.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/HorizontalOrVerticalLayoutGroup.hpp"
#include "Framework/UI/UIManager.hpp"
#include "UI/GameTexts.hpp"
#include "UI/ItemCounter.hpp"
#include "UI/LevelRatingPanel.hpp"
#include "UI/UIBuilder.hpp"

namespace SW::Controllers::Views
{
using namespace Models::Game;
using Appendix::Feedbacks;
using SW::UI::GameTexts;
using SW::UI::UIBuilder;
using SW::UI::UISkin;

// Accepts only a GameResult: the pointer form of any_cast gives null for an empty or differently
// typed parameter, and the popup is then refused with its previous contents untouched. On success
// the result is copied, because the buttons need it after this call has returned.
bool GameWinPopup::ShouldOpen(const std::any& parameters, std::function<void()>& onOpenCallback)
{
    onOpenCallback = nullptr;
    const auto* results = std::any_cast<GameResult>(&parameters);
    if (results == nullptr)
        return false;
    m_results = *results;
    if (m_starsLabel != nullptr)
        m_starsLabel->SetText(GameTexts::Format("counter.additive.format", m_results->Outcome.Stars));
    // Despite its name this is the plate behind the special items, not behind the stars, so it
    // disappears together with the row when the level gave none.
    if (m_starsBackground != nullptr)
        m_starsBackground->SetActive(!m_results->Outcome.SpecialItems.empty());
    if (m_specialCountersFragment != nullptr)
    {
        // Counters of an earlier result are removed before new ones are added. Going from the last
        // child to the first keeps the remaining indices valid, and immediate destruction means
        // the row never lays out old and new counters together.
        for (std::size_t i = m_specialCountersFragment->ChildCount(); i > 0; --i)
            Engine::Node::DestroyImmediate(m_specialCountersFragment->Child(i - 1));
        for (const auto& [type, count] : m_results->Outcome.SpecialItems)
            SW::UI::ItemCounter::Create(m_specialCountersFragment, 120, false)->SetCount(count, type);
        m_specialCountersFragment->SetActive(!m_results->Outcome.SpecialItems.empty());
    }
    if (m_levelRatingPanel != nullptr)
        m_levelRatingPanel->Clear();
    return true;
}

// Both rating buttons end here. The thanks replace the question in any case, while the report is
// sent only if there is a result to take the level ID from.
void GameWinPopup::OnLikeButtonClicked(bool like)
{
    Feedbacks::Click();
    if (m_levelRatingPanel != nullptr)
        m_levelRatingPanel->DisplayThanks(false, 0.0f, nullptr);
    if (m_results)
        Appendix::API::Instance().Analytics_TrackFeedback_Level(m_results->Level.ID, like, nullptr, nullptr);
}

void GameWinPopup::OnActionButtonClicked()
{
    Feedbacks::Click();
    if (!m_results)
        return;
    // The lambda keeps its own copy of the result because it runs after the closing animation,
    // when this popup's state should no longer be relied on. The view manager is also looked up
    // only at that point.
    CloseAnimated(
        [results = *m_results]
        {
            if (auto* ui = Norva::UI::UIManager::Instance())
                ui->OpenView(MainView::CT_VIEW_WITH_RESULT, results);
        });
}

void GameWinPopup::OnEnable()
{
    BasePopupView::OnEnable();
    // Starting from an empty list prevents double subscriptions, which would make one tap count
    // twice, if the popup is enabled again.
    m_tokens.clear();
    if (m_actionButton != nullptr)
        m_tokens.push_back(m_actionButton->OnClick.Subscribe([this] { OnActionButtonClicked(); }));
    if (m_likeButton != nullptr)
        m_tokens.push_back(m_likeButton->OnClick.Subscribe([this] { OnLikeButtonClicked(true); }));
    if (m_dislikeButton != nullptr)
        m_tokens.push_back(m_dislikeButton->OnClick.Subscribe([this] { OnLikeButtonClicked(false); }));
}

void GameWinPopup::OnDisable()
{
    m_tokens.clear();
    BasePopupView::OnDisable();
}

GameWinPopup* GameWinPopup::Build(Engine::Node* parent)
{
    using Engine::Node;
    SW::UI::UIBuilder::PopupFrame frame =
        UIBuilder(parent).Popup("GameWinPopup", {900, 1250}, "game.win.title", false);
    auto* popup = frame.Root->AddComponent<GameWinPopup>();

    Node* stars = UIBuilder::Anchored(frame.Content, "Stars", {0.5f, 1}, {0.5f, 1}, {0, -170}, {460, 260});
    Node* glow = UIBuilder::Anchored(stars, "Glow", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {460, 300});
    UIBuilder::Panel(glow, Engine::Color{1.0f, 0.85f, 0.3f, 0.35f}, 150)->RaycastTarget = false;
    Node* starBadge = UIBuilder::Anchored(stars, "Badge", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {420, 220});
    UIBuilder::Panel(starBadge, UISkin::Gold, 110)->RaycastTarget = false;
    Node* starIcon = UIBuilder::Anchored(starBadge, "Icon", {0, 0.5f}, {0, 0.5f}, {85, 0}, {130, 130});
    Engine::UI::Sprite sprite;
    if (SW::UI::HudIcons::TryGetItemIcon(static_cast<std::int32_t>(ItemType::Star), sprite))
    {
        auto* image = starIcon->AddComponent<Engine::UI::Image>();
        image->SetSprite(sprite);
        image->PreserveAspect = true;
        image->RaycastTarget = false;
    }
    Node* starText = UIBuilder::Anchored(starBadge, "Count", {0, 0}, {1, 1}, {75, 0}, {-160, 0});
    popup->m_starsLabel = UIBuilder::LabelChild(starText, "Label", "", 100, UISkin::Ink);
    // The number stays on one line and shrinks from 100 down to 40 instead, so large totals still
    // fit beside the icon.
    popup->m_starsLabel->Wrap = false;
    popup->m_starsLabel->BestFit = true;
    popup->m_starsLabel->BestFitMin = 40;
    popup->m_starsLabel->BestFitMax = 100;

    // A sibling of the counter row, not its parent or child: ShouldOpen destroys all children of
    // the row, and the layout group would treat the plate as another counter. Created first, it
    // lies behind the row.
    Node* background =
        UIBuilder::Anchored(frame.Content, "SpecialsBackground", {0, 1}, {1, 1}, {0, -420}, {-40, 200});
    UIBuilder::Panel(background, Engine::Color{0.93f, 0.89f, 0.98f, 1}, 40)->RaycastTarget = false;
    popup->m_starsBackground = background;
    Node* specials = UIBuilder::Anchored(frame.Content, "Specials", {0, 1}, {1, 1}, {0, -420}, {0, 180});
    auto* row = specials->AddComponent<Engine::UI::HorizontalLayoutGroup>();
    row->Spacing = 24;
    row->ChildAlignment = Engine::UI::TextAnchor::MiddleCenter;
    row->ChildControlWidth = false;
    row->ChildControlHeight = false;
    row->ChildForceExpandWidth = false;
    popup->m_specialCountersFragment = specials;

    Node* rating = UIBuilder::Anchored(frame.Content, "Rating", {0, 0}, {1, 0}, {0, 340}, {0, 240});
    Node* ask = UIBuilder::Cover(rating, "Ask");
    auto* askGroup = ask->AddComponent<Engine::UI::CanvasGroup>();
    Node* question = UIBuilder::Anchored(ask, "Question", {0, 1}, {1, 1}, {0, -40}, {0, 80});
    UIBuilder::LabelChild(question, "Label", GameTexts::Get("game.win.rating.question"), 44, UISkin::Ink);
    Node* buttons = UIBuilder::Anchored(ask, "Buttons", {0, 0}, {1, 0}, {0, 70}, {0, 140});
    Node* like = UIBuilder::Anchored(buttons, "Like", {0.5f, 0.5f}, {0.5f, 0.5f}, {-110, 0}, {170, 130});
    Node* likeFace = UIBuilder::Cover(like, "Face");
    UIBuilder::Panel(likeFace, UISkin::Primary, 50);
    UIBuilder::LabelChild(likeFace, "Label", GameTexts::Get("game.win.rating.like"), 52, UISkin::OnColor);
    popup->m_likeButton = like->AddComponent<Engine::UI::Button>();
    Node* dislike = UIBuilder::Anchored(buttons, "Dislike", {0.5f, 0.5f}, {0.5f, 0.5f}, {110, 0}, {170, 130});
    Node* dislikeFace = UIBuilder::Cover(dislike, "Face");
    UIBuilder::Panel(dislikeFace, Engine::Color{0.6f, 0.56f, 0.7f, 1}, 50);
    UIBuilder::LabelChild(dislikeFace, "Label", GameTexts::Get("game.win.rating.dislike"), 52,
                          UISkin::OnColor);
    popup->m_dislikeButton = dislike->AddComponent<Engine::UI::Button>();
    Node* thanks = UIBuilder::Anchored(rating, "Thanks", {0, 0}, {1, 0}, {0, 70}, {0, 140});
    UIBuilder::LabelChild(thanks, "Label", GameTexts::Get("game.win.rating.thanks"), 46, UISkin::PrimaryDark);
    auto* thanksGroup = thanks->AddComponent<Engine::UI::CanvasGroup>();
    // The thanks text covers the same rectangle as the two rating buttons and comes after them, so
    // it would swallow their taps if it blocked raycasts.
    thanksGroup->BlocksRaycasts = false;
    popup->m_levelRatingPanel = rating->AddComponent<SW::UI::LevelRatingPanel>();
    popup->m_levelRatingPanel->m_mainPanel = askGroup;
    popup->m_levelRatingPanel->m_thanksPanel = thanksGroup;
    // Both groups have to be assigned before this first reset; ShouldOpen repeats it for each
    // result.
    popup->m_levelRatingPanel->Clear();

    popup->m_actionButton = SW::UI::UIBuilder::BottomPill(
        frame.Content, "ActionButton", GameTexts::Get("game.win.btn"), UISkin::Primary, {0, 110}, {600, 160});
    SW::UI::UIBuilder::Attach(*popup, frame);
    return popup;
}

} // namespace SW::Controllers::Views
