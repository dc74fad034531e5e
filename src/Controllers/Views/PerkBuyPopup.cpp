/*
 * Sells a pack of one booster or one joker for coins. The perk arrives as the opening parameter;
 * ShouldOpen keeps it in m_perk and fills the labels, and the action button later reads m_perk
 * again to find the price and what to credit. A purchase checks the balance, debits the coins and
 * then credits the pack, in that order. While the popup is enabled, the coin counter follows the
 * wallet's balance event. OnPopupClosed is raised both after a purchase and after a plain close.
 */
#include "Controllers/Views/PerkBuyPopup.hpp"

#include "Appendix/AnimationBroadcaster.hpp"
#include "Appendix/BoosterManager.hpp"
#include "Appendix/Feedbacks.hpp"
#include "Engine/Scene/Node.hpp"
#include "Features/Economy/Wallet.hpp"
#include "Models/Game/BoosterExtensions.hpp"
#include "Models/Game/JokerExtensions.hpp"
#include "Models/Game/WalletCurrency.hpp"
#include "UI/GameTexts.hpp"
#include "UI/HudIcons.hpp"
#include "UI/UIBuilder.hpp"

#include <string>

namespace SW::Controllers::Views
{
using namespace Models::Game;
using Appendix::Feedbacks;
using Norva::Features::Economy::Currency;
using Norva::Features::Economy::Wallet;
using SW::UI::GameTexts;
using SW::UI::UIBuilder;
using SW::UI::UISkin;

namespace
{
// What the popup shows of a perk. Title is a text key that Apply looks up, while Description is
// already the finished text, because some descriptions have a number formatted into them.
struct PerkLook
{
    std::string_view Icon;
    const char* Title;
    std::string Description;
};

// The numbers passed to Format are written here and not read from the game's rules, so they have
// to be kept in step by hand with what the perk does.
PerkLook LookOf(Joker joker)
{
    switch (joker)
    {
    case Joker::A:
        return {SW::UI::HudIcons::Of(joker), "joker.A.title",
                GameTexts::Format("joker.A.description.format", 3)};
    case Joker::B:
        return {SW::UI::HudIcons::Of(joker), "joker.B.title", GameTexts::Get("joker.B.description")};
    case Joker::C:
        return {SW::UI::HudIcons::Of(joker), "joker.C.title", GameTexts::Get("joker.C.description")};
    case Joker::D:
        return {SW::UI::HudIcons::Of(joker), "joker.D.title",
                GameTexts::Format("joker.D.description.format", 10)};
    }
    // Reached by a value that has no case above. The switch has no default, so a compiler that
    // checks enum switches can point out a joker that is missing there.
    return {SW::UI::HudIcons::Of(joker), "", ""};
}

// Everything that is not Booster::A gets the look of B, so a further booster needs its own branch
// here.
PerkLook LookOf(Booster booster)
{
    if (booster == Booster::A)
        return {SW::UI::HudIcons::Of(booster), "booster.A.title",
                GameTexts::Format("booster.A.description.format", 3)};
    return {SW::UI::HudIcons::Of(booster), "booster.B.title",
            GameTexts::Format("booster.B.description.format", 30)};
}
} // namespace

bool PerkBuyPopup::ShouldOpen(const std::any& parameters, std::function<void()>& onOpenCallback)
{
    onOpenCallback = nullptr;
    // The parameter must hold exactly a Booster or a Joker: any_cast does not convert, so an int
    // with the same value is refused. The pointer form gives null on a mismatch, which lets the
    // two types be tried in turn.
    if (const auto* booster = std::any_cast<Booster>(&parameters))
    {
        // Must be set before the popup can be used: OnActionButtonClicked buys whatever m_perk
        // holds, not what the labels say.
        m_perk = *booster;
        RefreshUI(*booster);
        return true;
    }
    if (const auto* joker = std::any_cast<Joker>(&parameters))
    {
        m_perk = *joker;
        RefreshUI(*joker);
        return true;
    }
    // With neither type there is nothing to sell, so the popup does not open, and m_perk and the
    // labels stay as they were.
    return false;
}

// The part both RefreshUI overloads share. The price comes from the caller because boosters and
// jokers look it up in different helpers. Each label is optional, and a missing one is skipped.
template <typename Perk> static void Apply(PerkBuyPopup& popup, const PerkLook& look, Perk perk, int price)
{
    SW::UI::HudIcons::Show(popup.m_icon, look.Icon);
    if (popup.m_titleLabel != nullptr)
        popup.m_titleLabel->SetText(GameTexts::Get(look.Title));
    if (popup.m_descriptionLabel != nullptr)
        popup.m_descriptionLabel->SetText(look.Description);
    if (popup.m_counterLabel != nullptr)
        popup.m_counterLabel->SetText(
            GameTexts::Format("counter.multiplicative.format", PerkBuyPopup::CT_PACK_SIZE));
    if (popup.m_actionButtonQualifierLabel != nullptr)
        popup.m_actionButtonQualifierLabel->SetText(std::to_string(price));
    (void)perk;
}

void PerkBuyPopup::RefreshUI(Booster booster)
{
    Apply(*this, LookOf(booster), booster, BoosterExtensions::GetPackPrice(booster));
    RefreshCoins();
}

void PerkBuyPopup::RefreshUI(Joker joker)
{
    Apply(*this, LookOf(joker), joker, JokerExtensions::GetPackPrice(joker));
    RefreshCoins();
}

// Reads the balance from the wallet each time instead of keeping a copy, so it can be called at
// any moment: on opening and on each change of coins.
void PerkBuyPopup::RefreshCoins()
{
    if (m_coinsCounter != nullptr)
        m_coinsCounter->SetText(std::to_string(Wallet::GetBalance(WalletCurrency::Coins)));
}

void PerkBuyPopup::OnCloseButtonClicked()
{
    Feedbacks::Click();
    CloseAnimated([] { OnPopupClosed(); });
}

void PerkBuyPopup::OnActionButtonClicked()
{
    Feedbacks::Click();
    if (const auto* booster = std::get_if<Booster>(&m_perk))
    {
        const int price = BoosterExtensions::GetPackPrice(*booster);
        // Too few coins end the tap here, with the popup still open and nothing changed.
        if (!Wallet::HasEnough(price, WalletCurrency::Coins))
            return;
        const auto itemType = BoosterExtensions::GetItemType(*booster);
        const auto itemId = BoosterExtensions::GetItemID(*booster);
        // The pack is credited after a successful debit and not before, so a refused payment gives
        // nothing away. Item type and id go to both calls, so both name the same item.
        if (!Wallet::Debit(price, WalletCurrency::Coins, true, itemType, itemId, true))
            return;
        Appendix::BoosterManager::Credit(CT_PACK_SIZE, *booster, true, itemType, itemId);
        CloseAnimated([] { OnPopupClosed(); });
    }
    else if (const auto* joker = std::get_if<Joker>(&m_perk))
    {
        const int price = JokerExtensions::GetPackPrice(*joker);
        if (!Wallet::HasEnough(price, WalletCurrency::Coins))
            return;
        // Jokers are held as wallet currencies. The currency is looked up before the debit, so a
        // joker without one costs the player no coins.
        const auto currency = JokerExtensions::GetCurrency(*joker);
        if (!currency)
            return;
        const auto itemType = JokerExtensions::GetItemType(*joker);
        const auto itemId = JokerExtensions::GetItemID(*joker);
        if (!Wallet::Debit(price, WalletCurrency::Coins, true, itemType, itemId, true))
            return;
        // Unlike a booster, which goes to the BoosterManager, a joker pack is a credit to the
        // wallet in the joker's own currency, and its gain is also announced for animation.
        Wallet::Credit(CT_PACK_SIZE, *currency, true, itemType, itemId, true);
        Appendix::AnimationBroadcaster::AnimateCurrency(CT_PACK_SIZE, *currency, 0.5f);
        CloseAnimated([] { OnPopupClosed(); });
    }
}

void PerkBuyPopup::OnEnable()
{
    BasePopupView::OnEnable();
    m_tokens.clear();
    if (m_actionButton != nullptr)
        m_tokens.push_back(m_actionButton->OnClick.Subscribe([this] { OnActionButtonClicked(); }));
    if (m_closeButton != nullptr)
        m_tokens.push_back(m_closeButton->OnClick.Subscribe([this] { OnCloseButtonClicked(); }));
    // The handler ignores the two amounts and reads the balance anew. Changes in other currencies,
    // such as the joker credit of a purchase, are passed over.
    m_tokens.push_back(Wallet::OnCurrencyBalanceChanged.Subscribe(
        [this](std::int32_t, std::int32_t, Currency c)
        {
            if (c == WalletCurrency::Coins)
                RefreshCoins();
        }));
}

void PerkBuyPopup::OnDisable()
{
    m_tokens.clear();
    BasePopupView::OnDisable();
}

PerkBuyPopup* PerkBuyPopup::Build(Engine::Node* parent)
{
    using Engine::Node;
    SW::UI::UIBuilder::PopupFrame frame = SW::UI::UIBuilder::BuildPopup(parent, "PerkBuyPopup", {880, 1060});
    auto* popup = frame.Root->AddComponent<PerkBuyPopup>();
    popup->m_titleLabel = frame.Title;
    popup->m_closeButton = frame.CloseButton;

    Node* coins = UIBuilder::Anchored(frame.Container, "Coins", {0, 1}, {0, 1}, {150, 160}, {250, 90});
    popup->m_coinsCounter = SW::UI::UIBuilder::CoinChip(coins, UISkin::Gold, 50);

    Node* iconBox =
        UIBuilder::Anchored(frame.Content, "IconBox", {0.5f, 1}, {0.5f, 1}, {0, -210}, {320, 320});
    // Panel, icon and count badge are decoration, so they are taken out of tap detection.
    UIBuilder::Panel(iconBox, Engine::Color{0.9f, 0.94f, 1.0f, 1}, 60)->RaycastTarget = false;
    Node* icon = UIBuilder::Anchored(iconBox, "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {240, 240});
    popup->m_icon = icon->AddComponent<Engine::UI::Image>();
    popup->m_icon->PreserveAspect = true;
    popup->m_icon->RaycastTarget = false;
    Node* count = UIBuilder::Anchored(iconBox, "Count", {1, 0}, {1, 0}, {-10, 10}, {140, 90});
    UIBuilder::Panel(count, UISkin::Secondary, 45)->RaycastTarget = false;
    popup->m_counterLabel = UIBuilder::LabelChild(count, "Label", "", 54, UISkin::OnColor);

    Node* description =
        UIBuilder::Anchored(frame.Content, "Description", {0, 1}, {1, 1}, {0, -500}, {-40, 180});
    popup->m_descriptionLabel = UIBuilder::LabelChild(description, "Label", "", 46, UISkin::Ink);

    popup->m_actionButton = SW::UI::UIBuilder::BottomPill(
        frame.Content, "ActionButton", GameTexts::Get("perkbuy.btn"), UISkin::Primary, {0, 110}, {600, 160});
    // Keeps 250 units of the button free of caption, room for the price chip below, which is 240
    // wide. Change the two together, or a long caption runs under the price.
    if (auto* label = SW::UI::UIBuilder::CaptionOf(popup->m_actionButton))
        label->GetNode()->GetComponent<Engine::UI::RectTransform>()->Stretch(0, 0, 250, 0);
    Node* chip = UIBuilder::Anchored(popup->m_actionButton->GetNode()->Find("Face"), "Price", {1, 0.5f},
                                     {1, 0.5f}, {-135, 0}, {240, 110});
    popup->m_actionButtonQualifierLabel = SW::UI::UIBuilder::CoinChip(chip, UISkin::Gold, 56);

    SW::UI::UIBuilder::Attach(*popup, frame);
    return popup;
}

} // namespace SW::Controllers::Views
