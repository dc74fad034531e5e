/*
 * Converts a backend team record into the plain model the game reads, and answers lookups on that
 * model. Team::FromResponse copies the single fields, then builds the players and life requests,
 * handing each request to LifeRequest::FromResponse for its donations. The lookups are linear
 * scans that stop at the first match.
 */
#include "Appendix/API/Team.hpp"

namespace SW::Appendix
{

bool LifeRequest::HasDonationFrom(const std::string& senderID) const
{
    for (const LifeDonation& donation : LifeDonations)
        if (donation.SenderID == senderID)
            return true;
    return false;
}

LifeRequest LifeRequest::FromResponse(const TeamLifeRequestResponse& response)
{
    LifeRequest request{response.userId, {}};
    if (response.lifeDonations)
        for (const auto& d : *response.lifeDonations)
            request.LifeDonations.push_back(LifeDonation{d.senderId});
    return request;
}

const LifeRequest* Team::FindLifeRequest(const std::string& userID) const
{
    // The pointer returned refers into LifeRequests, so adding to or clearing that vector, or
    // destroying the team, leaves it dangling.
    for (const LifeRequest& request : LifeRequests)
        if (request.UserID == userID)
            return &request;
    return nullptr;
}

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
            team.LifeRequests.push_back(LifeRequest::FromResponse(r));
    }
    return team;
}

} // namespace SW::Appendix
