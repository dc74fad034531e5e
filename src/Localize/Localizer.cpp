/*
 * Keeps one language's table of texts and answers lookups from it, loading a language on first
 * need. A lookup goes through EnsureLoaded to Find, and Missing answers when neither the key nor
 * its plural variants are there. Every load ends in TryLoad, which reads and parses into a local
 * table and touches the members only once both steps succeed, so a failed load leaves the previous
 * language in use. Listeners of OnLocaleDidChange are called last, when strings, plural code and
 * generation already agree.
 */
#include "Localize/Localizer.hpp"

#include "Engine/Core/Assets.hpp"
#include "Engine/Core/Json.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Core/TextLanguage.hpp"
#include "Engine/Platform/CultureNames.hpp"
#include "Engine/Platform/NativeLocale.hpp"
#include "Engine/Platform/Plural.hpp"
#include "Engine/Platform/PreferenceStore.hpp"

#include <filesystem>

namespace Keel::Localize
{

using Engine::Format;
namespace
{
constexpr std::string_view kTag = Engine::LogTag::Localizer;

// Resources are named without their extension ("items/icons/Ice" for items/icons/Ice.png).
bool ResourceExists(std::string_view name)
{
    const std::filesystem::path path = Engine::Assets::Path(name);
    // With an error_code these queries answer false for a path that cannot be read, instead of
    // throwing.
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error))
        return true;
    const std::filesystem::path folder = path.parent_path();
    if (!std::filesystem::is_directory(folder, error))
        return false;
    // The whole stem must match: "Ice" finds Ice.png but not Ice+French.png.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && entry.path().stem() == path.filename())
            return true;
    return false;
}
} // namespace

Localizer::Localizer() = default;

Localizer& Localizer::Instance()
{
    // Construction reads no file, so Setup can still change the folder and the fallback before the
    // first lookup loads anything.
    static Localizer instance;
    return instance;
}

void Localizer::EnsureLoaded()
{
    if (m_loaded)
        return;
    // Set before the outcome is known: after a failed load, lookups report missing keys instead of
    // reading the file again each time.
    m_loaded = true;
    Load(CurrentLocale());
}

const std::string* Localizer::Find(std::string_view key) const
{
    // The map's std::less<> lets a string_view be looked up without building a string. The pointer
    // returned holds only until the next load replaces the table.
    auto it = m_strings.find(key);
    return it != m_strings.end() ? &it->second : nullptr;
}

std::string Localizer::Missing(std::string_view key)
{
    if (m_reported.insert(std::string(key)).second)
        Engine::Log::Error(
            kTag, Format("String for key '{0}' cannot be localized for '{1}' locale.", key, m_currentLocale));
    return std::string(key);
}

std::string Localizer::Localize(std::string_view key)
{
    EnsureLoaded();
    if (const std::string* text = Find(key))
        return *text;
    const std::string other =
        std::string(key) + CT_PLURAL_SEPARATOR + std::string(Engine::Platform::Plural::CT_OTHER);
    if (const std::string* text = Find(other))
        return *text;
    return Missing(key);
}

std::string Localizer::Localize(std::string_view key, std::int64_t count)
{
    EnsureLoaded();
    const std::string base = std::string(key) + CT_PLURAL_SEPARATOR;
    // Without a variant for this count, the uncounted overload looks for the plain key first and
    // then for "#other".
    if (const std::string* text = Find(base + Engine::Platform::Plural::Category(m_languageCode, count)))
        return *text;
    return Localize(key);
}

bool Localizer::Exists(std::string_view key)
{
    EnsureLoaded();
    return Find(key) != nullptr || Find(std::string(key) + CT_PLURAL_SEPARATOR +
                                        std::string(Engine::Platform::Plural::CT_OTHER)) != nullptr;
}

void Localizer::SelectLocale(std::string_view localeName)
{
    // The name compared is that of the language really loaded. If "French" fell back to "English",
    // selecting "French" again tries its file again.
    if (m_loaded && localeName == m_currentLocale)
        return;
    m_loaded = true;
    Load(localeName);
}

std::string Localizer::CurrentLocale() const
{
    std::string name = m_currentLocale;
    // The saved name replaces the loaded one even when it is empty, so with nothing saved the
    // device's language is chosen.
    if (m_settings.RestoreSelectedLocale)
        name = Engine::PreferenceStore::Shared().GetString(LocaleSettingKey, "");
    return name.empty() ? SystemLanguageName() : name;
}

std::string Localizer::SystemLanguageName()
{
    const auto language = Engine::Platform::NativeLocale::GetDeviceLanguageCode();
    const auto name =
        language ? Engine::Platform::CultureNames::EnglishLanguageName(*language) : std::nullopt;
    return name.value_or("English");
}

