#include "UI/UIText.hpp"

#include "Engine/Core/Assets.hpp"
#include "Engine/Core/Json.hpp"
#include "Engine/Core/Log.hpp"

#include <set>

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
struct Loaded
{
    UIText::Strings Strings;
    std::string Language;
    bool Tried = false;
    // Each missing key is reported once; a screen refreshes its labels every frame.
    std::set<std::string, std::less<>> Reported;
};
Loaded& Current()
{
    static Loaded loaded;
    return loaded;
}
const UIText::Strings& EnsureLoaded()
{
    Loaded& loaded = Current();
    if (!loaded.Tried)
    {
        loaded.Tried = true;
        UIText::LoadStrings(UIText::CT_FALLBACK_LOCALE);
    }
    return loaded.Strings;
}
} // namespace

std::string UIText::Localize(const std::string& key)
{
    if (CurrentResolver())
        return CurrentResolver()(key);
    const auto& strings = EnsureLoaded();
    if (auto it = strings.find(key); it != strings.end())
        return it->second;
    Loaded& loaded = Current();
    if (loaded.Reported.insert(key).second)
        Engine::Log::Error(Engine::LogTag::Localizer,
                           Engine::Format("String for key '{0}' cannot be localized for '{1}' locale.", key,
                                          loaded.Language.empty() ? std::string(CT_FALLBACK_LOCALE) : loaded.Language));
    return key;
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

bool UIText::Exists(std::string_view key)
{
    return EnsureLoaded().contains(key);
}

std::string UIText::StringFilePath(std::string_view language)
{
    return std::string(CT_LOCALIZATION_FOLDER) + std::string(language) + ".json";
}

bool UIText::LoadStrings(std::string_view language)
{
    Loaded& loaded = Current();
    loaded.Tried = true;
    const std::string path = StringFilePath(language);
    const auto text = Engine::Assets::ReadText(path);
    if (!text)
    {
        Engine::Log::Error(Engine::LogTag::Localizer,
                           Engine::Format("No string file for locale '{0}' ({1}).", language,
                                          Engine::Assets::Path(path).string()));
        return false;
    }
    Strings strings;
    std::string why;
    if (!TryParseStrings(*text, strings, &why))
    {
        Engine::Log::Error(Engine::LogTag::Localizer,
                           Engine::Format("String file for locale '{0}' is invalid: {1}", language, why));
        return false;
    }
    loaded.Strings = std::move(strings);
    loaded.Language = std::string(language);
    loaded.Reported.clear();
    ++CurrentGeneration();
    return true;
}

bool UIText::TryParseStrings(std::string_view text, Strings& out, std::string* error)
{
    auto fail = [error](std::string why) {
        if (error != nullptr)
            *error = std::move(why);
        return false;
    };
    Engine::Json json;
    std::string why;
    if (!Engine::JsonUtil::TryParse(text, json, &why))
        return fail(why);
    const auto strings = json.is_object() ? json.find("strings") : json.end();
    if (strings == json.end() || !strings->is_array())
        return fail("no \"strings\" array");
    Strings parsed;
    for (const auto& entry : *strings)
    {
        const auto key = Engine::JsonUtil::Get<std::string>(entry, "key");
        const auto value = Engine::JsonUtil::Get<std::string>(entry, "value");
        if (!key || !value || key->empty())
            return fail(Engine::Format("{0} needs a non-empty \"key\" and a \"value\" text", entry.dump()));
        if (!parsed.emplace(*key, *value).second)
            return fail(Engine::Format("the key '{0}' appears twice", *key));
    }
    out = std::move(parsed);
    return true;
}

} // namespace SW::UI
