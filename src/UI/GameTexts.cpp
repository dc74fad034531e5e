#include "UI/GameTexts.hpp"

#include <map>

namespace SW::UI
{

namespace
{
const std::map<std::string_view, std::string_view>& Table()
{
    static const std::map<std::string_view, std::string_view> table{
        {"counter.multiplicative.format", "x{0}"},
        {"counter.additive.format", "+{0}"},
        {"counter.ratio.format", "{0}/{1}"},
        {"level.format", "Level {0}"},
        {"level.short.format", "Lv. {0}"},
        {"time.S.additive.format", "+{0}s"},
        {"game.lose.timeup.title", "Out of time!"},
        {"game.lose.full.title", "No more room!"},
        {"game.lose.over.title", "Level failed"},
        {"game.lose.timeup.btn", "Keep playing"},
        {"game.lose.full.btn", "Clear the bar"},
        {"game.lose.over.btn", "Try again"},
        {"game.lose.timeup.description", "Get more time and finish the level"},
        {"game.lose.full.description", "Send the stored items back to the box"},
        {"game.lose.losses.disclaimer", "If you give up now, you will lose:"},
        {"game.lose.losses.life", "a life"},
        {"game.lose.boosters.title", "Take a booster along"},
        {"game.win.title", "Well done!"},
        {"game.win.btn", "Continue"},
        {"game.win.rating.question", "Did you like this level?"},
        {"game.win.rating.thanks", "Thanks for your feedback!"},
        {"game.pause.title", "Paused"},
        {"game.pause.resume", "Resume"},
        {"game.pause.exit", "Quit level"},
        {"game.pause.settings", "Settings"},
        {"game.pause.warning", "Quitting loses the life you staked"},
        {"perkbuy.btn", "Buy"},
        {"boosters.title", "Choose your boosters"},
        {"btn.play", "Play"},
        {"joker.A.title", "Magnet"},
        {"joker.B.title", "Boxing glove"},
        {"joker.C.title", "Tornado"},
        {"joker.D.title", "Freeze"},
        {"joker.A.description.format", "Pulls {0} matching items out of the box and merges them"},
        {"joker.B.description", "Knocks the last stored item back into the box"},
        {"joker.C.description", "Stirs up the whole pile"},
        {"joker.D.description.format", "Stops the clock for {0} seconds"},
        {"booster.A.title", "Darts"},
        {"booster.B.title", "Extra time"},
        {"booster.A.description.format", "Clears {0} triples before the level starts"},
        {"booster.B.description.format", "Adds {0} seconds to the clock"},
        {"tutorial.booster_A.description.format",
         "Tap to take darts along: they clear {0} triples at the start"},
        {"tutorial.booster_B.description.format", "Tap to take extra time along: {0} more seconds"},
        {"crownassist.infos.title", "Crown assist"},
        {"crownassist.infos.description",
         "Win levels in a row to earn powerballs at the start of each level"},
        {"error.title", "Oops!"},
        {"error.notice.level.loading", "The level could not be loaded."},
        {"btn.retry", "Retry"},
        {"timer.finished", "Finished"},
    };
    return table;
}
} // namespace

std::string GameTexts::Get(std::string_view key)
{
    const auto& table = Table();
    const auto it = table.find(key);
    return std::string(it != table.end() ? it->second : key);
}

} // namespace SW::UI
