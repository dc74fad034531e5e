/*
 * Builds the settings panel, shows the stored values in it and turns taps into setting changes,
 * further popups or external pages. Build creates the nodes and fills in the component pointers;
 * OnEnable subscribes the handlers and OnDisable drops them. Refresh copies the current state into
 * the labels, tiles and debug button: it runs before each opening and again when the name or
 * language changes. The popup keeps no copy of a switch's value: IsOn reads it from Settings each
 * time, and a tap writes it there before the tile is redrawn.
 */
#include "Controllers/Views/SettingsPopup.hpp"

#include "Appendix/Feedbacks.hpp"
#include "Appendix/Player.hpp"
#include "Appendix/RemoteConfig.hpp"
#include "Appendix/Settings.hpp"
#include "Appendix/SettingsActions.hpp"
#include "Controllers/Views/DebuggerPopup.hpp"
#include "Controllers/Views/LanguagesPopup.hpp"
#include "Controllers/Views/PlayerEditionPopup.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "Features/Localization/LocaleManager.hpp"
#include "Framework/UI/UIManager.hpp"
#include "UI/HudIcons.hpp"
#include "UI/Shine.hpp"
#include "UI/ToggleButton.hpp"
#include "UI/UIBuilder.hpp"
#include "UI/UIText.hpp"

