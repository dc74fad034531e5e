#pragma once

#include "Framework/UI/BaseView.hpp"

namespace Engine::UI
{
class Text;
}

namespace SW::Controllers::Views
{

// The leaderboards and teams panels until their lists exist: the notice of their feature with the
// level it opens at, and until then a note that they open later.
class LockedPanelView : public Norva::UI::BaseView
{
public:
    enum class Kind
    {
        Leaderboards,
        Teams,
    };
    static constexpr int CT_LEADERBOARDS_LEVEL = 22;
    static constexpr int CT_TEAMS_LEVEL = 50;

    Kind m_kind = Kind::Leaderboards;
    Engine::UI::Text* m_titleLabel = nullptr;
    Engine::UI::Text* m_descriptionLabel = nullptr;

    void Open(std::any _parameters) override;
    void Refresh();

    static LockedPanelView* Build(Engine::Node* parent, const std::string& name, Kind kind);
};

} // namespace SW::Controllers::Views
