/*
 * Chooses the game's locale at start-up and, when it changes, keeps the stored preference, the
 * string language and the listeners in step. Everything rests on one process-wide State that
 * Warmup fills: it loads the embedded list, then takes a requested locale, else the stored one,
 * else the closest match for the device. Later changes go through SelectLocale, which raises the
 * change event; Warmup raises none. TryRequestLocale must run before the Warmup it is meant to
 * steer.
 */
#include "Features/Localization/LocaleManager.hpp"

#include "Appendix/Player.hpp"
#include "Engine/Core/Assets.hpp"
#include "Engine/Core/Json.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/CultureNames.hpp"
#include "Engine/Platform/NativeLocale.hpp"
#include "Localize/Localizer.hpp"
#include "Storage/PrefStorage.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace Norva::Features::Localization
{

using Engine::Format;
using Keel::Storage::PrefStorage;

namespace
{
struct State
{
    std::vector<LocaleManager::LocalePtr> Embedded;
    std::vector<LocaleManager::LocalePtr> Remote;
    LocaleManager::LocalePtr Selected;
    // Set by TryRequestLocale and moved out by Warmup, so one request serves one warm-up.
    LocaleManager::LocalePtr Requested;
};
State& Current()
{
    static State state;
    return state;
}
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}
std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}
} // namespace

LocaleManager::LocalePtr LocaleManager::DefaultLocale()
{
    // One shared object for every call, so SelectLocale recognises the default by its pointer when
    // it is selected twice.
    static const LocalePtr locale = std::make_shared<const Locale>("en", "US");
    return locale;
}

LocaleManager::LocalePtr LocaleManager::GameLocale()
{
    return Current().Selected ? Current().Selected : DefaultLocale();
}

std::string LocaleManager::DeviceLanguageCode()
{
    const auto code = Engine::Platform::NativeLocale::GetDeviceLanguageCode();
    return code && !code->empty() ? Lower(*code) : "en";
}

std::string LocaleManager::DeviceCountryCode()
{
    const auto code = Engine::Platform::NativeLocale::GetDeviceCountryCode();
    return code && !code->empty() ? Upper(*code) : "US";
}

Locale LocaleManager::DeviceLocale()
{
    return Locale(DeviceLanguageCode(), DeviceCountryCode());
}

const std::vector<LocaleManager::LocalePtr>& LocaleManager::EmbeddedLocales()
{
    return Current().Embedded;
}

void LocaleManager::SetRemoteLocales(std::vector<LocalePtr> locales)
{
    Current().Remote = std::move(locales);
}

std::vector<LocaleManager::LocalePtr> LocaleManager::GetAvailableLocales()
{
    const State& state = Current();
    // Without embedded locales the remote ones are left out too, and the list is just the default.
    if (state.Embedded.empty())
        return {DefaultLocale()};
    std::vector<LocalePtr> available = state.Embedded;
    for (const LocalePtr& remote : state.Remote)
    {
        // Compares by value against the growing list, so a locale listed twice among the remote
        // ones is added once. Remote entries must not be null, because each is dereferenced here.
        const bool present = std::any_of(available.begin(), available.end(),
                                         [&](const LocalePtr& locale) { return *locale == *remote; });
        if (!present)
            available.push_back(remote);
    }
    return available;
}

void LocaleManager::LoadEmbeddedLocales()
{
    State& state = Current();
    // Cleared first, so a missing or malformed file leaves an empty list and GetAvailableLocales
    // falls back to the default.
    state.Embedded.clear();
    const auto text = Engine::Assets::ReadText(Format("ids/{0}.json", CT_EMBEDDED_LOCALES));
    if (!text)
        return;
    Engine::Json json;
    std::string why;
    const auto ids = Engine::JsonUtil::TryParse(*text, json, &why) && json.is_object()
                         ? json.find("m_localeIDs")
                         : json.end();
    if (ids == json.end() || !ids->is_array())
    {
        Engine::Log::Warning(Engine::LogTag::LM, Format("{0} is malformed {1}", CT_EMBEDDED_LOCALES, why));
        return;
    }
    for (const auto& id : *ids)
    {
        if (!id.is_string())
            continue;
        try
        {
            state.Embedded.push_back(std::make_shared<const Locale>(id.get<std::string>()));
        }
        catch (const std::invalid_argument&)
        {
            Engine::Log::Warning(Engine::LogTag::LM,
                                 Format("Embedded locale '{0}' is not an identifier", id.get<std::string>()));
        }
    }
}

