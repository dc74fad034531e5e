#pragma once

#include <string>

namespace Norva::Core
{

// Entering state `StateId` switches to the virtual camera named `VirtualCamera`.
struct StateToVCamLink
{
    std::string StateId;
    std::string VirtualCamera;
};

} // namespace Norva::Core
