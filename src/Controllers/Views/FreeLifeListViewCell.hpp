#pragma once

#include "Controllers/Views/FreeLifeListViewCellData.hpp"
#include "Features/ListView/AListViewCell.hpp"

#include <string>

namespace Engine::UI
{
class Button;
class Text;
} // namespace Engine::UI

namespace SW::Controllers::Views
{

// A row of the free lives list; its button reports the row's interaction ("cell:use" on a free
// life, "cell:join" on the header).
class FreeLifeListViewCell : public Norva::Features::ListView::AListViewCell<FreeLifeListViewCellData>
{
public:
    static constexpr const char* CT_USE = "cell:use";
    static constexpr const char* CT_JOIN = "cell:join";

    Engine::UI::Text* m_nameLabel = nullptr;
    Engine::UI::Button* m_button = nullptr;
    std::string m_interactionID = CT_USE;

    void UpdateContent(const FreeLifeListViewCellData& _data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::EventToken m_clickToken;
};

} // namespace SW::Controllers::Views
