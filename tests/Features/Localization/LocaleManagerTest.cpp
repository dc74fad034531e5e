/*
 * Checks how the start picks a game locale, how it is stored and which strings then load. The
 * fixture builds a throwaway asset folder, points the environment at it and resets the two
 * services, whose state is shared by the whole process, before and after each test. A test then
 * sets a stored preference, a device variable or a request, calls Warmup, and compares the game
 * locale, the stored identifier and the strings Localizer returns. Whatever should influence the
 * choice must be in place before Warmup, and a second start is played by Reset followed by Warmup.
 * The later tests drive Localizer directly, without Warmup.
 */
#include "Features/Localization/LocaleManager.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "Localize/Localizer.hpp"
#include "Storage/PrefStorage.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Keel::Localize::Localizer;
using Norva::Features::Localization::Locale;
using Norva::Features::Localization::LocaleManager;

namespace
{
// Sets an environment variable for the scope, as the shell would have.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name)
    {
        // The old value is copied before Set runs, because setenv may invalidate the pointer
        // getenv returned. If the variable was unset, m_old stays empty and the destructor unsets
        // it again.
        if (const char* old = std::getenv(name))
            m_old = old;
        Set(value);
    }
    ~ScopedEnv() { Set(m_old); }
    void Set(const std::optional<std::string>& value)
    {
        // No value removes the variable altogether, which is not the same as setting it to an
        // empty string.
        if (value)
            setenv(m_name, value->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the string literals passed
    // here do.
    const char* m_name;
    std::optional<std::string> m_old;
};

// An assets folder of its own: English, German, a broken French, and the embedded locales.
class LocalizationTest : public ::testing::Test
{
protected:
    // Must be declared before m_assetsEnv, whose initializer reads it. The random number keeps
    // folders of separate runs apart.
    fs::path m_assets = fs::temp_directory_path() / ("tumble-l10n-" + std::to_string(std::random_device{}()));
    ScopedEnv m_assetsEnv{"TUMBLE_ASSETS_DIR", m_assets.string()};
    // All three variables are cleared so that the language of the machine running the tests cannot
    // decide a result. Tests that need a device locale set LC_ALL in a narrower scope.
    ScopedEnv m_lcAll{"LC_ALL", std::nullopt};
    ScopedEnv m_lcMessages{"LC_MESSAGES", std::nullopt};
    ScopedEnv m_lang{"LANG", std::nullopt};
    Engine::ScopedPreferenceStore m_store;

    LocalizationTest()
    {
        Write("Localizations/English.json",
              R"({"strings":[{"key":"hello","value":"Hello"},{"key":"only.english","value":"Only here"}]})");
        Write("Localizations/German.json", R"({"strings":[{"key":"hello","value":"Hallo"}]})");
        // The JSON is well formed, but the key "hello" appears twice; that is what makes this file
        // unusable, so choosing French ends in English strings.
        Write("Localizations/French.json",
              R"({"strings":[{"key":"hello","value":"Bonjour"},{"key":"hello","value":"Salut"}]})");
        Embed({"en-US", "de-DE", "fr-FR"});
        Localizer::Instance().Reset();
        LocaleManager::Reset();
    }
    ~LocalizationTest() override
    {
        Localizer::Instance().Reset();
        LocaleManager::Reset();
        // With an error code the removal does not throw on failure, which in a destructor would
        // end the whole test run.
        std::error_code ignored;
        fs::remove_all(m_assets, ignored);
    }
    void Write(const std::string& relative, const std::string& text)
    {
        fs::create_directories((m_assets / relative).parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the code under test reads it. An existing file is replaced.
        std::ofstream(m_assets / relative) << text;
    }
    void Embed(const std::vector<std::string>& ids)
    {
        // Each id after the first gets a leading comma: en-US and de-DE give
        // {"m_localeIDs":["en-US","de-DE"]}. Ids are inserted unescaped, so they must not contain
        // quotes.
        std::string text = R"({"m_localeIDs":[)";
        for (std::size_t i = 0; i < ids.size(); ++i)
            text += (i ? ",\"" : "\"") + ids[i] + "\"";
        Write("ids/EmbeddedLocales.json", text + "]}");
    }
    static std::vector<std::string> Ids(const std::vector<LocaleManager::LocalePtr>& locales)
    {
        std::vector<std::string> ids;
        for (const auto& locale : locales)
            ids.push_back(locale->Identifier());
        return ids;
    }
};
} // namespace

TEST_F(LocalizationTest, TheFirstStartChoosesTheNearestEmbeddedLocaleAndKeepsIt)
{
    const struct
    {
        const char* Device;
        const char* Locale;
        const char* Language;
        const char* Hello;
    } cases[] = {
        {"de_AT.UTF-8", "de-DE", "German", "Hallo"},  // same language, other country
        {"de_DE.UTF-8", "de-DE", "German", "Hallo"},  // the device locale itself
        {"ja_JP.UTF-8", "en-US", "English", "Hello"}, // a language the game lacks
        {"fr_CA.UTF-8", "fr-FR", "English", "Hello"}, // French chosen, its broken file falls back
        {"C", "en-US", "English", "Hello"},           // no device locale at all
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Device);
        // Each row has to look like a first start. Without the delete, the identifier stored by
        // the row before would win over the device.
        Keel::Storage::PrefStorage::Delete(LocaleManager::PF_GAME_LOCALE);
        LocaleManager::Reset();
        Localizer::Instance().Reset();
        // Lives for one row only; its destructor unsets LC_ALL again before the next.
        ScopedEnv device("LC_ALL", std::string(c.Device));
        LocaleManager::Warmup();
        EXPECT_EQ(LocaleManager::GameLocale()->Identifier(), c.Locale);
        EXPECT_EQ(Keel::Storage::PrefStorage::GetString(LocaleManager::PF_GAME_LOCALE), c.Locale);
        // Chosen locale and loaded language are checked apart because they can differ: fr_CA
        // stores fr-FR while the loaded strings are English.
        EXPECT_EQ(Localizer::Instance().CurrentLocale(), c.Language);
        EXPECT_EQ(Localizer::Instance().Localize("hello"), c.Hello);
    }

    // Later starts keep the stored choice whatever the device says now.
    LocaleManager::Reset();
    Keel::Storage::PrefStorage::SetString(LocaleManager::PF_GAME_LOCALE, "de-DE");
    // In the table above this device led to en-US, so de-DE can only come from the stored value.
    ScopedEnv device("LC_ALL", std::string("ja_JP.UTF-8"));
    LocaleManager::Warmup();
    EXPECT_EQ(LocaleManager::GameLocale()->Identifier(), "de-DE");
}

TEST_F(LocalizationTest, AStoredNameThatIsNoIdentifierWarnsAndPlaysInEnglish)
{
    Keel::Storage::PrefStorage::SetString(LocaleManager::PF_GAME_LOCALE, "english");
    Engine::Log::Capture capture;
    LocaleManager::Warmup();
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning, "[LM] Selected locale 'english' cannot be loaded."),
              1u);
    // Compares pointers: the game locale must be the default object itself, not merely one with
    // the same identifier.
    EXPECT_EQ(LocaleManager::GameLocale(), LocaleManager::DefaultLocale());
    EXPECT_EQ(Keel::Storage::PrefStorage::GetString(LocaleManager::PF_GAME_LOCALE), "english")
        << "not overwritten";
    EXPECT_EQ(Localizer::Instance().Localize("hello"), "Hello");
}

