#pragma once

#include "Engine/Core/Json.hpp"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace SW::Appendix
{

// The crash reports earlier runs left in the data folder, sent to the game's backend (POST
// /v0/crashes) one after the other at start-up.
//
//   CrashReports::SendPending(DataFolder::Get() / CrashReportFolder::CT_FOLDER);
//
// A report the backend took (201, or 200 when it had it already) is deleted. One it refused, or one
// that cannot be read as a report, is kept aside as ".refused" for support and not sent again. When
// the backend cannot be reached the rest wait for the next start.
class CrashReports
{
public:
    struct Outcome
    {
        std::size_t Sent = 0;
        std::size_t Refused = 0;
        std::size_t Waiting = 0;
    };
    using DoneCallback = std::function<void(const Outcome&)>;

    // The body of POST /v0/crashes from a report's text. False with `error` when it is not a report.
    [[nodiscard]] static bool TryReadReport(std::string_view text, Engine::OrderedJson& body,
                                            std::string& error);

    // Calls `onDone` once, in API::Pump (at once when nothing waits).
    static void SendPending(const std::filesystem::path& folder, DoneCallback onDone = {});
    // Deletes every waiting report unsent (the player refused analytics); answers how many went.
    static std::size_t DiscardPending(const std::filesystem::path& folder);
};

} // namespace SW::Appendix
