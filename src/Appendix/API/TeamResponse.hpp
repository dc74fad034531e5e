#pragma once

#include "Engine/Core/Json.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace SW::Appendix
{

struct TeamPlayerResponse
{
    std::string userId;
    std::string name;
};

struct TeamLifeDonationResponse
{
    std::string senderId;
};

struct TeamLifeRequestResponse
{
    std::string userId;
    std::optional<std::vector<TeamLifeDonationResponse>> lifeDonations;

    // Throws std::runtime_error for an answer of the wrong shape.
    static TeamLifeRequestResponse FromJson(const Engine::Json& json);
};

// One team as the backend sends it.
struct TeamResponse
{
    std::string id;
    std::string name;
    std::string description;
    std::string leaderId;
    std::int32_t minimumLevel = 0;
    std::string avatar;
    std::optional<std::vector<TeamLifeRequestResponse>> lifeRequests;
    std::optional<std::vector<TeamPlayerResponse>> players;

    // Throws std::runtime_error for an answer of the wrong shape.
    static TeamResponse FromJson(const Engine::Json& json);
};

// A page of teams: {"count": n, "rows": [...]}.
struct TeamListResponse
{
    std::int32_t count = 0;
    std::vector<TeamResponse> rows;

    static TeamListResponse FromJson(const Engine::Json& json);
};

} // namespace SW::Appendix