TEST_F(LocalizationTest, SelectingComparesLocalesByIdentity)
{
    LocaleManager::Warmup();
    // Subscribing comes after Warmup, so the selection made at the start is not in the list.
    std::vector<std::string> raised;
    auto token = LocaleManager::OnSelectedLocaleChanged.Subscribe(
        [&](const LocaleManager::LocalePtr& locale) { raised.push_back(locale->Identifier()); });
    LocaleManager::SelectLocale(LocaleManager::GameLocale());
    EXPECT_TRUE(raised.empty()) << "the very object selected: nothing";

    LocaleManager::SelectLocale(std::make_shared<const Locale>("en", "US"));
    EXPECT_EQ(raised, std::vector<std::string>{"en-US"}) << "an equal object is selected again";

    // de-CH is not embedded, yet it is selected and stored as given; its strings come from the
    // German file by language.
    LocaleManager::SelectLocale(std::make_shared<const Locale>("de", "CH"));
    EXPECT_EQ(raised.back(), "de-CH");
    EXPECT_EQ(Keel::Storage::PrefStorage::GetString(LocaleManager::PF_GAME_LOCALE), "de-CH");
    EXPECT_EQ(Localizer::Instance().Localize("hello"), "Hallo");
}

TEST_F(LocalizationTest, AvailableLocalesAreTheEmbeddedOnesThenTheNewRemoteOnes)
{
    EXPECT_EQ(Ids(LocaleManager::GetAvailableLocales()), std::vector<std::string>{"en-US"})
        << "before the warm-up";
    // The two malformed ids are dropped from the result. The remote fr-FR repeats an embedded
    // locale and is listed once, so only es-ES is added, at the end.
    Embed({"en-US", "fr-FR", "nonsense", "xx_YY_ZZ"});
    LocaleManager::Warmup();
    LocaleManager::SetRemoteLocales(
        {std::make_shared<const Locale>("fr", "FR"), std::make_shared<const Locale>("es", "ES")});
    EXPECT_EQ(Ids(LocaleManager::GetAvailableLocales()),
              (std::vector<std::string>{"en-US", "fr-FR", "es-ES"}));
}

