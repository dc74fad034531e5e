#pragma once

#include "Controllers/Views/FreeLifeListViewCellData.hpp"
#include "Engine/Core/Event.hpp"
#include "Framework/UI/BaseView.hpp"

#include <vector>

namespace SW::Controllers::Views
{

class FreeLifeListView;
class MainView;

// The free lives panel: one row per free life, each turned into a life with its button, and an
// invitation to join a team for a player without one.
class FreeLifesView : public Norva::UI::BaseView
{
public:
    MainView* m_navView = nullptr;
    FreeLifeListView* m_listView = nullptr;

    void Open(std::any _parameters) override;
    void LoadCells();
    std::vector<FreeLifeListViewCellData> Rows() const;

    static FreeLifesView* Build(Engine::Node* parent, MainView* navView);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Engine::EventToken> m_tokens;
};

} // namespace SW::Controllers::Views
