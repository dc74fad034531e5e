#include "Controllers/Views/GameWinPopup.hpp"

#include "Appendix/API.hpp"
#include "Appendix/Feedbacks.hpp"
#include "Controllers/Views/MainView.hpp"
#include "Controllers/Views/PopupKit.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/HorizontalOrVerticalLayoutGroup.hpp"
#include "Framework/UI/UIManager.hpp"
#include "UI/GameTexts.hpp"
#include "UI/HudKit.hpp"
#include "UI/ItemCounter.hpp"
#include "UI/LevelRatingPanel.hpp"

namespace SW::Controllers::Views
{
using namespace Models::Game;
using Appendix::Feedbacks;
using SW::UI::GameTexts;
using SW::UI::HudKit;

bool GameWinPopup::ShouldOpen(const std::any& parameters, std::function<void()>& onOpenCallback)
{
    onOpenCallback = nullptr;
    const auto* results = std::any_cast<GameResult>(&parameters);
    if (results == nullptr)
        return false;
    m_results = *results;
    if (m_starsLabel != nullptr)
        m_starsLabel->SetText(GameTexts::Format("counter.additive.format", m_results->Outcome.Stars));
    if (m_starsBackground != nullptr)
        m_starsBackground->SetActive(!m_results->Outcome.SpecialItems.empty());
    if (m_specialCountersFragment != nullptr)
    {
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
    PopupKit::Frame frame = PopupKit::BuildFrame(parent, "GameWinPopup", {900, 1250}, false);
    frame.Title->SetText(GameTexts::Get("game.win.title"));
    auto* popup = frame.Root->AddComponent<GameWinPopup>();

    Node* stars = HudKit::Rect(frame.Content, "Stars", {0.5f, 1}, {0.5f, 1}, {0, -170}, {460, 260});
    Node* glow = HudKit::Rect(stars, "Glow", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {460, 300});
    HudKit::Panel(glow, Engine::Color{1.0f, 0.85f, 0.3f, 0.35f}, 150)->RaycastTarget = false;
    Node* starBadge = HudKit::Rect(stars, "Badge", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {420, 220});
    HudKit::Panel(starBadge, HudKit::CT_GOLD, 110)->RaycastTarget = false;
    Node* starIcon = HudKit::Rect(starBadge, "Icon", {0, 0.5f}, {0, 0.5f}, {85, 0}, {130, 130});
    Engine::UI::Sprite sprite;
    if (SW::UI::HudKit::TryGetIconSprite(static_cast<std::int32_t>(ItemType::Star), sprite))
    {
        auto* image = starIcon->AddComponent<Engine::UI::Image>();
        image->SetSprite(sprite);
        image->PreserveAspect = true;
        image->RaycastTarget = false;
    }
    Node* starText = HudKit::Rect(starBadge, "Count", {0, 0}, {1, 1}, {75, 0}, {-160, 0});
    popup->m_starsLabel = HudKit::Label(starText, "Label", "", 100, HudKit::CT_INK);
    popup->m_starsLabel->Wrap = false;
    popup->m_starsLabel->BestFit = true;
    popup->m_starsLabel->BestFitMin = 40;
    popup->m_starsLabel->BestFitMax = 100;

    Node* background =
        HudKit::Rect(frame.Content, "SpecialsBackground", {0, 1}, {1, 1}, {0, -420}, {-40, 200});
    HudKit::Panel(background, Engine::Color{0.93f, 0.89f, 0.98f, 1}, 40)->RaycastTarget = false;
    popup->m_starsBackground = background;
    Node* specials = HudKit::Rect(frame.Content, "Specials", {0, 1}, {1, 1}, {0, -420}, {0, 180});
    auto* row = specials->AddComponent<Engine::UI::HorizontalLayoutGroup>();
    row->Spacing = 24;
    row->ChildAlignment = Engine::UI::TextAnchor::MiddleCenter;
    row->ChildControlWidth = false;
    row->ChildControlHeight = false;
    row->ChildForceExpandWidth = false;
    popup->m_specialCountersFragment = specials;

    Node* rating = HudKit::Rect(frame.Content, "Rating", {0, 0}, {1, 0}, {0, 340}, {0, 240});
    Node* ask = HudKit::Stretch(rating, "Ask");
    auto* askGroup = ask->AddComponent<Engine::UI::CanvasGroup>();
    Node* question = HudKit::Rect(ask, "Question", {0, 1}, {1, 1}, {0, -40}, {0, 80});
    HudKit::Label(question, "Label", GameTexts::Get("game.win.rating.question"), 44, HudKit::CT_INK);
    Node* buttons = HudKit::Rect(ask, "Buttons", {0, 0}, {1, 0}, {0, 70}, {0, 140});
    Node* like = HudKit::Rect(buttons, "Like", {0.5f, 0.5f}, {0.5f, 0.5f}, {-110, 0}, {170, 130});
    Node* likeFace = HudKit::Stretch(like, "Face");
    HudKit::Panel(likeFace, HudKit::CT_ACCENT, 50);
    HudKit::Label(likeFace, "Label", GameTexts::Get("game.win.rating.like"), 52, HudKit::CT_WHITE);
    popup->m_likeButton = like->AddComponent<Engine::UI::Button>();
    Node* dislike = HudKit::Rect(buttons, "Dislike", {0.5f, 0.5f}, {0.5f, 0.5f}, {110, 0}, {170, 130});
    Node* dislikeFace = HudKit::Stretch(dislike, "Face");
    HudKit::Panel(dislikeFace, Engine::Color{0.6f, 0.56f, 0.7f, 1}, 50);
    HudKit::Label(dislikeFace, "Label", GameTexts::Get("game.win.rating.dislike"), 52, HudKit::CT_WHITE);
    popup->m_dislikeButton = dislike->AddComponent<Engine::UI::Button>();
    Node* thanks = HudKit::Rect(rating, "Thanks", {0, 0}, {1, 0}, {0, 70}, {0, 140});
    HudKit::Label(thanks, "Label", GameTexts::Get("game.win.rating.thanks"), 46, HudKit::CT_ACCENT_DARK);
    auto* thanksGroup = thanks->AddComponent<Engine::UI::CanvasGroup>();
    thanksGroup->BlocksRaycasts = false;
    popup->m_levelRatingPanel = rating->AddComponent<SW::UI::LevelRatingPanel>();
    popup->m_levelRatingPanel->m_mainPanel = askGroup;
    popup->m_levelRatingPanel->m_thanksPanel = thanksGroup;
    popup->m_levelRatingPanel->Clear();

    popup->m_actionButton =
        PopupKit::PillButton(frame.Content, "ActionButton", GameTexts::Get("game.win.btn"), HudKit::CT_ACCENT,
                             {0, 110}, {600, 160});
    PopupKit::Attach(*popup, frame, popup->m_actionButton);
    return popup;
}

} // namespace SW::Controllers::Views
