/*
 * Turns a Back press without an open popup into a question, and quits the app once that question's
 * action is confirmed. The two halves meet only through the action id: Ask passes it to the
 * generic popup, and the handler set up in OnEnable waits for it.
 */
#include "Controllers/Views/LeaveGameAsk.hpp"

#include "Engine/App/App.hpp"
#include "Engine/Core/Log.hpp"
#include "Framework/UI/PopupOptions.hpp"
#include "Framework/UI/UIManager.hpp"
#include "UI/ActionPopup.hpp"
#include "UI/GameTexts.hpp"

namespace SW::Controllers::Views
{

void LeaveGameAsk::OnEnable()
{
    auto* ui = Norva::UI::UIManager::Instance();
    if (ui == nullptr)
    {
        Engine::Log::Error("[SW]", "no view manager: Back will not ask before leaving");
        // Neither subscription is made in this case.
        return;
    }
    m_tokens.push_back(ui->OnBackWithoutPopup.Subscribe([this] { Ask(); }));
    m_tokens.push_back(SW::UI::ActionPopup::OnActionTriggered.Subscribe(
        [](const std::string&, const std::string& actionId)
        {
            // The event is static and reports actions of other messages too, so foreign ids must
            // be ignored.
            if (actionId != CT_ACTION_ID)
                return;
            if (Engine::App* app = Engine::App::Current())
                app->Quit();
        }));
}

void LeaveGameAsk::OnDisable()
{
    m_tokens.clear();
}

void LeaveGameAsk::Ask()
{
    if (auto* ui = Norva::UI::UIManager::Instance())
        ui->OpenViewAdditive(CT_VIEW_ID,
                             Norva::UI::PopupOptions(CT_ACTION_ID, SW::UI::GameTexts::Get("leave.title"),
                                                     SW::UI::GameTexts::Get("leave.description"),
                                                     SW::UI::GameTexts::Get("btn.leave"), true, true));
}

} // namespace SW::Controllers::Views
