#pragma once

#include "Engine/Core/Event.hpp"
#include "Engine/Scene/Component.hpp"
#include "Models/Game/Booster.hpp"

#include <vector>

namespace SW::UI
{

class BoosterButton;

// The two booster buttons before a level (booster popup, lose popup's replay): which boosters are
// chosen, the player's remembered choice, and the debit when the level starts.
class BoosterFragment : public Engine::Component
{
public:
    static inline Engine::Event<Models::Game::Booster> OnBoosterClicked;

    BoosterButton* m_booster_A_Button = nullptr;
    BoosterButton* m_booster_B_Button = nullptr;

    void Setup(bool preselectionBooster_A, bool preselectionBooster_B);
    // The chosen boosters, A before B, each debited by one unless in infinite mode.
    std::vector<Models::Game::Booster> ApplySelectedBoosters();
    void OnBoosterButtonClicked(int rawBooster);
    static bool IsBoosterFeatureAvailable(Models::Game::Booster booster);
    Engine::Node* BoosterA_Target() const;
    Engine::Node* BoosterB_Target() const;

    bool IsSelected(Models::Game::Booster booster) const;

    // Two buttons side by side under `parent`.
    static BoosterFragment* Build(Engine::Node* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetupOne(Models::Game::Booster booster, bool preselection);

    bool m_booster_A_selected = false;
    bool m_booster_B_selected = false;
    bool m_booster_A_enablePreselection = false;
    bool m_booster_B_enablePreselection = false;
    std::vector<Engine::EventToken> m_tokens;
};

} // namespace SW::UI
