/*
 * Copies a player answer into a plain record through one ResponseReader, which rejects a
 * non-object before the first member is read; an exception from a member discards the half-filled
 * record.
 */
#include "Appendix/API/PlayerResponse.hpp"

#include "Appendix/API/ResponseReader.hpp"

namespace SW::Appendix
{

PlayerResponse PlayerResponse::FromJson(const Engine::Json& json)
{
    const ResponseReader r(json, "PlayerResponse");
    PlayerResponse p;
    r.Text("id", p.id);
    r.Text("userId", p.userId);
    r.Text("lang", p.lang);
    r.Text("country", p.country);
    r.Text("name", p.name);
    r.Text("teamId", p.teamId);
    r.Text("idfa", p.idfa);
    r.Text("idfv", p.idfv);
    r.Text("gaid", p.gaid);
    r.Int("score", p.score);
    r.Text("registrationToken", p.registrationToken);
    return p;
}

} // namespace SW::Appendix
