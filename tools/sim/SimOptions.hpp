#pragma once

#include "Engine/Core/Json.hpp"
#include "Models/Game/Booster.hpp"
#include "Models/Game/ItemType.hpp"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tumble::Sim
{

// Bad input from the command line, the level file or the script: one line on stderr, exit status 2.
class InputError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum class BotKind
{
    None,
    Greedy,
    Random,
};

struct SimOptions
{
    std::optional<std::string> LevelFile;
    std::int32_t Rank = 1;
    bool ExtraStorage = true;
    std::vector<SW::Models::Game::Booster> Boosters;
    std::optional<std::vector<SW::Models::Game::ItemType>> SpecialItems;
    std::int32_t RandomState = 1;
    std::optional<double> Now;
    std::optional<std::string> ScriptFile;
    BotKind Bot = BotKind::None;
    double TapsPerSecond = 1.5;
    bool Events = false;
    bool Summary = false;
    bool Help = false;

    // Throws InputError naming the faulty option.
    static SimOptions Parse(const std::vector<std::string>& args);
    static std::string Usage();
};

// One script action: the object as written ({"collect": 3}) and its checked key.
struct ScriptAction
{
    std::string Key;
    Engine::OrderedJson Action;
};

// Reads and checks a whole script before anything runs; throws InputError.
std::vector<ScriptAction> LoadScript(const std::string& path);

} // namespace Tumble::Sim
