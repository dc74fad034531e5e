/*
 * Parses the backend's team JSON into response records through ResponseReader, which checks types
 * and throws on a wrong shape. A list parses each row as a team and a team parses each of its life
 * requests, so one bad nested member fails the whole answer. The optional arrays keep a member
 * that was missing or null apart from one that was sent empty.
 */
#include "Appendix/API/TeamResponse.hpp"

#include "Appendix/API/ResponseReader.hpp"

namespace SW::Appendix
{

TeamLifeRequestResponse TeamLifeRequestResponse::FromJson(const Engine::Json& json)
{
    const ResponseReader e(json, "TeamLifeRequestResponse");
    TeamLifeRequestResponse request;
    e.Text("userId", request.userId);
    // The optional has to hold a vector before Array runs, because the callback pushes through it.
    // Missing or null leaves it unset and the callback is not called; [] gives a vector with no
    // elements.
    if (json.contains("lifeDonations") && !json["lifeDonations"].is_null())
        request.lifeDonations.emplace();
    e.Array("lifeDonations",
            [&](const Engine::Json& donation)
            {
                const ResponseReader d(donation, "TeamLifeDonationResponse");
                TeamLifeDonationResponse read;
                d.Text("senderId", read.senderId);
                request.lifeDonations->push_back(std::move(read));
            });
    return request;
}

TeamResponse TeamResponse::FromJson(const Engine::Json& json)
{
    const ResponseReader r(json, "TeamResponse");
    TeamResponse t;
    r.Text("id", t.id);
    r.Text("name", t.name);
    r.Text("description", t.description);
    r.Text("leaderId", t.leaderId);
    r.Int("minimumLevel", t.minimumLevel);
    r.Text("avatar", t.avatar);
    if (json.contains("lifeRequests") && !json["lifeRequests"].is_null())
        t.lifeRequests.emplace();
    r.Array("lifeRequests", [&](const Engine::Json& element)
            { t.lifeRequests->push_back(TeamLifeRequestResponse::FromJson(element)); });
    if (json.contains("players") && !json["players"].is_null())
        t.players.emplace();
    r.Array("players",
            [&](const Engine::Json& element)
            {
                const ResponseReader e(element, "TeamPlayerResponse");
                TeamPlayerResponse player;
                e.Text("userId", player.userId);
                e.Text("name", player.name);
                t.players->push_back(std::move(player));
            });
    return t;
}

TeamListResponse TeamListResponse::FromJson(const Engine::Json& json)
{
    const ResponseReader r(json, "TeamListResponse");
    TeamListResponse list;
    r.Int("count", list.count);
    // Here a missing array and an empty one look the same: rows stays empty. The count is taken as
    // sent and is not compared with the number of rows.
    r.Array("rows",
            [&](const Engine::Json& element) { list.rows.push_back(TeamResponse::FromJson(element)); });
    return list;
}

} // namespace SW::Appendix
