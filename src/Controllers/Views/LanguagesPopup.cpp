/*
 * Shows the available locales as a grid of cards and switches the game's locale when one is
 * tapped. Build creates the frame and fills the list, and ShouldOpen fills it again before handing
 * over to the base class. FillList binds locales to cards by position, taking them from CellAt,
 * which creates missing ones; surplus cards are hidden and kept for reuse. The selection is not
 * stored: RefreshMarks works it out from LocaleManager's current locale, so it can run at any
 * time.
 */
#include "Controllers/Views/LanguagesPopup.hpp"

#include "Appendix/Feedbacks.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/CultureNames.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "UI/HudIcons.hpp"
#include "UI/UIBuilder.hpp"

#include <algorithm>

namespace SW::Controllers::Views
{
using Appendix::Feedbacks;
using Engine::Platform::CultureNames;
using Norva::Features::Localization::Locale;
using Norva::Features::Localization::LocaleManager;
using SW::UI::HudIcons;
using SW::UI::UIBuilder;
using SW::UI::UISkin;

namespace
{
// CellAt divides by this to find a card's row and FillList rounds up by it to count rows, so both
// must keep using the same value.
constexpr int kColumns = 2;
// Two cards and the gap take 388 + 24 + 388 = 800 across, within the 900 width given in Build;
// FillList adjusts only the height.
constexpr float kCellWidth = 388;
constexpr float kCellHeight = 140;
constexpr float kSpacing = 24;
// The frame around the list: the ribbon and the content's insets.
constexpr float kFrameHeight = 150 + 60;
constexpr Engine::Color kCard{1, 1, 1, 1};
} // namespace

// Uses LocaleManager's name when the culture table has none. The region is added in brackets on
// request, and left out if it is unknown.
std::string LanguagesPopup::NativeName(const Locale& _locale, bool _withRegion)
{
    const std::string id = _locale.Identifier();
    std::string name =
        CultureNames::NativeLanguageMenuName(id).value_or(LocaleManager::LanguageName(_locale));
    if (_withRegion)
        if (const auto region = CultureNames::NativeRegionName(id))
            name += " (" + *region + ")";
    return name;
}

// Locales are compared by value, not by pointer. Returns null when there is no game locale or no
// visible card carries it.
const LanguagesPopup::Cell* LanguagesPopup::SelectedCell() const
{
    const LocalePtr current = LocaleManager::GameLocale();
    for (const Cell& cell : m_cells)
        if (cell.Node->ActiveSelf() && cell.Locale != nullptr && current != nullptr &&
            *cell.Locale == *current)
            return &cell;
    return nullptr;
}

bool LanguagesPopup::ShouldOpen(const std::any& _parameters, std::function<void()>& onOpenCallback)
{
    FillList();
    return BasePopupView::ShouldOpen(_parameters, onOpenCallback);
}

// Grows the pool up to the index, adding rows as needed. On an empty pool, CellAt(4) creates cards
// 0 to 4 and rows 0 to 2, since 4 / 2 = 2.
LanguagesPopup::Cell& LanguagesPopup::CellAt(std::size_t index)
{
    while (m_cells.size() <= index)
    {
        const std::size_t i = m_cells.size();
        const std::size_t rowIndex = i / kColumns;
        while (m_rows.size() <= rowIndex)
        {
            UIBuilder row = UIBuilder(m_list).Item("Row" + std::to_string(m_rows.size()), -1, kCellHeight);
            row.AsRow(kSpacing, {}, Engine::UI::TextAnchor::MiddleCenter);
            m_rows.push_back(row.Node());
        }
        UIBuilder card =
            UIBuilder(m_rows[rowIndex]).Item("Language" + std::to_string(i), kCellWidth, kCellHeight);
        Cell cell;
        cell.Node = card.Node();
        UIBuilder face = card.Child("Card", 0, 10, 0, 0);
        card.FillImage(UISkin::Shade, UIBuilder::Shape::Medium, true);
        cell.Face = face.FillImage(kCard, UIBuilder::Shape::Medium);
        cell.Name = face.Child("Name", 28, 6, 90, 6)
                        .Value(UISkin::FontBody, UISkin::Ink, Engine::UI::TextAnchor::MiddleLeft);
        UIBuilder check = face.Place("Check", {1.0f, 0.5f}, {70, 70}, {-18, 0});
        check.Fill(Engine::Color{1, 1, 1, 0.3f}, UIBuilder::Shape::Disc);
        check.Child("Icon", 12, 12, 12, 12).Icon(HudIcons::CT_CHECK);
        cell.Check = check.Node();
        cell.Button = card.Node()->AddComponent<Engine::UI::Button>();
        // Captures the index, not the cell or its locale, so the handler still finds the right
        // entry after m_cells grows or FillList rebinds the card.
        cell.Button->TargetGraphic = cell.Face;
        // The cell lives and dies with the popup.
        cell.Button->OnClick.Subscribe([this, i] { OnLocaleClicked(i); }).Release();
        m_cells.push_back(cell);
    }
    return m_cells[index];
}

void LanguagesPopup::FillList()
{
    // Without a list node there is nowhere to put rows, so the fill is skipped.
    if (m_list == nullptr)
        return;
    const std::vector<LocalePtr> locales = LocaleManager::GetAvailableLocales();
    for (std::size_t i = 0; i < locales.size(); ++i)
    {
        Cell& cell = CellAt(i);
        cell.Locale = locales[i];
        cell.Node->SetActive(true);
        // Two countries of one language tell their regions apart.
        const bool shared = std::count_if(locales.begin(), locales.end(),
                                          [&](const LocalePtr& other) {
                                              return other->LanguageCode() == locales[i]->LanguageCode();
                                          }) > 1;
        // The count includes the locale itself, so the region appears only when a second entry has
        // the same language code.
        cell.Name->SetText(NativeName(*locales[i], shared));
    }
    for (std::size_t i = locales.size(); i < m_cells.size(); ++i)
    {
        m_cells[i].Node->SetActive(false);
        // A null locale makes SelectedCell skip the card and OnLocaleClicked reject it.
        m_cells[i].Locale = nullptr;
    }
    const std::size_t rows = (locales.size() + kColumns - 1) / kColumns;
    for (std::size_t r = 0; r < m_rows.size(); ++r)
        m_rows[r]->SetActive(r < rows);
    // The panel grows with the list.
    if (m_popupContainer != nullptr)
    {
        // Five locales need 3 rows: 210 + 3 * 140 + 2 * 24 + 40 = 718. Two rows give 554, which
        // the minimum raises to 600.
        const float height = kFrameHeight + static_cast<float>(rows) * kCellHeight +
                             static_cast<float>(rows > 0 ? rows - 1 : 0) * kSpacing + 40;
        m_popupContainer->SetSizeDelta({m_popupContainer->SizeDelta().x, std::max(height, 600.0f)});
    }
    RefreshMarks();
}

void LanguagesPopup::RefreshMarks()
{
    // When this is null no address matches, so every card is drawn unselected.
    const Cell* selected = SelectedCell();
    for (Cell& cell : m_cells)
    {
        const bool on = &cell == selected;
        cell.Face->SetColor(on ? UISkin::Primary : kCard);
        cell.Name->SetColor(on ? UISkin::OnColor : UISkin::Ink);
        cell.Check->SetActive(on);
    }
}

void LanguagesPopup::OnLocaleClicked(std::size_t _index)
{
    if (_index >= m_cells.size() || m_cells[_index].Locale == nullptr)
    {
        Feedbacks::ClickUnavailable();
        return;
    }
    Feedbacks::Click();
    const LocalePtr current = LocaleManager::GameLocale();
    // Tapping the current locale gives the click feedback but does not select it again.
    if (current != nullptr && *current == *m_cells[_index].Locale)
        return;
    LocaleManager::SelectLocale(m_cells[_index].Locale);
    RefreshMarks();
}

void LanguagesPopup::OnEnable()
{
    BasePopupView::OnEnable();
    // Clearing first keeps a single set of subscriptions even if enabling happens twice in a row.
    m_tokens.clear();
    if (m_closeButton != nullptr)
        m_tokens.push_back(m_closeButton->OnClick.Subscribe([this] { OnCloseButtonClicked(); }));
    // Keeps the marks right when the locale is changed from outside this popup.
    m_tokens.push_back(
        LocaleManager::OnSelectedLocaleChanged.Subscribe([this](const auto&...) { RefreshMarks(); }));
}

void LanguagesPopup::OnDisable()
{
    m_tokens.clear();
    BasePopupView::OnDisable();
}

LanguagesPopup* LanguagesPopup::Build(Engine::Node* parent)
{
    UIBuilder::PopupFrame frame = UIBuilder(parent).Popup("LanguagesPopup", {900, 1100}, "languages.title");
    auto* popup = frame.Root->AddComponent<LanguagesPopup>();
    popup->m_closeButton = frame.CloseButton;
    popup->m_list = frame.ContentBuilder().Column("List", kSpacing, {0, 0, 30, 0}).Node();
    UIBuilder::Attach(*popup, frame);
    // Must come after m_list is set, or FillList returns without creating any cards.
    popup->FillList();
    return popup;
}

} // namespace SW::Controllers::Views
