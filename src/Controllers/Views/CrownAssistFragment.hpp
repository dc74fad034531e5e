#pragma once

#include "Engine/Scene/Component.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/Text.hpp"

#include <vector>

namespace SW::Controllers::Views
{

// The crown assist panel of the booster popup: the streak's crown, the powerballs it gives at the
// start of a level and the progress towards the top tier.
class CrownAssistFragment : public Engine::Component
{
public:
    // The crown of the current tier.
    Engine::UI::Image* m_icon = nullptr;
    Engine::Node* m_powerballAPerk = nullptr;
    Engine::UI::Text* m_powerballALabel = nullptr;
    Engine::Node* m_powerballBPerk = nullptr;
    Engine::UI::Text* m_powerballBLabel = nullptr;
    Engine::UI::Text* m_progressLabel = nullptr;
    std::vector<Engine::Node*> m_progressSegments;
    Engine::Node* m_fragmentRect = nullptr;

    void Setup();
    // The explanation bubble, through the overlay manager.
    void DisplayInfoBubble();
    void OnInfoButtonClicked();

    static CrownAssistFragment* Build(Engine::Node* parent);
};

} // namespace SW::Controllers::Views
