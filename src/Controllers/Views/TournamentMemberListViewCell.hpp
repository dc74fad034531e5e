#pragma once

#include "Controllers/Views/TournamentMemberListViewData.hpp"
#include "Engine/UI/Sprite.hpp"
#include "Features/ListView/AListViewCell.hpp"

namespace Engine::UI
{
class Image;
class Text;
} // namespace Engine::UI

namespace SW::Controllers::Views
{

// A place of the tournament: rank, name, score and the gift of that rank (the best for the first).
class TournamentMemberListViewCell
    : public Norva::Features::ListView::AListViewCell<TournamentMemberListViewData>
{
public:
    Engine::UI::Text* m_rankLabel = nullptr;
    Engine::UI::Text* m_nameLabel = nullptr;
    Engine::UI::Text* m_scoreLabel = nullptr;
    Engine::UI::Image* m_giftImage = nullptr;
    Engine::UI::Sprite m_giftTier1SP;
    Engine::UI::Sprite m_giftTier2SP;
    Engine::UI::Sprite m_giftTier3SP;
    Engine::UI::Sprite m_giftTier4SP;
    Engine::UI::Sprite m_giftTier5SP;
    Engine::UI::Sprite m_giftTier6SP;

    void UpdateContent(const TournamentMemberListViewData& _data) override;
    // 6 for the first place down to 2 for the fifth, 1 for any other.
    static int GiftTierOf(int _rank);
};

} // namespace SW::Controllers::Views
