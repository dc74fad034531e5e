/*
 * Writes one tournament entry into its row: rank, name and score as text, and the gift picture
 * chosen from the rank.
 */
#include "Controllers/Views/TournamentMemberListViewCell.hpp"

#include "Engine/UI/Image.hpp"
#include "Engine/UI/Text.hpp"

namespace SW::Controllers::Views
{

int TournamentMemberListViewCell::GiftTierOf(int _rank)
{
    // The result stays within 1 .. 6 even for rank 0 or a negative one, which UpdateContent relies
    // on to index its six sprites.
    return _rank >= 1 && _rank <= 5 ? 7 - _rank : 1;
}

void TournamentMemberListViewCell::UpdateContent(const TournamentMemberListViewData& _data)
{
    if (m_rankLabel != nullptr)
        m_rankLabel->SetText(std::to_string(_data.Rank));
    if (m_nameLabel != nullptr)
        m_nameLabel->SetText(_data.Username);
    if (m_scoreLabel != nullptr)
        m_scoreLabel->SetText(std::to_string(_data.Score));
    if (m_giftImage == nullptr)
        return;
    const Engine::UI::Sprite* tiers[] = {&m_giftTier1SP, &m_giftTier2SP, &m_giftTier3SP,
                                         &m_giftTier4SP, &m_giftTier5SP, &m_giftTier6SP};
    // Tiers count from 1 and the array from 0: third place has tier 7 - 3 = 4 and so index 3.
    m_giftImage->SetSprite(*tiers[GiftTierOf(_data.Rank) - 1]);
}

} // namespace SW::Controllers::Views
