#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Norva::Core
{

// An authored list of valid identifiers ("SoundIds", "ViewIds" ...), loaded by name from the
// assets' ids/ folder as {"Ids": ["a", "b"]}.
class IdList
{
public:
    std::vector<std::string> Ids;

    IdList() = default;
    explicit IdList(std::vector<std::string> ids) : Ids(std::move(ids)) {}

    // Exact, case-sensitive.
    bool Exists(std::string_view value) const;

    // False, with a warning naming the problem, when the file is missing or malformed.
    [[nodiscard]] static bool TryLoad(std::string_view name, std::shared_ptr<IdList>& out);
    [[nodiscard]] static bool TryParse(std::string_view json, std::shared_ptr<IdList>& out,
                                       std::string* error = nullptr);

    // What a fresh asset of each kind holds.
    static IdList DefaultStateIds();
    static IdList DefaultViewIds();
    static IdList DefaultSoundGroupIds();
};

} // namespace Norva::Core