void LocaleManager::Warmup()
{
    LoadEmbeddedLocales();
    State& state = Current();
    LocalePtr chosen;
    const std::optional<std::string> stored = PrefStorage::GetString(PF_GAME_LOCALE);
    if (state.Requested)
    {
        // Moving empties Requested, so a second Warmup reads the preference written here.
        chosen = std::move(state.Requested);
        PrefStorage::SetString(PF_GAME_LOCALE, chosen->Identifier());
    }
    else if (!stored || stored->empty())
    {
        const Locale device = DeviceLocale();
        const auto same = std::find_if(state.Embedded.begin(), state.Embedded.end(),
                                       [&](const LocalePtr& locale) { return *locale == device; });
        const auto sameLanguage = std::find_if(state.Embedded.begin(), state.Embedded.end(),
                                               [&](const LocalePtr& locale)
                                               { return locale->LanguageCode() == device.LanguageCode(); });
        // An exact match wins, then the first embedded locale in the device's language, then the
        // default. With [en-US, fr-FR, fr-CA], a device on fr-CA gets fr-CA, one on fr-BE gets
        // fr-FR and one on ja-JP gets en-US.
        chosen = same != state.Embedded.end()           ? *same
                 : sameLanguage != state.Embedded.end() ? *sameLanguage
                                                        : DefaultLocale();
        PrefStorage::SetString(PF_GAME_LOCALE, chosen->Identifier());
    }
    else
    {
        try
        {
            chosen = std::make_shared<const Locale>(*stored);
        }
        catch (const std::invalid_argument&)
        {
            Engine::Log::Warning(Engine::LogTag::LM,
                                 Format("Selected locale '{0}' cannot be loaded.", *stored));
            chosen = DefaultLocale();
        }
    }
    state.Selected = chosen;
    // The source reads GameLocale when it is called, so later selections reach Player without
    // registering again.
    SW::Appendix::Player::SetGameLocaleSource([] { return *GameLocale(); });
    ApplyStringLanguage(*chosen);
}

bool LocaleManager::TryRequestLocale(std::string_view identifier)
{
    try
    {
        auto locale = std::make_shared<const Locale>(identifier);
        // A language the platform does not know would only ever show English.
        if (locale->LanguageCode().empty() || locale->CountryCode().empty() ||
            !Engine::Platform::CultureNames::EnglishLanguageName(identifier))
            return false;
        // Takes effect at the next Warmup; a refused text leaves an earlier request in place.
        Current().Requested = std::move(locale);
        return true;
    }
    catch (const std::invalid_argument&)
    {
        return false;
    }
}

void LocaleManager::SelectLocale(const LocalePtr& locale)
{
    if (!locale)
        throw std::invalid_argument("[LM] SelectLocale needs a locale");
    State& state = Current();
    // After a warm-up from the preference, Selected is a new object, so picking the equal entry
    // from the available list still runs the full selection.
    if (state.Selected == locale)
        return;
    // State, preference and strings are updated before the event, so a listener that reads
    // GameLocale sees the new locale.
    state.Selected = locale;
    PrefStorage::SetString(PF_GAME_LOCALE, locale->Identifier());
    ApplyStringLanguage(*locale);
    OnSelectedLocaleChanged.Invoke(locale);
}

std::string LocaleManager::LanguageName(const Locale& locale)
{
    // GetCultureInfo answers the current culture for an unknown identifier, so the fallback
    // applies only when the culture it answers has no English language name.
    const auto name = Engine::Platform::CultureNames::EnglishLanguageName(locale.GetCultureInfo().Name);
    return name.value_or(Keel::Localize::Localizer::Instance().Settings().FallbackLocale);
}

void LocaleManager::ApplyStringLanguage(const Locale& locale)
{
    Keel::Localize::Localizer::Instance().SelectLocale(LanguageName(locale));
}

void LocaleManager::Reset()
{
    // Clears the state in memory only: the stored preference and the event's subscribers stay.
    Current() = State{};
}

} // namespace Norva::Features::Localization
