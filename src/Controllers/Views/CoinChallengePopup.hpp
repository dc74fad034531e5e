#pragma once

#include "Controllers/Views/ProgressPopup.hpp"

namespace SW::Controllers::Views
{

// The weekend's coin challenge: the coins collected towards the current step, what is left to
// collect and the time left, counting down with the challenge's timer.
class CoinChallengePopup : public ProgressPopup
{
public:
    static constexpr const char* CT_VIEW_ID = "p_coinschallenge";

    CoinChallengePopup() { m_viewId = CT_VIEW_ID; }

    float CurrentProgress() const override;
    void RefreshTime();

    static CoinChallengePopup* Build(Engine::Node* parent);

protected:
    Texts Describe() const override;
    void OnEnable() override;
};

} // namespace SW::Controllers::Views
