#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/Scene/Node.hpp"
#include "Framework/UI/BasePopupView.hpp"
#include "UI/UIBuilder.hpp"

#include <string>
#include <vector>

namespace Engine::UI
{
class Button;
class Text;
} // namespace Engine::UI
namespace SW::UI
{
class LinearProgressBar;
}
namespace SW::UI::Rewards
{
class RewardContainer;
}

namespace SW::Controllers::Views
{

// What a chest or challenge still needs before it opens: its container idling, a line on how to
// fill it and its progress bar, which fills up once the popup is open. The chest and challenge
// popups say what their ledger holds (Describe).
class ProgressPopup : public Norva::UI::BasePopupView
{
public:
    enum class Container
    {
        LevelChest,
        StarChest,
        SafeVault,
    };

    SW::UI::Rewards::RewardContainer* m_container = nullptr;
    Engine::UI::Text* m_descriptionLabel = nullptr;
    SW::UI::LinearProgressBar* m_progressBar = nullptr;
    Engine::UI::Text* m_progressLabel = nullptr;
    Engine::UI::Text* m_timeLabel = nullptr; // challenges only
    Engine::UI::Button* m_okButton = nullptr;
    Engine::UI::Button* m_closeButton = nullptr;

    bool ShouldOpen(const std::any& _parameters, std::function<void()>& onOpenCallback) override;
    // The bar's progress as the ledger has it now.
    virtual float CurrentProgress() const = 0;

protected:
    struct Texts
    {
        std::string Description;
        std::string Progress;
    };
    virtual Texts Describe() const = 0;
    // Shows the texts, and fills the bar to the current progress (animated or at once).
    void Refresh(bool animated);

    // The popup's frame and content under `parent`, with `T` as its component.
    template <typename T>
    static T* BuildAs(Engine::Node* parent, const std::string& name, const std::string& titleKey,
                      Container container, bool withTime)
    {
        SW::UI::UIBuilder::PopupFrame frame =
            SW::UI::UIBuilder(parent).Popup(name, {940, withTime ? 1140.0f : 1060.0f}, titleKey);
        auto* popup = frame.Root->template AddComponent<T>();
        popup->BuildContent(frame, container, withTime);
        return popup;
    }

    void OnEnable() override;
    void OnDisable() override;

    std::vector<Engine::EventToken> m_tokens;

private:
    void BuildContent(const SW::UI::UIBuilder::PopupFrame& frame, Container container, bool withTime);
};

} // namespace SW::Controllers::Views
