/*
 * Builds the game's team from a parsed answer, renaming leaderId to OwnerID and flattening the
 * optional arrays.
 */
#include "Appendix/API/Team.hpp"

namespace SW::Appendix
{

Team Team::FromResponse(const TeamResponse& response)
{
    Team team;
    team.ID = response.id;
    team.Name = response.name;
    team.Description = response.description;
    team.MinimumLevel = response.minimumLevel;
    team.OwnerID = response.leaderId;
    team.AvatarID = response.avatar;
    if (response.players)
    {
        for (const auto& p : *response.players)
            team.Players.push_back(TeamPlayer{p.userId, p.name});
    }
    if (response.lifeRequests)
    {
        for (const auto& r : *response.lifeRequests)
        {
            LifeRequest request{r.userId, {}};
            // A donation carries no data, so only the number is kept: three donations in the
            // answer give three default elements here.
            if (r.lifeDonations)
                request.LifeDonations.resize(r.lifeDonations->size());
            team.LifeRequests.push_back(std::move(request));
        }
    }
    return team;
}

} // namespace SW::Appendix
