#pragma once

#include "Engine/Core/Event.hpp"

#include <any>

namespace SW::Controllers::Views
{

enum class NavPanel : int;

// Lets any part of the game switch the main view's panel without holding the view.
class NavigationBroadcaster
{
public:
    static inline Engine::Event<NavPanel, const std::any&> OnNavigationPanelOpeningRequested;
    static void RequestNavigationPanelOpening(NavPanel _panel, const std::any& _parameters = {})
    {
        OnNavigationPanelOpeningRequested(_panel, _parameters);
    }
};

} // namespace SW::Controllers::Views