namespace SW::Controllers::Views
{
using Appendix::Feedbacks;
using Appendix::Settings;
using Appendix::SettingsActions;
using Norva::UI::UIManager;
using SW::UI::HudIcons;
using SW::UI::UIBuilder;
using SW::UI::UISkin;

namespace
{
constexpr Engine::Color kIconOn{1, 1, 1, 1};
// Same white as the on state at 45% opacity, so a switched-off icon fades but keeps its shape.
constexpr Engine::Color kIconOff{1, 1, 1, 0.45f};
constexpr Engine::Color kCard{1, 1, 1, 1};
constexpr Engine::Color kProfileCard{0.88f, 0.94f, 1.0f, 1.0f};

// Uses no popup state, so it can run as a close callback after the popup that asked for it has
// gone. Without a UIManager the request is logged and dropped.
void OpenAdditive(const char* id)
{
    if (UIManager* ui = UIManager::Instance())
        ui->OpenViewAdditive(id);
    else
        Engine::Log::Error(Engine::LogTag::SW, Engine::Format("no UIManager: \"{0}\" cannot open", id));
}

// A square tile that shows one switch: blue with its check badge when on, grey when off.
SettingsPopup::SwitchTile BuildSwitchTile(const UIBuilder& row, const std::string& name,
                                          std::string_view icon, const std::string& labelKey)
{
    SettingsPopup::SwitchTile tile;
    // The slot is 262 high: the tile takes 190 at the top and the caption 58 at the bottom, which
    // leaves a gap of 14.
    UIBuilder slot = row.Item(name, 190, 262);
    UIBuilder face = slot.Place("Tile", {0.5f, 1.0f}, {190, 190});
    face.Shadow(UIBuilder::Shape::Large, 10);
    Engine::UI::Image* background = face.FillImage(UISkin::Secondary, UIBuilder::Shape::Large, true);
    tile.Icon = face.Child("Icon", 34, 34, 34, 34).Icon(icon);
    // The badge hangs over the tile's top right corner by its offset of 16. The inner disc is
    // inset by 6, so the 74 wide outer disc shows as a ring around a 62 wide one.
    UIBuilder check = face.Place("Check", {1, 1}, {74, 74}, {16, 16});
    check.Fill(UISkin::OnColor, UIBuilder::Shape::Disc);
    check.Child("Disc", 6, 6, 6, 6).Fill(UISkin::Primary, UIBuilder::Shape::Disc);
    check.Child("Icon", 16, 16, 16, 16).Icon(HudIcons::CT_CHECK);
    UIBuilder shiny = face.Child("Shiny", -10, -10, -10, -10);
    shiny.Fill(Engine::Color{1, 1, 1, 0.35f}, UIBuilder::Shape::Large);
    // Hidden from the start; the node is handed to the ToggleButton below as its m_shiny.
    shiny.Node()->SetActive(false);
    slot.Place("Label", {0.5f, 0.0f}, {210, 58}).Text(labelKey, UISkin::FontCaption, UISkin::Ink);

    // The Button only reports the tap and the ToggleButton only shows a state. OnSwitchClicked
    // joins the two, so a tap changes the look only after the setting has been written.
    tile.Button = face.Node()->AddComponent<Engine::UI::Button>();
    tile.Button->TargetGraphic = background;
    tile.Toggle = face.Node()->AddComponent<SW::UI::ToggleButton>();
    tile.Toggle->m_background = background;
    tile.Toggle->m_checkIcon = check.Node();
    tile.Toggle->m_shiny = shiny.Node();
    // Both states use the same sprite, so the background differs by colour alone.
    tile.Toggle->m_normalBackgroundSP = UISkin::RoundedLarge();
    tile.Toggle->m_selectedBackgroundSP = UISkin::RoundedLarge();
    tile.Toggle->m_normalColor = UISkin::Unusable;
    tile.Toggle->m_selectedColor = UISkin::Secondary;
    return tile;
}

// A white card with an icon and a caption (the legal pages).
Engine::UI::Button* BuildCardButton(const UIBuilder& row, const std::string& name, std::string_view icon,
                                    const std::string& labelKey)
{
    // The shadow is a sibling: inside the item, out of the row's layout.
    UIBuilder item = row.Item(name, 408, 116);
    UIBuilder card = item.Child("Card");
    card.Shadow(UIBuilder::Shape::Medium, 8);
    Engine::UI::Image* face = card.FillImage(kCard, UIBuilder::Shape::Medium, true);
    UIBuilder content = card.Row("Row", 14, {22, 22, 10, 10}, Engine::UI::TextAnchor::MiddleLeft);
    content.Item("Icon", 72, 72).Icon(icon);
    content.Item("Label", -1, 90, 1, -1)
        .Text(labelKey, UISkin::FontCaption, UISkin::Ink, Engine::UI::TextAnchor::MiddleLeft)
        ->Wrap = false;
    // The button sits on the item, while its target graphic is the card's face one level below.
    auto* button = item.Node()->AddComponent<Engine::UI::Button>();
    button->TargetGraphic = face;
    return button;
}

// A wide blue button: an icon, a caption, and on the right an optional value (the language's name).
Engine::UI::Button* BuildRowButton(const UIBuilder& column, const std::string& name, std::string_view icon,
                                   const std::string& labelKey, Engine::UI::Text** value)
{
    UIBuilder item = column.Item(name, 840, 150);
    Engine::UI::Button* button = item.PillButton("", UIBuilder::ButtonStyle::Secondary);
    // The icon, caption and value go inside the pill's own "Face" node, which is looked up by
    // name; renaming that node in PillButton would break this row.
    UIBuilder row = UIBuilder(item.Node()->Find("Face"))
                        .Row("Row", 20, {30, 36, 10, 10}, Engine::UI::TextAnchor::MiddleLeft);
    row.Item("Icon", 96, 96).Icon(icon);
    row.Item("Label", -1, 110, 1, -1)
        .Text(labelKey, UISkin::FontBody, UISkin::OnColor, Engine::UI::TextAnchor::MiddleLeft)
        ->Wrap = false;
    // A null `value` means no chip: the support row passes null, the language row passes the
    // address of m_languageLabel.
    if (value != nullptr)
    {
        UIBuilder chip = row.Item("Value", 300, 96);
        chip.Fill(Engine::Color{1, 1, 1, 0.22f}, UIBuilder::Shape::Medium);
        *value = chip.Child("Label", 16, 4, 16, 4).Value(UISkin::FontBody, UISkin::OnColor);
    }
    return button;
}
} // namespace

// Reads Settings on each call, so a caller gets the value in force now and not the one the popup
// opened with.
bool SettingsPopup::IsOn(Switch _switch)
{
    switch (_switch)
    {
    case Switch::Music:
        return Settings::Music();
    case Switch::SFX:
        return Settings::SFX();
    case Switch::Haptics:
        return Settings::Haptics();
    case Switch::Notifications:
        return Settings::Notifications();
    }
    // Reached only for a value outside the four switches; it then counts as off.
    return false;
}

// Read anew on each call: Refresh uses it to show the button and OnDebugClicked asks again at the
// tap.
bool SettingsPopup::IsDebuggerEnabled()
{
    return Appendix::RemoteConfig::GetBoolean("debug_debugger_enable");
}

bool SettingsPopup::ShouldOpen(const std::any& _parameters, std::function<void()>& onOpenCallback)
{
    // Filled in before the base class decides on opening, so the popup does not appear with the
    // values of its last showing.
    Refresh();
    return BasePopupView::ShouldOpen(_parameters, onOpenCallback);
}

// Each part is skipped when its pointer is null, so a partly built popup can be refreshed too. It
// may run while the popup is open, and repeating it changes nothing further.
void SettingsPopup::Refresh()
{
    for (Switch s : CT_ALL_SWITCHES)
        ShowSwitch(s, false);
    if (m_idLabel != nullptr)
        m_idLabel->SetText(
            Engine::Format(SW::UI::UIText::Localize("settings.id.format"), Appendix::Player::GetUserID()));
    if (m_versionLabel != nullptr)
        m_versionLabel->SetText(Engine::Format(SW::UI::UIText::Localize("settings.version.format"),
                                               SettingsActions::ApplicationVersion()));
    if (m_nameLabel != nullptr)
        m_nameLabel->SetText(Appendix::Player::GetUsername());
    if (m_languageLabel != nullptr)
        m_languageLabel->SetText(
            LanguagesPopup::NativeName(*Norva::Features::Localization::LocaleManager::GameLocale()));
    // Read once, so that the button and the panel's height agree. With the button the height is
    // 1400 + 146 = 1546, where 146 is the button's 120 plus the column's gap of 26.
    const bool debug = IsDebuggerEnabled();
    if (m_debugButton != nullptr)
        m_debugButton->GetNode()->SetActive(debug);
    // The panel fits its rows, the debug button's included when it shows.
    if (m_popupContainer != nullptr)
        m_popupContainer->SetSizeDelta(
            {m_popupContainer->SizeDelta().x, debug ? CT_HEIGHT + CT_DEBUG_ROW : CT_HEIGHT});
}

// Takes the state from IsOn and not from the caller, so the tile shows what is stored. Refresh
// calls it without animation, a tap with it.
void SettingsPopup::ShowSwitch(Switch _switch, bool animated)
{
    SwitchTile& tile = Tile(_switch);
    const bool on = IsOn(_switch);
    if (tile.Toggle != nullptr)
        tile.Toggle->Toggle(on, animated);
    if (tile.Icon != nullptr)
        tile.Icon->SetColor(on ? kIconOn : kIconOff);
}

void SettingsPopup::OnSwitchClicked(Switch _switch)
{
    Feedbacks::ClickToggle();
    // The new value is the opposite of the stored one, not of what the tile shows, so the two
    // cannot drift apart over several taps.
    const bool on = !IsOn(_switch);
    switch (_switch)
    {
    case Switch::Music:
        Settings::SetMusic(on);
        break;
    case Switch::SFX:
        Settings::SetSFX(on);
        break;
    case Switch::Haptics:
        Settings::SetHaptics(on);
        break;
    case Switch::Notifications:
        Settings::SetNotifications(on);
        break;
    }
    // Must follow the setter: ShowSwitch reads the setting again and would otherwise redraw the
    // old state.
    ShowSwitch(_switch, true);
}

// The editor opens on top and this popup stays open; a changed name comes back through
// OnUsernameChanged, which runs Refresh.
void SettingsPopup::OnNameEditClicked()
{
    Feedbacks::Click();
    OpenAdditive(PlayerEditionPopup::CT_VIEW_ID);
}

void SettingsPopup::OnLanguagesClicked()
{
    Feedbacks::Click();
    // The language list is opened from the close callback, so it follows this popup instead of
    // lying over it. The lambda captures nothing and so does not depend on the closing popup.
    CloseAnimated([] { OpenAdditive(LanguagesPopup::CT_VIEW_ID); });
}

// `open` is taken by value so that it lives in the coroutine's own frame across the wait; a
// reference to the caller's temporary would dangle by then. It returns whether the page or mail
// could be opened, and false gives the miss-click feedback.
Engine::Routine SettingsPopup::OpenLater(float delay, std::function<bool()> open)
{
    co_await Engine::RealtimeSeconds(delay);
    if (!open())
        OverlayMissClickFeedback();
}

void SettingsPopup::OnSupportClicked()
{
    Feedbacks::Click();
    // The handler returns at once; the mail opens from the routine CT_SUPPORT_DELAY seconds later.
    StartRoutine(OpenLater(CT_SUPPORT_DELAY, [] { return SettingsActions::OpenSupportMail(); }));
}

void SettingsPopup::OnTermsClicked()
{
    Feedbacks::Click();
    StartRoutine(OpenLater(CT_LEGAL_DELAY, [] { return SettingsActions::OpenTermsOfUse(); }));
}

void SettingsPopup::OnPrivacyClicked()
{
    Feedbacks::Click();
    StartRoutine(OpenLater(CT_LEGAL_DELAY, [] { return SettingsActions::OpenPrivacyPolicy(); }));
}

void SettingsPopup::OnIdClicked()
{
    Feedbacks::Click();
    // The shine carries the "settings.copied" caption added in Build, so it also tells the player
    // what the tap did.
    if (m_idShine != nullptr)
        m_idShine->Play();
    SettingsActions::CopyUserId();
}

void SettingsPopup::OnVersionClicked()
{
    // Support would also want the analytics service's installation id here; this build has no
    // hosted analytics, so there is nothing to copy and the label only shines.
    Feedbacks::Click();
    if (m_versionShine != nullptr)
        m_versionShine->Play();
}

void SettingsPopup::OnDebugClicked()
{
    // The button's visibility dates from the last Refresh, so the configuration is asked again
    // here; if it has been switched off since, the tap only gives the unavailable feedback.
    if (!IsDebuggerEnabled())
    {
        Feedbacks::ClickUnavailable();
        return;
    }
    Feedbacks::Click();
    CloseAnimated([] { OpenAdditive(DebuggerPopup::CT_VIEW_ID); });
}

void SettingsPopup::OnEnable()
{
    BasePopupView::OnEnable();
    // Dropping old tokens first means a repeated enable does not pile up subscriptions, which
    // would make one tap run its handler twice and flip a switch back.
    m_tokens.clear();
    // Subscribes one button and keeps its token; a button that was not built is skipped.
    auto on = [this](Engine::UI::Button* button, std::function<void()> action)
    {
        if (button != nullptr)
            m_tokens.push_back(button->OnClick.Subscribe(std::move(action)));
    };
    // `s` is captured by value, since each handler outlives the loop and must keep its own switch.
    for (Switch s : CT_ALL_SWITCHES)
        on(Tile(s).Button, [this, s] { OnSwitchClicked(s); });
    on(m_nameEditButton, [this] { OnNameEditClicked(); });
    on(m_languagesButton, [this] { OnLanguagesClicked(); });
    on(m_supportButton, [this] { OnSupportClicked(); });
    on(m_termsButton, [this] { OnTermsClicked(); });
    on(m_privacyButton, [this] { OnPrivacyClicked(); });
    on(m_idButton, [this] { OnIdClicked(); });
    on(m_versionButton, [this] { OnVersionClicked(); });
    on(m_debugButton, [this] { OnDebugClicked(); });
    on(m_closeButton, [this] { OnCloseButtonClicked(); });
    // Keeps the name label current while the name editor lies over this popup.
    m_tokens.push_back(Appendix::Player::OnUsernameChanged.Subscribe([this] { Refresh(); }));
    // The formatted labels are texts of their own: they follow a new language here.
    m_tokens.push_back(Norva::Features::Localization::LocaleManager::OnSelectedLocaleChanged.Subscribe(
        [this](const auto&...) { Refresh(); }));
}

void SettingsPopup::OnDisable()
{
    // Handlers go before the base class disables the view, so none of them stays subscribed on a
    // disabled popup.
    m_tokens.clear();
    BasePopupView::OnDisable();
}

// Creates the nodes from top to bottom, since the column places its rows in the order they are
// added. Texts that depend on the player or the device stay unset here and are filled by Refresh.
SettingsPopup* SettingsPopup::Build(Engine::Node* parent)
{
    UIBuilder::PopupFrame frame =
        UIBuilder(parent).Popup("SettingsPopup", {940, CT_HEIGHT}, "settings.title");
    auto* popup = frame.Root->AddComponent<SettingsPopup>();
    popup->m_closeButton = frame.CloseButton;
    UIBuilder column = frame.ContentBuilder().Column("Rows", 26, {0, 0, 30, 0});

    // Four tiles of 190 with three gaps of 26 take 760 + 78 = 838 of the 840 width; a fifth tile
    // would not fit.
    UIBuilder switches = column.Item("Switches", 840, 262).AsRow(26);
    popup->Tile(Switch::Music) = BuildSwitchTile(switches, "Music", HudIcons::CT_MUSIC, "settings.music");
    popup->Tile(Switch::SFX) = BuildSwitchTile(switches, "Sounds", HudIcons::CT_SOUND, "settings.sfx");
    popup->Tile(Switch::Haptics) =
        BuildSwitchTile(switches, "Haptics", HudIcons::CT_HAPTICS, "settings.haptics");
    popup->Tile(Switch::Notifications) =
        BuildSwitchTile(switches, "Notifications", HudIcons::CT_BELL, "settings.notifications");

    // The player: avatar, name with its edit button, and the id support asks for.
    UIBuilder profile = column.Item("Profile", 840, 290);
    profile.Fill(kProfileCard, UIBuilder::Shape::Large);
    UIBuilder top = profile.Place("Top", {0.5f, 1.0f}, {840, 180}, {0, -14});
    top.AsRow(24, {28, 28, 10, 10}, Engine::UI::TextAnchor::MiddleLeft);
    UIBuilder avatar = top.Item("Avatar", 150, 150);
    avatar.Fill(UISkin::Sky, UIBuilder::Shape::Disc);
    avatar.Child("Icon", 22, 22, 22, 22).Icon(HudIcons::CT_AVATAR);
    popup->m_nameLabel = top.Item("Name", -1, 120, 1, -1)
                             .Value(UISkin::FontHeading, UISkin::Ink, Engine::UI::TextAnchor::MiddleLeft);
    popup->m_nameEditButton = top.Item("NameEditButton", 124, 124)
                                  .IconButton(HudIcons::CT_PENCIL, UIBuilder::ButtonStyle::Secondary);
    // The width of 784 is the card's 840 less 28 on each side, in line with the padding of the row
    // above.
    UIBuilder id = profile.Place("Id", {0.5f, 0.0f}, {784, 76}, {0, 22});
    id.Fill(Engine::Color{1, 1, 1, 0.75f}, UIBuilder::Shape::Medium, true);
    popup->m_idLabel = id.Child("Label", 20, 4, 20, 4).Value(UISkin::FontCaption, UISkin::InkSoft);
    popup->m_idButton = id.TapTarget();
    popup->m_idShine = SW::UI::Shine::Create(id, UIBuilder::Shape::Medium);
    // A child of the shine's node, so the caption belongs to the shine and not to the id label
    // under it.
    UIBuilder(popup->m_idShine->GetNode())
        .Child("Caption", 10, 4, 10, 4)
        .Text("settings.copied", UISkin::FontBody, UISkin::Primary);

    popup->m_languagesButton = BuildRowButton(column, "LanguagesButton", HudIcons::CT_GLOBE,
                                              "settings.language", &popup->m_languageLabel);
    popup->m_supportButton =
        BuildRowButton(column, "SupportButton", HudIcons::CT_MAIL, "settings.support", nullptr);

    // Two cards of 408 and the gap of 24 fill the 840 exactly, so a change to one of these widths
    // needs the others adjusted.
    UIBuilder legal = column.Item("Legal", 840, 124).AsRow(24);
    popup->m_termsButton = BuildCardButton(legal, "TermsButton", HudIcons::CT_DOCUMENT, "settings.terms");
    popup->m_privacyButton = BuildCardButton(legal, "PrivacyButton", HudIcons::CT_SHIELD, "settings.privacy");

    UIBuilder debug = column.Item("DebugButton", 520, 120);
    popup->m_debugButton = debug.PillButton("", UIBuilder::ButtonStyle::Negative);
    UIBuilder debugRow = UIBuilder(debug.Node()->Find("Face"))
                             .Row("Row", 16, {24, 24, 8, 8}, Engine::UI::TextAnchor::MiddleCenter);
    debugRow.Item("Icon", 80, 80).Icon(HudIcons::CT_BUG);
    debugRow.Item("Label", 340, 90).Text("settings.debug", UISkin::FontBody, UISkin::OnColor);
    // Starts hidden, which matches the frame's initial CT_HEIGHT without this row; Refresh changes
    // both together.
    debug.Node()->SetActive(false);

    column.Spacer();
    UIBuilder version = column.Item("Version", 520, 64);
    popup->m_versionLabel = version.Child("Label", 10, 2, 10, 2).Value(UISkin::FontCaption, UISkin::InkSoft);
    popup->m_versionButton = version.TapTarget();
    // Unlike the id's shine, this one gets no caption, because a tap on the version copies
    // nothing.
    popup->m_versionShine = SW::UI::Shine::Create(version, UIBuilder::Shape::Medium);

    UIBuilder::Attach(*popup, frame);
    return popup;
}

} // namespace SW::Controllers::Views
