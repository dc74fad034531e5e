#pragma once

#include "Controllers/Views/FreeLifeListViewCellData.hpp"
#include "Engine/Scene/NodeTemplate.hpp"
#include "Features/ListView/AListView.hpp"

#include <memory>

namespace SW::Controllers::Views
{

// The free lives list, a header row and one row per free life.
class FreeLifeListView : public Norva::Features::ListView::AListView<FreeLifeListViewCellData>
{
public:
    std::shared_ptr<Engine::NodeTemplate> m_headerCellTemplate;
    std::shared_ptr<Engine::NodeTemplate> m_singleCellTemplate;

    const Engine::NodeTemplate* GetTemplateForData(const FreeLifeListViewCellData& _data) override;

    static std::shared_ptr<Engine::NodeTemplate> CreateHeaderCellTemplate();
    static std::shared_ptr<Engine::NodeTemplate> CreateSingleCellTemplate();
};

} // namespace SW::Controllers::Views
