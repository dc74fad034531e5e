#include "UI/UIText.hpp"

#include <map>

namespace SW::UI
{

namespace
{
UIText::Resolver& CurrentResolver()
{
    static UIText::Resolver resolver;
    return resolver;
}
int& CurrentGeneration()
{
    static int generation = 0;
    return generation;
}
const std::map<std::string, std::string>& English()
{
    static const std::map<std::string, std::string> table{
        {"timer.suffix.day", "d"},         {"timer.suffix.hour", "h"},
        {"timer.suffix.minute", "m"},      {"timer.suffix.second", "s"},
        {"qualifier.hard", "Hard"},        {"qualifier.veryhard", "Very hard"},
    };
    return table;
}
} // namespace

std::string UIText::Localize(const std::string& key)
{
    if (CurrentResolver())
        return CurrentResolver()(key);
    const auto& table = English();
    auto it = table.find(key);
    return it != table.end() ? it->second : key;
}

void UIText::SetResolver(Resolver resolver)
{
    CurrentResolver() = std::move(resolver);
    ++CurrentGeneration();
}

int UIText::Generation()
{
    return CurrentGeneration();
}

} // namespace SW::UI
