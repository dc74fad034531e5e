#pragma once

#include "Controllers/Views/TeamLifeRequestListViewData.hpp"
#include "Engine/Core/Event.hpp"
#include "Features/ListView/AListViewCell.hpp"

namespace Engine::UI
{
class Button;
class Text;
} // namespace Engine::UI
namespace SW::UI
{
class LoaderButton;
}

namespace SW::Controllers::Views
{

// A teammate asking for lives: who, how many they got, and the send button (greyed once sent).
class TeamLifeRequestListViewCell
    : public Norva::Features::ListView::AListViewCell<TeamLifeRequestListViewData>
{
public:
    static constexpr const char* CT_SEND = "cell:send";

    Engine::UI::Text* m_nameLabel = nullptr;
    Engine::UI::Text* m_donationsLabel = nullptr;
    SW::UI::LoaderButton* m_sendButton = nullptr;
    Engine::UI::Button* m_sendButtonTap = nullptr;

    void UpdateContent(const TeamLifeRequestListViewData& _data) override;
    const TeamLifeRequestListViewData& Data() const { return m_data; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    TeamLifeRequestListViewData m_data;
    Engine::EventToken m_clickToken;
};

} // namespace SW::Controllers::Views
