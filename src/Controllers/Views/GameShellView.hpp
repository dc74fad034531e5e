#pragma once

#include "Engine/Core/Routine.hpp"
#include "Framework/UI/BaseView.hpp"

namespace Engine::UI
{
class Text;
}

namespace SW::Controllers::Views
{

// The view "main" until the home screen exists: it plays a won level's results into the ledgers,
// then opens the player's next level (through the booster choice once boosters are open). With no
// life left it waits, showing when the next one comes.
class GameShellView : public Norva::UI::BaseView
{
public:
    static constexpr const char* CT_VIEW_ID = "main";

    Engine::UI::Text* m_messageLabel = nullptr;

    GameShellView() { m_viewId = CT_VIEW_ID; }

    void Open(std::any parameters) override;
    // Opens the next level now (or the booster choice before it).
    void PlayNextLevel();

    static GameShellView* Build(Engine::Node* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine WaitForLifeThenPlay();
    std::vector<Engine::EventToken> m_tokens;
};

} // namespace SW::Controllers::Views