TEST_F(LocalizationTest, AMissingKeyShowsItselfAndAnAssetFallsBackToItsPlainName)
{
    Localizer& localizer = Localizer::Instance();
    localizer.SelectLocale("German");
    Engine::Log::Capture capture;
    // The English file has this key, but a loaded German file is not topped up from it: the key
    // itself comes back. Asking twice logs the error once.
    EXPECT_EQ(localizer.Localize("only.english"), "only.english");
    EXPECT_EQ(localizer.Localize("only.english"), "only.english");
    EXPECT_EQ(
        capture.Count(Engine::LogLevel::Error,
                      "[Localizer] String for key 'only.english' cannot be localized for 'German' locale."),
        1u);

    Write("Pictures/Logo+German", "png");
    Write("Pictures/Badge", "png");
    std::string asset;
    // The flag decides whether the plain name will do. Logo has a German variant and needs no
    // fallback; Badge has none, so it fails with false and succeeds with true.
    EXPECT_TRUE(localizer.TryLocalizeAsset("Pictures/Logo", false, asset));
    EXPECT_EQ(asset, "Pictures/Logo+German");
    EXPECT_FALSE(localizer.TryLocalizeAsset("Pictures/Badge", false, asset));
    EXPECT_TRUE(localizer.TryLocalizeAsset("Pictures/Badge", true, asset));
    EXPECT_EQ(asset, "Pictures/Badge");
    EXPECT_FALSE(localizer.TryLocalizeAsset("Pictures/None", true, asset));
    EXPECT_EQ(
        capture.Count(Engine::LogLevel::Error, "Asset for filepath 'Pictures/None' cannot be fallbacked"),
        1u);
}

TEST_F(LocalizationTest, EachLoadIsAnnouncedAndRemembered)
{
    Localizer& localizer = Localizer::Instance();
    std::vector<std::string> loaded;
    auto token =
        localizer.OnLocaleDidChange.Subscribe([&](const std::string& name) { loaded.push_back(name); });
    localizer.SelectLocale("German");
    // Selecting the loaded locale again raises nothing, so three calls leave two entries. The last
    // is announced and saved as English, the name really loaded, not the one asked for.
    localizer.SelectLocale("German");
    localizer.SelectLocale("Klingon"); // no file: English instead
    EXPECT_EQ(loaded, (std::vector<std::string>{"German", "English"}));
    EXPECT_EQ(m_store.Store().GetString(Localizer::LocaleSettingKey, ""), "English");

    // Restoring starts from what was saved, not from the device.
    localizer.Reset();
    // The save held English until here, so "Hallo" below proves that Setup read this value.
    m_store.Store().SetString(Localizer::LocaleSettingKey, "German");
    Keel::Localize::LocalizerSettings settings;
    settings.RestoreSelectedLocale = true;
    localizer.Setup(settings, true);
    EXPECT_EQ(localizer.Localize("hello"), "Hallo");
}

TEST_F(LocalizationTest, WithoutAnyUsableFileThePreviousStringsStay)
{
    Localizer& localizer = Localizer::Instance();
    localizer.SelectLocale("German");
    // Removed only after German has loaded, so there are strings to keep when both French and its
    // fallback fail.
    fs::remove(m_assets / "Localizations/English.json");
    Engine::Log::Capture capture;
    localizer.SelectLocale("French"); // broken, and no English to fall back on
    EXPECT_EQ(localizer.Localize("hello"), "Hallo");
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error, "String file for locale 'French' is invalid"), 1u);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error, "No string file for locale 'English'."), 1u);
}

TEST_F(LocalizationTest, ARequestedLocaleWinsOverTheStoredOneAndIsKept)
{
    Keel::Storage::PrefStorage::SetString(LocaleManager::PF_GAME_LOCALE, "en-US");
    // These cover wrong form as well as xq-XQ, which has the right form but is refused too.
    for (const char* bad : {"german", "de-DE-x", "xq-XQ", "de-", ""})
        EXPECT_FALSE(LocaleManager::TryRequestLocale(bad)) << bad;
    // The request must come before Warmup. Unlike a device locale, de-AT is not mapped to the
    // embedded de-DE but kept exactly as asked.
    ASSERT_TRUE(LocaleManager::TryRequestLocale("de-AT"));
    LocaleManager::Warmup();
    EXPECT_EQ(LocaleManager::GameLocale()->Identifier(), "de-AT");
    EXPECT_EQ(Localizer::Instance().Localize("hello"), "Hallo");
    EXPECT_EQ(Keel::Storage::PrefStorage::GetString(LocaleManager::PF_GAME_LOCALE), "de-AT");

    // Once: the next start keeps what was chosen.
    LocaleManager::Reset();
    LocaleManager::Warmup();
    EXPECT_EQ(LocaleManager::GameLocale()->Identifier(), "de-AT");
}
