#pragma once

#include "Engine/Core/Json.hpp"

#include <filesystem>
#include <string>
#include <string_view>

namespace Norva::Features::Economy
{

// The metagame's authored tables, loaded by resource name from assets/:
// "Norva/Ledgers/DailyGift_ProgressScale" is assets/norva/ledgers/dailygift_progressscale.json (the name in
// lower case, plus ".json").
//
//   Engine::Json table; std::string error;
//   if (!LedgerTables::TryLoad("Norva/Ledgers/WeeklyChallenge_ItemTypes", table, &error)) ...
class LedgerTables
{
public:
    static std::filesystem::path PathOf(std::string_view resourceName);
    // False when the name is malformed, the file is missing or it is not JSON; `error` says which.
    [[nodiscard]] static bool TryLoad(std::string_view resourceName, Engine::Json& out,
                                      std::string* error = nullptr);
};

} // namespace Norva::Features::Economy
