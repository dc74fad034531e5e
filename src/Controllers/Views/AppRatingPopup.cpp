/*
 * Turns a tap on like, dislike or close into one stored and reported rating. The three button
 * handlers meet in Answer, which lets the first tap through, sends the rating, marks the prompt in
 * the timeline and closes the popup; a like also hands over to the review manager when the closing
 * completes. ShouldOpen has to run before each showing, since it clears the answered flag and
 * preloads the review a like may lead to.
 */
#include "Controllers/Views/AppRatingPopup.hpp"

#include "Appendix/Feedbacks.hpp"
#include "Appendix/Player.hpp"
#include "Appendix/Timeline.hpp"
#include "Controllers/Views/GameAnalytics.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/Text.hpp"
#include "Features/Reviews/AppReviewManager.hpp"
#include "UI/HudIcons.hpp"
#include "UI/UIBuilder.hpp"

namespace SW::Controllers::Views
{
using Appendix::Feedbacks;
using Appendix::Player;
using Appendix::Rating;
using Appendix::Timeline;
using SW::UI::HudIcons;
using SW::UI::UIBuilder;
using SW::UI::UISkin;

// Unknown leaves the switch and shares the last return with any value outside the enum, so the
// event name built from the result always has an ending.
std::string AppRatingPopup::RatingName(Rating _rating)
{
    switch (_rating)
    {
    case Rating::None:
        return "none";
    case Rating::Like:
        return "like";
    case Rating::Dislike:
        return "dislike";
    case Rating::Unknown:
        break;
    }
    return "unknown";
}

void AppRatingPopup::SendRating(Rating _rating)
{
    Player::SetAppRating(_rating);
    Controllers::Game::PerkUseReport report;
    // The answer is part of the event's name, so a like is logged as app_rating_like, while the
    // level and content version travel as parameters.
    report.Name = Engine::Format("app_rating_{0}", RatingName(_rating));
    report.Parameters["rank"] = Player::CurrentReachedLevel();
    report.Parameters["version"] = Player::GetContentVersion();
    GameAnalytics::LogEvent(report);
}

bool AppRatingPopup::ShouldOpen(const std::any& _parameters, std::function<void()>& onOpenCallback)
{
    // A popup object shown a second time would still carry the flag of its last answer, and Answer
    // would then ignore every button.
    m_answered = false;
    if (m_appReviewManager != nullptr)
        m_appReviewManager->PreloadReview();
    else
        Engine::Log::Error(Engine::LogTag::SW,
                           "no AppReviewManager in the scene: a like cannot lead to a review");
    return BasePopupView::ShouldOpen(_parameters, onOpenCallback);
}

void AppRatingPopup::Answer(Rating _rating)
{
    // A second tap while the popup closes is not a second answer.
    if (m_answered)
        return;
    m_answered = true;
    Feedbacks::Click();
    SendRating(_rating);
    (void)Timeline::MarkTriggeredEvent(Timeline::Event::AppRating_PrePopup);
    // The closing callback captures the manager alone, so it reads nothing from the popup once the
    // animation is over. The manager itself has to outlive that animation.
    Norva::Features::Reviews::AppReviewManager* reviews = m_appReviewManager;
    if (_rating == Rating::Like && reviews != nullptr)
        CloseAnimated([reviews] { reviews->DisplayReviewEventually(); });
    else
        CloseAnimated(nullptr);
}

void AppRatingPopup::OnLikeButtonClicked(bool _like)
{
    Answer(_like ? Rating::Like : Rating::Dislike);
}

// Goes through Answer rather than closing directly; otherwise this way out would neither store a
// rating nor mark the prompt.
void AppRatingPopup::OnCloseButtonClicked()
{
    Answer(Rating::None);
}

void AppRatingPopup::OnEnable()
{
    BasePopupView::OnEnable();
    // Starting from an empty list keeps a repeated enable from adding a second set of click
    // handlers to the first.
    m_tokens.clear();
    if (m_likeButton != nullptr)
        m_tokens.push_back(m_likeButton->OnClick.Subscribe([this] { OnLikeButtonClicked(true); }));
    if (m_dislikeButton != nullptr)
        m_tokens.push_back(m_dislikeButton->OnClick.Subscribe([this] { OnLikeButtonClicked(false); }));
    if (m_closeButton != nullptr)
        m_tokens.push_back(m_closeButton->OnClick.Subscribe([this] { OnCloseButtonClicked(); }));
}

void AppRatingPopup::OnDisable()
{
    m_tokens.clear();
    BasePopupView::OnDisable();
}

// Leaves m_appReviewManager null for the scene to set. Until then ShouldOpen logs an error and a
// like closes the popup without a review.
AppRatingPopup* AppRatingPopup::Build(Engine::Node* parent)
{
    UIBuilder::PopupFrame frame = UIBuilder(parent).Popup("AppRatingPopup", {900, 980}, "apprating.title");
    auto* popup = frame.Root->AddComponent<AppRatingPopup>();
    popup->m_closeButton = frame.CloseButton;
    UIBuilder column = frame.ContentBuilder().Column("Column", 34, {0, 0, 50, 20});
    UIBuilder face = column.Item("Face", 320, 320);
    // A round glow, not a sliced one: the disc is drawn whole at this size.
    face.Child("Glow", -30, -30, -30, -30).FillImage(UISkin::Sky, UIBuilder::Shape::Disc)->Type =
        Engine::UI::Image::ImageType::Simple;
    face.Child("Icon").Icon(HudIcons::CT_HEART_EYES);
    column.Item("Description", 780, 130)
        .Text("apprating.description", UISkin::FontHeading, UISkin::Ink)
        ->Wrap = true;

    // Two buttons of 380 and the gap of 40 fill the row's 800 exactly, so a wider button needs a
    // wider row.
    UIBuilder answers = column.Item("Answers", 800, 170).AsRow(40);
    auto answer = [&answers](const char* name, const std::string& key, UIBuilder::ButtonStyle style,
                             std::string_view icon)
    {
        UIBuilder item = answers.Item(name, 380, 170);
        // The pill gets no text of its own because the icon and label are laid out together in a
        // row inside its face.
        Engine::UI::Button* button = item.PillButton("", style);
        UIBuilder row = UIBuilder(item.Node()->Find("Face"))
                            .Row("Row", 12, {22, 26, 8, 8}, Engine::UI::TextAnchor::MiddleCenter);
        row.Item("Icon", 96, 96).Icon(icon);
        row.Item("Label", -1, 110, 1, -1).Text(key, UISkin::FontButton, UISkin::OnColor)->Wrap = false;
        return button;
    };
    popup->m_dislikeButton = answer("DislikeButton", "apprating.dislike", UIBuilder::ButtonStyle::Secondary,
                                    HudIcons::CT_THUMBS_DOWN);
    popup->m_likeButton =
        answer("LikeButton", "apprating.like", UIBuilder::ButtonStyle::Primary, HudIcons::CT_THUMBS_UP);
    UIBuilder::Attach(*popup, frame);
    return popup;
}

} // namespace SW::Controllers::Views