bool Localizer::TryLocalizeAsset(std::string_view filepath, bool useFallback, std::string& out)
{
    EnsureLoaded();
    // `out` is written only when a resource is found; after false it keeps the caller's value.
    const std::string localized = std::string(filepath) + "+" + m_currentLocale;
    if (ResourceExists(localized))
    {
        out = localized;
        return true;
    }
    if (useFallback && ResourceExists(filepath))
    {
        out = std::string(filepath);
        return true;
    }
    Engine::Log::Error(kTag,
                       Format(useFallback ? "Asset for filepath '{0}' cannot be fallbacked for '{1}' locale."
                                          : "Asset for filepath '{0}' cannot be localized for '{1}' locale.",
                              filepath, m_currentLocale));
    return false;
}

void Localizer::Setup(LocalizerSettings settings, bool reload)
{
    // Stored before the reload, because CurrentLocale and Load read the new settings. Without
    // `reload` the strings already loaded stay until the next load.
    m_settings = std::move(settings);
    if (reload)
    {
        m_loaded = true;
        Load(CurrentLocale());
    }
}

std::string Localizer::StringFilePath(std::string_view localeName) const
{
    return m_settings.LocalizationFolder + std::string(localeName) + ".json";
}

bool Localizer::Load(std::string_view localeName)
{
    std::string why;
    if (TryLoad(localeName, why))
        return true;
    // When the fallback itself failed, a second try would only read the same file again.
    if (localeName != m_settings.FallbackLocale)
    {
        std::string fallbackWhy;
        if (TryLoad(m_settings.FallbackLocale, fallbackWhy))
        {
            // Not every language ships: the fallback is the expected answer, not a fault.
            Engine::Log::Info(kTag, Format("{0} Using '{1}'.", why, m_settings.FallbackLocale));
            return true;
        }
        // Both files failed: the requested language's reason is logged here, and the fallback's
        // goes to the shared error line below.
        Engine::Log::Error(kTag, why);
        why = fallbackWhy;
    }
    Engine::Log::Error(kTag, why);
    return false;
}

bool Localizer::LoadStrings(std::string_view localeName)
{
    std::string why;
    if (TryLoad(localeName, why))
        return true;
    Engine::Log::Error(kTag, why);
    return false;
}

bool Localizer::TryLoad(std::string_view localeName, std::string& why)
{
    const std::string path = StringFilePath(localeName);
    const auto text = Engine::Assets::ReadText(path);
    if (!text)
    {
        why = Format("No string file for locale '{0}'.", localeName);
        return false;
    }
    Strings strings;
    if (!TryParseStrings(*text, strings, &why))
    {
        why = Format("String file for locale '{0}' is invalid: {1}", localeName, why);
        return false;
    }
    m_strings = std::move(strings);
    m_currentLocale = std::string(localeName);
    m_languageCode = Engine::Platform::CultureNames::LanguageCodeOfEnglishName(m_currentLocale).value_or("");
    Engine::TextLanguage::Set(m_currentLocale);
    m_loaded = true;
    // Starts the reports afresh, so a key that is missing in the new language too is logged once
    // more.
    m_reported.clear();
    ++m_generation;
    try
    {
        auto& store = Engine::PreferenceStore::Shared();
        // Saved on every load, whatever RestoreSelectedLocale says. After a fallback it is the
        // fallback's name that is stored.
        store.SetString(LocaleSettingKey, m_currentLocale);
        store.Save();
    }
    catch (const std::exception& error)
    {
        // The language is loaded all the same; only the next start's memory of it is lost.
        Engine::Log::Warning(kTag, Format("The selected locale could not be saved: {0}", error.what()));
    }
    OnLocaleDidChange.Invoke(m_currentLocale);
    return true;
}

void Localizer::Reset()
{
    m_settings = LocalizerSettings{};
    m_strings.clear();
    m_currentLocale.clear();
    m_languageCode.clear();
    Engine::TextLanguage::Set("");
    m_loaded = false;
    m_reported.clear();
    // Counts on instead of returning to 0, so a text cached before the reset cannot match a later
    // generation.
    ++m_generation;
}

bool Localizer::TryParseStrings(std::string_view text, Strings& out, std::string* error)
{
    auto fail = [error](std::string why)
    {
        if (error != nullptr)
            *error = std::move(why);
        return false;
    };
    Engine::Json json;
    std::string why;
    if (!Engine::JsonUtil::TryParse(text, json, &why))
        return fail(why);
    // A top level that is not an object takes end() and is refused below, just like an object
    // without "strings".
    const auto strings = json.is_object() ? json.find("strings") : json.end();
    if (strings == json.end() || !strings->is_array())
        return fail("no \"strings\" array");
    Strings parsed;
    for (const auto& entry : *strings)
    {
        const auto key = Engine::JsonUtil::Get<std::string>(entry, "key");
        const auto value = Engine::JsonUtil::Get<std::string>(entry, "value");
        // An empty value is a valid text; an empty key is not, and one bad entry refuses the whole
        // file.
        if (!key || !value || key->empty())
            return fail(Format("{0} needs a non-empty \"key\" and a \"value\" text", entry.dump()));
        // emplace does not overwrite, so `second` is false exactly when the key was already there.
        if (!parsed.emplace(*key, *value).second)
            return fail(Format("the key '{0}' appears twice", *key));
    }
    out = std::move(parsed);
    return true;
}

} // namespace Keel::Localize
