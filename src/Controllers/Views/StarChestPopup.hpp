#pragma once

#include "Controllers/Views/ProgressPopup.hpp"

namespace SW::Controllers::Views
{

// The star chest: the stars gathered towards it and how many it needs.
class StarChestPopup : public ProgressPopup
{
public:
    static constexpr const char* CT_VIEW_ID = "p_starchest";

    StarChestPopup() { m_viewId = CT_VIEW_ID; }

    float CurrentProgress() const override;

    static StarChestPopup* Build(Engine::Node* parent);

protected:
    Texts Describe() const override;
    void OnEnable() override;
};

} // namespace SW::Controllers::Views
