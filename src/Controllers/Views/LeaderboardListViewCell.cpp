/*
 * Writes one ranking row into the nodes that the cell template made. UpdateContent is the way in:
 * it sets the texts, the picture, the background and then the rank's look, with AvatarColor and
 * Initial working out the picture from the row's id and name. Cells serve one row after another,
 * so each visible state is set in both directions and nothing of the previous row may remain. A
 * part whose pointer is null is skipped.
 */
#include "Controllers/Views/LeaderboardListViewCell.hpp"

#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/Text.hpp"
#include "UI/ShinyEffect.hpp"
#include "UI/UISkin.hpp"

#include <array>
#include <string>

namespace SW::Controllers::Views
{

namespace
{
// A steady colour per player, so that a name keeps its picture from one month to the next.
Engine::Color AvatarColor(const std::string& id)
{
    // The order and the number of these colours decide who gets which: changing either gives many
    // players a different picture.
    static constexpr std::array<Engine::Color, 6> colors{
        SW::UI::UISkin::Secondary,   SW::UI::UISkin::Primary, SW::UI::UISkin::Negative,
        SW::UI::UISkin::PanelHeader, SW::UI::UISkin::Gold,    SW::UI::UISkin::SkyDeep};
    // This is 32-bit FNV-1a, whose multiplication is meant to wrap around. Unlike std::hash, it
    // gives the same value with every standard library, so a player has the same colour on all
    // devices.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : id)
        hash = (hash ^ c) * 16777619u;
    return colors[hash % colors.size()];
}

// The first letter of a name (a whole UTF-8 character).
std::string Initial(const std::string& name)
{
    if (name.empty())
        return "?";
    // The first byte tells how long the character is. The limits are tested from the highest down,
    // because a byte of 0xF0 or more would pass the lower tests too. For example "É" starts with
    // 0xC3 and takes 2 bytes, "日" starts with 0xE6 and takes 3.
    std::size_t length = 1;
    const auto lead = static_cast<unsigned char>(name[0]);
    if (lead >= 0xF0)
        length = 4;
    else if (lead >= 0xE0)
        length = 3;
    else if (lead >= 0xC0)
        length = 2;
    return name.substr(0, std::min(length, name.size()));
}
} // namespace

void LeaderboardListViewCell::UpdateContent(const LeaderboardListViewData& _data)
{
    const Appendix::LeaderboardRow& row = _data.Row;
    if (m_nameLabel != nullptr)
        m_nameLabel->SetText(row.PlayerName);
    if (m_rankLabel != nullptr)
        m_rankLabel->SetText(std::to_string(row.Rank));
    if (m_scoreLabel != nullptr)
        m_scoreLabel->SetText(std::to_string(row.Score));
    if (m_teamLabel != nullptr)
    {
        m_teamLabel->SetText(row.TeamName);
        // The two are equal just when the label is in the wrong state: shown without a team name,
        // or hidden with one. SetActive is thus called only for a real change.
        if (m_teamLabel->GetNode()->ActiveSelf() == row.TeamName.empty())
            m_teamLabel->GetNode()->SetActive(!row.TeamName.empty());
    }
    // A row without a player id takes its colour from the team id instead.
    const std::string& who = row.PlayerID.empty() ? row.TeamID : row.PlayerID;
    if (m_avatarImage != nullptr)
        m_avatarImage->SetColor(AvatarColor(who));
    if (m_avatarInitial != nullptr)
        m_avatarInitial->SetText(Initial(row.PlayerName));

    m_showsPlayer = _data.IsCurrentPlayer;
    if (m_background != nullptr)
    {
        m_background->SetSprite(m_showsPlayer ? m_playerBackgroundSP : m_normalBackgroundSP);
        m_background->SetColor(m_showsPlayer ? m_playerBackgroundColor : m_normalBackgroundColor);
    }

    // The pause grows with the rank, 2.25 for the first, 2.5 for the second and 2.75 for the
    // third, so the three medals do not keep shining in step.
    if (m_rankShinyVFX != nullptr)
        m_rankShinyVFX->SetPause(2.0f + 0.25f * static_cast<float>(row.Rank));
    // A rank of 0 or less gets the plain number, like the ranks from 4 on.
    const bool medal = row.Rank >= 1 && row.Rank <= 3;
    if (medal)
    {
        if (m_rankIcon != nullptr)
        {
            m_rankIcon->SetSprite(row.Rank == 1   ? m_firstRankIconSP
                                  : row.Rank == 2 ? m_secondRankIconSP
                                                  : m_thirdRankIconSP);
            // Has to follow SetSprite, since the size is taken from the sprite now set.
            m_rankIcon->SetNativeSize();
            m_rankIcon->GetNode()->SetActive(true);
        }
        if (m_rankLabel != nullptr)
        {
            m_rankLabel->BestFitMax = CT_MEDAL_RANK_FONT_MAX;
            m_rankLabel->GetNode()->SetActive(false);
        }
        if (m_rankShinyVFX != nullptr)
            m_rankShinyVFX->Play();
    }
    else
    {
        // Undoes the medal look, which this cell may still have from a row shown before.
        if (m_rankIcon != nullptr)
            m_rankIcon->GetNode()->SetActive(false);
        if (m_rankLabel != nullptr)
        {
            m_rankLabel->BestFitMax = CT_RANK_FONT_MAX;
            m_rankLabel->GetNode()->SetActive(true);
        }
        if (m_rankShinyVFX != nullptr)
            m_rankShinyVFX->Stop();
    }
}

} // namespace SW::Controllers::Views
