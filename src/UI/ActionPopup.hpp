#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/Scene/NodeTemplate.hpp"
#include "Framework/UI/BasePopupView.hpp"
#include "Framework/UI/PopupOptions.hpp"

#include <any>
#include <functional>
#include <memory>
#include <string>

namespace Engine::UI
{
class Text;
}

namespace SW::UI
{

// The generic message popup ("p_generic"), driven by PopupOptions. Listeners filter its events by
// action id.
class ActionPopup : public Norva::UI::BasePopupView
{
public:
    static inline Engine::Event<const std::string&, const std::string&> OnCloseTriggered;
    static inline Engine::Event<const std::string&, const std::string&> OnActionTriggered;

    Engine::Node* m_closeButton = nullptr;
    Engine::UI::Text* m_titleLabel = nullptr;
    Engine::UI::Text* m_actionButtonLabel = nullptr;
    Engine::UI::Text* m_descriptionLabel = nullptr;

    const Norva::UI::PopupOptions& Options() const { return m_options; }

    bool ShouldOpen(const std::any& _parameters, std::function<void()>& onOpenCallback) override;
    void OnCloseButtonClicked() override;
    void OnActionButtonClicked() override;

    // The popup's layout: backdrop, panel, title ribbon, message, action and close buttons.
    static std::shared_ptr<Engine::NodeTemplate> CreateTemplate(std::string viewId = "p_generic");

private:
    Norva::UI::PopupOptions m_options;
};

} // namespace SW::UI
