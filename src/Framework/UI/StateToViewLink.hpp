#pragma once

#include <string>

namespace Norva::UI
{

// Entering state `State` opens view `View`.
struct StateToViewLink
{
    std::string State;
    std::string View;
};

} // namespace Norva::UI
