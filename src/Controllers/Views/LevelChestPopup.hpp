#pragma once

#include "Controllers/Views/ProgressPopup.hpp"

namespace SW::Controllers::Views
{

// The level chest: the level that opens it and how far the player is on the way.
class LevelChestPopup : public ProgressPopup
{
public:
    static constexpr const char* CT_VIEW_ID = "p_levelchest";

    LevelChestPopup() { m_viewId = CT_VIEW_ID; }

    float CurrentProgress() const override;

    static LevelChestPopup* Build(Engine::Node* parent);

protected:
    Texts Describe() const override;
    void OnEnable() override;
};

} // namespace SW::Controllers::Views
