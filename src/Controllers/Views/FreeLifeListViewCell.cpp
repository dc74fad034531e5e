/*
 * Binds a row's data to its cell and forwards button clicks as the row's interaction.
 */
#include "Controllers/Views/FreeLifeListViewCell.hpp"

#include "Engine/UI/Button.hpp"
#include "Engine/UI/Text.hpp"

namespace SW::Controllers::Views
{

void FreeLifeListViewCell::UpdateContent(const FreeLifeListViewCellData& _data)
{
    // Set on each update, so a cell given other data never reports its former interaction.
    m_interactionID = _data.Type == FreeLifeListViewCellData::CellType::Header ? CT_JOIN : CT_USE;
    if (m_nameLabel != nullptr && _data.Type == FreeLifeListViewCellData::CellType::FreeLife)
        m_nameLabel->SetText(_data.Name);
}

void FreeLifeListViewCell::OnEnable()
{
    // m_interactionID is read at click time, so later updates count.
    if (m_button != nullptr)
        m_clickToken = m_button->OnClick.Subscribe([this] { RaiseInteraction(m_interactionID); });
}

void FreeLifeListViewCell::OnDisable()
{
    m_clickToken.Reset();
}

} // namespace SW::Controllers::Views
