#pragma once

#include "Controllers/Views/LeaderboardListViewData.hpp"
#include "Engine/Core/Math.hpp"
#include "Engine/UI/Sprite.hpp"
#include "Engine/UI/VirtualScrollList.hpp"

namespace Engine::UI
{
class Image;
class Text;
} // namespace Engine::UI
namespace SW::UI
{
class ShinyEffect;
}

namespace SW::Controllers::Views
{

class LeaderboardListView;

// A row of a ranking: rank (a medal for the first three, which shine), a picture, name and team,
// score. The player's own row stands out. Also the footer below the list, for a player ranked
// outside the rows shown.
class LeaderboardListViewCell
    : public Engine::UI::VirtualScrollListCell<LeaderboardListViewData, LeaderboardListView>
{
public:
    // Our canvas units run half as large again as the ranks' usual 34 and 28.
    static constexpr float CT_MEDAL_RANK_FONT_MAX = 51.0f;
    static constexpr float CT_RANK_FONT_MAX = 42.0f;

    Engine::UI::Image* m_rankIcon = nullptr;
    Engine::UI::Image* m_background = nullptr;
    Engine::UI::Image* m_avatarImage = nullptr;
    Engine::UI::Text* m_avatarInitial = nullptr;
    Engine::UI::Text* m_rankLabel = nullptr;
    Engine::UI::Text* m_nameLabel = nullptr;
    Engine::UI::Text* m_teamLabel = nullptr;
    Engine::UI::Text* m_scoreLabel = nullptr;
    SW::UI::ShinyEffect* m_rankShinyVFX = nullptr;
    Engine::UI::Sprite m_firstRankIconSP;
    Engine::UI::Sprite m_secondRankIconSP;
    Engine::UI::Sprite m_thirdRankIconSP;
    Engine::UI::Sprite m_normalBackgroundSP;
    Engine::UI::Sprite m_playerBackgroundSP;
    // Our backgrounds are one white shape tinted per look.
    Engine::Color m_normalBackgroundColor = Engine::Color::White();
    Engine::Color m_playerBackgroundColor = Engine::Color::White();

    void UpdateContent(const LeaderboardListViewData& _data) override;
    // The row shown as the player's own.
    bool ShowsPlayerBackground() const { return m_showsPlayer; }

private:
    bool m_showsPlayer = false;
};

} // namespace SW::Controllers::Views
