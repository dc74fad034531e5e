#pragma once

#include "Engine/Core/Event.hpp"
#include "Framework/UI/BasePopupView.hpp"

#include <string>
#include <vector>

namespace Engine::UI
{
class Button;
class Image;
class InputField;
} // namespace Engine::UI

namespace SW::Controllers::Views
{

// "p_player_edition": the name other players see, in a text field filled with the current one. A
// clear button shows while the field holds something; save looks disabled while it is empty, and
// saving an empty (or blank) name is refused with the missed-tap shake. The name is saved without
// its outer spaces.
class PlayerEditionPopup : public Norva::UI::BasePopupView
{
public:
    static constexpr const char* CT_VIEW_ID = "p_player_edition";
    // Names show in rankings and team lists: longer ones would not fit there.
    static constexpr int CT_NAME_LIMIT = 16;

    Engine::UI::InputField* m_inputField = nullptr;
    Engine::UI::Button* m_clearButton = nullptr;
    Engine::UI::Button* m_saveButton = nullptr;
    Engine::UI::Image* m_saveFace = nullptr;
    Engine::UI::Image* m_saveLip = nullptr;
    Engine::UI::Button* m_closeButton = nullptr;

    PlayerEditionPopup() { m_viewId = CT_VIEW_ID; }

    bool ShouldOpen(const std::any& _parameters, std::function<void()>& onOpenCallback) override;
    void OnClearButtonClicked();
    void OnSaveButtonClicked();

    // The name the field would save: its text without leading and trailing spaces.
    std::string EditedName() const;
    bool CanSave() const { return !EditedName().empty(); }

    static PlayerEditionPopup* Build(Engine::Node* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshButtons();

    std::vector<Engine::EventToken> m_tokens;
};

} // namespace SW::Controllers::Views
