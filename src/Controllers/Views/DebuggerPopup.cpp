/*
 * Gives testers switches, a progress reset and a field that starts a chosen level. Build fills
 * m_switches, indexed by the Switch value, and the subscriptions live in m_tokens between OnEnable
 * and OnDisable. Debugger holds the switch states: a click reads the state there, writes the
 * opposite back and then updates the toggle. Typed text is trimmed, tested for the coins word and
 * then parsed as a level, which OpenLevel starts from the callback given to CloseAnimated.
 */
#include "Controllers/Views/DebuggerPopup.hpp"

#include "Appendix/Debugger.hpp"
#include "Appendix/Feedbacks.hpp"
#include "Appendix/LevelProvider.hpp"
#include "Appendix/Player.hpp"
#include "Appendix/Timeline.hpp"
#include "Controllers/Views/GameView.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/InputField.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "Features/Economy/Currency.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Features/WeeklyChallenge/WeeklyChallengeLedger.hpp"
#include "Framework/UI/UIManager.hpp"
#include "Localize/TextStaticLocalizer.hpp"
#include "UI/HudIcons.hpp"
#include "UI/ToggleButton.hpp"
#include "UI/UIBuilder.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <memory>

namespace SW::Controllers::Views
{
using Appendix::Debugger;
using Appendix::Feedbacks;
using Appendix::Timeline;
using SW::UI::HudIcons;
using SW::UI::UIBuilder;
using SW::UI::UISkin;

namespace
{
// Moves both ends inward past whitespace, so " 12 " gives "12". For blank text the first loop
// reaches the end, the second doesn't run and the result is empty. The casts matter because
// std::isspace is undefined for negative char values.
std::string Trimmed(const std::string& text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// Ignores case by lowering the typed side only, so kCoins itself must stay in lower case. The size
// test comes first because std::equal with three iterators would read past kCoins on a longer
// text.
bool IsCoins(const std::string& text)
{
    static constexpr std::string_view kCoins = "coins";
    return text.size() == kCoins.size() &&
           std::equal(text.begin(), text.end(), kCoins.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// A level number as typed; levels start at 1.
bool TryParseLevel(const std::string& text, std::int32_t& out)
{
    std::int32_t value = 0;
    // The whole text must be consumed: "12a" stops at the 'a' and is refused. Empty text and
    // numbers too large for 32 bits come back as errors, and "0" or "-3" fail the lower bound.
    // `out` is written only on success.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1)
        return false;
    out = value;
    return true;
}

// The game view with `params`; a level already on screen (the settings opened from its pause) gives
// way first, since the view manager keeps a view that is asked for again.
void OpenLevel(const SW::Models::Game::GameParams& params)
{
    Norva::UI::UIManager* ui = Norva::UI::UIManager::Instance();
    if (ui == nullptr)
    {
        Engine::Log::Error(Engine::LogTag::SW, "no UIManager: the level cannot open");
        return;
    }
    Norva::UI::UIView* current = ui->CurrentView();
    // With no view or another kind of view on screen, the level can be asked for directly.
    if (current == nullptr || current->Id() != GameView::CT_VIEW_ID)
    {
        ui->OpenView(GameView::CT_VIEW_ID, params);
        return;
    }
    // The handler has to release its own subscription, yet the token exists only once Subscribe
    // has returned. Both share it through the pointer, which the handler copies before the token
    // is assigned.
    auto token = std::make_shared<Engine::EventToken>();
    *token = current->OnViewClosed.Subscribe(
        [token, params]
        {
            // Released before opening, so the handler answers this one close and not later ones.
            token->Reset();
            if (auto* manager = Norva::UI::UIManager::Instance())
                manager->OpenView(GameView::CT_VIEW_ID, params);
        });
    // Closing comes after subscribing, or a close that finishes at once would raise the event with
    // nobody listening.
    ui->CloseCurrentView();
}

// A row: its caption on the left, a sliding switch on the right; the whole row takes the tap.
DebuggerPopup::SwitchRow BuildSwitchRow(const UIBuilder& column, const std::string& name,
                                        const std::string& labelKey)
{
    DebuggerPopup::SwitchRow row;
    UIBuilder item = column.Item(name, 840, 120);
    Engine::UI::Image* card = item.FillImage(UISkin::OnColor, UIBuilder::Shape::Medium, true);
    item.Child("Label", 30, 6, 230, 6)
        .Text(labelKey, UISkin::FontBody, UISkin::Ink, Engine::UI::TextAnchor::MiddleLeft)
        ->Wrap = false;
    UIBuilder track = item.Place("Switch", {1.0f, 0.5f}, {170, 86}, {-28, 0});
    Engine::UI::Image* background = track.FillImage(UISkin::Unusable, UIBuilder::Shape::Disc);
    UIBuilder knob = track.Place("Knob", {0.5f, 0.5f}, {72, 72});
    knob.Fill(UISkin::OnColor, UIBuilder::Shape::Disc);
    UIBuilder check = knob.Child("Check", 14, 14, 14, 14);
    check.Fill(UISkin::Primary, UIBuilder::Shape::Disc);
    check.Child("Icon", 8, 8, 8, 8).Icon(HudIcons::CT_CHECK);

    row.Button = item.Node()->AddComponent<Engine::UI::Button>();
    row.Button->TargetGraphic = card;
    row.Button->PressedScale = 0.98f;
    row.Toggle = item.Node()->AddComponent<SW::UI::ToggleButton>();
    row.Toggle->m_background = background;
    row.Toggle->m_checkIcon = check.Node();
    // Both states use the same disc sprite; the colours below and the knob's position tell them
    // apart.
    row.Toggle->m_normalBackgroundSP = UISkin::Disc();
    row.Toggle->m_selectedBackgroundSP = UISkin::Disc();
    row.Toggle->m_normalColor = UISkin::Unusable;
    row.Toggle->m_selectedColor = UISkin::Primary;
    row.Toggle->m_knob = knob.Rect();
    // The knob is 72 wide in a track of 170: at 42 from the centre its edge lies at 42 + 36 = 78
    // of 85, leaving 7, the same margin as above and below it. Change the sizes and these offsets
    // together.
    row.Toggle->m_knobOffPosition = {-42, 0};
    row.Toggle->m_knobOnPosition = {42, 0};
    return row;
}
} // namespace

bool DebuggerPopup::IsOn(Switch _switch)
{
    // There is no default case; a value outside the enum falls out of the switch and reads as off.
    // A new switch needs a case here and in OnSwitchClicked, an entry in CT_ALL_SWITCHES and room
    // in m_switches.
    switch (_switch)
    {
    case Switch::SkipTimeline:
        return Debugger::ShouldSkipTimeline();
    case Switch::SkipTutorialLevels:
        return Debugger::ShouldSkipTutorialLevels();
    case Switch::DisplayFPS:
        return Debugger::ShouldDisplayFPS();
    case Switch::UseAdsContent:
        return Debugger::ShouldUseAdsContent();
    }
    return false;
}

bool DebuggerPopup::ShouldOpen(const std::any& _parameters, std::function<void()>& onOpenCallback)
{
    // Each opening copies the current Debugger state to the toggles, so a change made elsewhere
    // shows up.
    for (Switch s : CT_ALL_SWITCHES)
        if (Row(s).Toggle != nullptr)
            Row(s).Toggle->Toggle(IsOn(s), false);
    // Text left over from the last visit gives way to the last level that was actually played.
    if (m_levelField != nullptr)
        m_levelField->SetText(m_lastLevel, false);
    return BasePopupView::ShouldOpen(_parameters, onOpenCallback);
}

void DebuggerPopup::OnSwitchClicked(Switch _switch)
{
    Feedbacks::ClickToggle();
    // The new state is the opposite of the stored one, not of what the toggle shows, so the two
    // agree again after a click.
    const bool on = !IsOn(_switch);
    switch (_switch)
    {
    case Switch::SkipTimeline:
        // Stored before the feature check below, which has to see the timeline as it is after the
        // change.
        Debugger::SetSkipTimeline(on);
        // The weekly challenge may have just opened or closed.
        if (Timeline::CanUseFeature(Timeline::Feature::WeeklyChallenge))
            Norva::Features::Metagameplay::WeeklyChallengeLedger::Sync();
        break;
    case Switch::SkipTutorialLevels:
        Debugger::SetSkipTutorialLevels(on);
        break;
    case Switch::DisplayFPS:
        Debugger::SetDisplayFPS(on);
        break;
    case Switch::UseAdsContent:
        Debugger::SetUseAdsContent(on);
        break;
    }
    if (Row(_switch).Toggle != nullptr)
        Row(_switch).Toggle->Toggle(on, true);
}

void DebuggerPopup::OnResetButtonClicked()
{
    Feedbacks::Click();
    Debugger::ResetProgress();
}

void DebuggerPopup::OnPlayButtonClicked()
{
    // A missing field counts as empty text, which is then refused as a level.
    const std::string text = Trimmed(m_levelField != nullptr ? m_levelField->GetText() : std::string());
    std::int32_t level = 0;
    // Tested before the number, which would refuse the word. This path returns without closing, so
    // the coins can be credited again.
    if (IsCoins(text))
    {
        Feedbacks::Click();
        Norva::Features::Economy::Wallet::Credit(CT_EDITOR_COINS, Norva::Features::Economy::Currency::Coins,
                                                 true, CT_EDITOR_ITEM, CT_EDITOR_ITEM, false);
        return;
    }
    // A refused text leaves the popup open and m_lastLevel as it was.
    if (!TryParseLevel(text, level))
    {
        OverlayMissClickFeedback();
        return;
    }
    Feedbacks::Click();
    // Stored from the parsed number rather than the text, so "007" comes back as "7".
    m_lastLevel = std::to_string(level);
    Appendix::LevelProvider::Instance().ClearAllCache();
    SW::Models::Game::GameParams params = Appendix::Player::GetNextGameParams();
    // The player's next game serves as the base and only its rank is replaced; the other
    // parameters stay those of that game.
    params.Rank = level;
    CloseAnimated([params] { OpenLevel(params); });
}

void DebuggerPopup::OnEnable()
{
    BasePopupView::OnEnable();
    m_tokens.clear();
    // `s` is captured by value, so each handler keeps its own switch after the loop has moved on.
    for (Switch s : CT_ALL_SWITCHES)
        if (Row(s).Button != nullptr)
            m_tokens.push_back(Row(s).Button->OnClick.Subscribe([this, s] { OnSwitchClicked(s); }));
    if (m_resetButton != nullptr)
        m_tokens.push_back(m_resetButton->OnClick.Subscribe([this] { OnResetButtonClicked(); }));
    if (m_playButton != nullptr)
        m_tokens.push_back(m_playButton->OnClick.Subscribe([this] { OnPlayButtonClicked(); }));
    // Submitting the field takes the same path as the play button, checks included.
    if (m_levelField != nullptr)
        m_tokens.push_back(
            m_levelField->OnSubmit.Subscribe([this](const std::string&) { OnPlayButtonClicked(); }));
    if (m_closeButton != nullptr)
        m_tokens.push_back(m_closeButton->OnClick.Subscribe([this] { OnCloseButtonClicked(); }));
}

void DebuggerPopup::OnDisable()
{
    m_tokens.clear();
    BasePopupView::OnDisable();
}

DebuggerPopup* DebuggerPopup::Build(Engine::Node* parent)
{
    UIBuilder::PopupFrame frame = UIBuilder(parent).Popup("DebuggerPopup", {940, 1170}, "debugger.title");
    auto* popup = frame.Root->AddComponent<DebuggerPopup>();
    popup->m_closeButton = frame.CloseButton;
    UIBuilder column = frame.ContentBuilder().Column("Rows", 22, {0, 0, 30, 0});
    // Row returns a reference, so the assignment fills the slot of that enum value. The order on
    // screen comes from the order of these calls, not from the enum.
    popup->Row(Switch::SkipTimeline) = BuildSwitchRow(column, "SkipTimeline", "debugger.timeline.skip");
    popup->Row(Switch::SkipTutorialLevels) =
        BuildSwitchRow(column, "SkipTutorialLevels", "debugger.tutorial.levels.skip");
    popup->Row(Switch::DisplayFPS) = BuildSwitchRow(column, "DisplayFPS", "debugger.fps.display");
    popup->Row(Switch::UseAdsContent) = BuildSwitchRow(column, "UseAdsContent", "debugger.ads.content");

    UIBuilder reset = column.Item("ResetButton", 840, 140);
    // The caption is empty because the icon and label are laid out by hand inside the button.
    popup->m_resetButton = reset.PillButton("", UIBuilder::ButtonStyle::Negative);
    // Relies on PillButton having made a child node named "Face"; the lookup must follow if that
    // name changes.
    UIBuilder resetRow = UIBuilder(reset.Node()->Find("Face"))
                             .Row("Row", 16, {24, 24, 8, 8}, Engine::UI::TextAnchor::MiddleCenter);
    resetRow.Item("Icon", 90, 90).Icon(HudIcons::CT_RESET);
    resetRow.Item("Label", 520, 100).Text("debugger.reset", UISkin::FontButton, UISkin::OnColor);

    // The field of 560, the gap of 24 and the button of 256 add up to the row's 840.
    UIBuilder play = column.Item("Play", 840, 150).AsRow(24);
    UIBuilder box = play.Item("Field", 560, 140).Child("Box");
    box.Shadow(UIBuilder::Shape::Medium, 8);
    box.Fill(UISkin::OnColor, UIBuilder::Shape::Medium);
    UIBuilder input = box.Child("Input", 24, 10, 24, 10);
    popup->m_levelField = Engine::UI::InputField::Build(input.Node(), UISkin::FontHeading);
    // Nine digits reach at most 999999999, which fits a 32-bit level number, and leave room for
    // the coins word.
    popup->m_levelField->CharacterLimit = 9;
    popup->m_levelField->CaretColor = UISkin::Ink;
    popup->m_levelField->TextComponent->SetColor(UISkin::Ink);
    // The placeholder gets a localizer with a key instead of a fixed text.
    popup->m_levelField->Placeholder->GetNode()
        ->AddComponent<Keel::Localize::TextStaticLocalizer>()
        ->stringKey = "debugger.field.placeholder";
    popup->m_playButton =
        play.Item("PlayButton", 256, 150).PillButton("debugger.play", UIBuilder::ButtonStyle::Primary);

    UIBuilder::Attach(*popup, frame);
    return popup;
}

} // namespace SW::Controllers::Views
