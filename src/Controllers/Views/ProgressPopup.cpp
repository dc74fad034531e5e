/*
 * Lays out and runs a popup whose container idles above a progress bar that starts empty and fills
 * after opening. BuildContent creates the parts and keeps pointers to them, ShouldOpen empties the
 * bar and leaves the filling to the open callback, and OnEnable and OnDisable hold the button
 * subscriptions. Texts and progress come from the subclass through Describe and CurrentProgress.
 */
#include "Controllers/Views/ProgressPopup.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "UI/LinearProgressBar.hpp"
#include "UI/Rewards/SafeVault.hpp"
#include "UI/Rewards/TreasureChest.hpp"

namespace SW::Controllers::Views
{
using SW::UI::UIBuilder;
using SW::UI::UISkin;

namespace
{
// BuildContent scales this square by 400 / 460, about 0.87, so that it fits the art row's height
// of 400.
constexpr float kContainerSquare = 460.0f;
} // namespace

bool ProgressPopup::ShouldOpen(const std::any&, std::function<void()>& onOpenCallback)
{
    m_overlayShouldClose = true;
    // With false only the texts change; the bar is set separately below.
    Refresh(false);
    // The bar fills up once the popup stands.
    if (m_progressBar != nullptr)
        m_progressBar->Setup(0.0f, false);
    if (m_container != nullptr)
        m_container->AnimateIdle();
    // Progress is read when the callback runs, not now, so the bar fills to the value of that
    // moment.
    onOpenCallback = [this]
    {
        if (m_progressBar != nullptr)
            m_progressBar->Setup(CurrentProgress(), true, 0.5f);
    };
    return true;
}

void ProgressPopup::Refresh(bool animated)
{
    const Texts texts = Describe();
    if (m_descriptionLabel != nullptr)
        m_descriptionLabel->SetText(texts.Description);
    if (m_progressLabel != nullptr)
        m_progressLabel->SetText(texts.Progress);
    if (animated && m_progressBar != nullptr)
        m_progressBar->Setup(CurrentProgress(), true, 0.3f);
}

void ProgressPopup::OnEnable()
{
    BasePopupView::OnEnable();
    // Starting from an empty list keeps one token per button even if this runs twice in a row.
    m_tokens.clear();
    if (m_okButton != nullptr)
        m_tokens.push_back(m_okButton->OnClick.Subscribe([this] { OnActionButtonClicked(); }));
    if (m_closeButton != nullptr)
        m_tokens.push_back(m_closeButton->OnClick.Subscribe([this] { OnCloseButtonClicked(); }));
}

void ProgressPopup::OnDisable()
{
    m_tokens.clear();
    if (m_container != nullptr)
        m_container->Clear();
    BasePopupView::OnDisable();
}

void ProgressPopup::BuildContent(const UIBuilder::PopupFrame& frame, Container container, bool withTime)
{
    m_closeButton = frame.CloseButton;
    UIBuilder column = frame.ContentBuilder().Column("Column", 22, {0, 0, 10, 0});

    UIBuilder art = column.Item("Art", -1, 400, 1, -1);
    UIBuilder holder = art.Place("Container", {0.5f, 0.5f}, {kContainerSquare, kContainerSquare}, {0, -10});
    holder.Node()->SetLocalScale(400.0f / kContainerSquare);
    // The chosen container is kept through its common base, so the other methods need no cases.
    switch (container)
    {
    case Container::LevelChest:
    {
        auto* chest = holder.Node()->AddComponent<SW::UI::Rewards::TreasureChest>();
        chest->Setup(SW::UI::Rewards::TreasureChest::Type::LevelChest);
        m_container = chest;
        break;
    }
    case Container::StarChest:
    {
        auto* chest = holder.Node()->AddComponent<SW::UI::Rewards::TreasureChest>();
        chest->Setup(SW::UI::Rewards::TreasureChest::Type::StarChest);
        m_container = chest;
        break;
    }
    case Container::SafeVault:
    {
        auto* vault = holder.Node()->AddComponent<SW::UI::Rewards::SafeVault>();
        vault->Setup();
        m_container = vault;
        break;
    }
    }

    m_descriptionLabel = column.Item("Description", -1, 150, 1, -1).Value(UISkin::FontBody, UISkin::Ink);
    m_descriptionLabel->Wrap = true;

    UIBuilder bar = column.Item("Progress", 700, 96);
    bar.Fill(UISkin::TrackDark, UIBuilder::Shape::Small);
    // Anchored on the left end at the bar's height, so that the bar sets its width alone.
    UIBuilder fill = bar.Place("Fill", {0, 0.5f}, {40, 96 - 16}, {8, 0});
    fill.Fill(UISkin::Gold, UIBuilder::Shape::Small);
    auto* progress = bar.Node()->AddComponent<SW::UI::LinearProgressBar>();
    progress->m_contentBar = fill.Rect();
    progress->m_outerBar = bar.Rect();
    // The margins match the fill's left offset of 8 and its height of 96 - 16 = 80, which leaves 8
    // above and below; the minimum width is the 40 it is placed with.
    progress->m_leftMargin = 8;
    progress->m_rightMargin = 8;
    progress->m_minWidth = 40;
    progress->m_showCompleteCheck = false;
    m_progressBar = progress;
    m_progressLabel = bar.Child("Label", 10, 4, 10, 4).Value(UISkin::FontBody, UISkin::OnColor);

    // Otherwise m_timeLabel stays null, so a subclass must check it or be built with the time row.
    if (withTime)
        m_timeLabel = column.Item("Time", -1, 70, 1, -1).Value(UISkin::FontBody, UISkin::InkSoft);
    column.Spacer();
    m_okButton = column.Item("OkButton", 480, 150).PillButton("btn.ok", UIBuilder::ButtonStyle::Primary);
    UIBuilder::Attach(*this, frame);
}

} // namespace SW::Controllers::Views
