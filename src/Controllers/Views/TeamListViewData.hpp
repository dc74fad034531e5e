#pragma once

#include "Appendix/API/Team.hpp"
#include "Engine/UI/Sprite.hpp"

#include <string>

namespace SW::Controllers::Views
{

// One row of the teams list: the team, its badge and its members as "12/50".
struct TeamListViewData
{
    Appendix::Team Team;
    Engine::UI::Sprite BadgeIcon;
    std::string MembersRatio;
};

} // namespace SW::Controllers::Views
