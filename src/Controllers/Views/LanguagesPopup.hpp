#pragma once

#include "Engine/Core/Event.hpp"
#include "Features/Localization/LocaleManager.hpp"
#include "Framework/UI/BasePopupView.hpp"

#include <string>
#include <vector>

namespace Engine::UI
{
class Button;
class Image;
class Text;
} // namespace Engine::UI

namespace SW::Controllers::Views
{

// "p_languages": the game's languages, each by its own name, the current one ticked. A tap selects
// it at once: every text on screen follows, this list included.
class LanguagesPopup : public Norva::UI::BasePopupView
{
public:
    static constexpr const char* CT_VIEW_ID = "p_languages";
    using LocalePtr = Norva::Features::Localization::LocaleManager::LocalePtr;

    struct Cell
    {
        Engine::Node* Node = nullptr;
        Engine::UI::Button* Button = nullptr;
        Engine::UI::Image* Face = nullptr;
        Engine::UI::Text* Name = nullptr;
        Engine::Node* Check = nullptr;
        LocalePtr Locale;
    };

    Engine::Node* m_list = nullptr;
    Engine::UI::Button* m_closeButton = nullptr;

    LanguagesPopup() { m_viewId = CT_VIEW_ID; }

    bool ShouldOpen(const std::any& _parameters, std::function<void()>& onOpenCallback) override;
    void OnLocaleClicked(std::size_t _index);

    const std::vector<Cell>& Cells() const { return m_cells; }
    // The cell of the selected game locale; none when it is not in the list.
    const Cell* SelectedCell() const;

    // A locale's language in its own words ("Deutsch", "日本語"); with its region when `withRegion`
    // ("Português (Brasil)"). The English name when the platform knows no native one.
    static std::string NativeName(const Norva::Features::Localization::Locale& _locale,
                                  bool _withRegion = false);

    static LanguagesPopup* Build(Engine::Node* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // One cell per available locale, made as needed; the cells beyond the list are hidden.
    void FillList();
    void RefreshMarks();
    Cell& CellAt(std::size_t index);

    std::vector<Cell> m_cells;
    std::vector<Engine::Node*> m_rows;
    std::vector<Engine::EventToken> m_tokens;
};

} // namespace SW::Controllers::Views
