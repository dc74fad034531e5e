// The shipped string files against the languages the game ships: every embedded locale has a string
// file that loads, a name for the language list, and every counted text in the plural categories its
// language needs (ICU's rules). Which keys the code uses is checked by tools/content/strings-missing.

#include "Engine/Core/Assets.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/CultureNames.hpp"
#include "Engine/Platform/Plural.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "Features/Localization/LocaleManager.hpp"
#include "Localize/Localizer.hpp"
#include "Storage/PrefStorage.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

using Engine::Platform::Plural;
using Keel::Localize::Localizer;
using Norva::Features::Localization::LocaleManager;

namespace
{
// Starts each test from freshly reset localization state and offers two helpers: Load reads a
// language's strings straight from its file, and Keys folds them into base keys with their plural
// categories, so that languages can be compared.
class LocalizationFilesTest : public ::testing::Test
{
protected:
    // In place before the constructor warms up the locales, and destroyed after the resets in the
    // destructor.
    Engine::ScopedPreferenceStore m_store;

    LocalizationFilesTest()
    {
        Localizer::Instance().Reset();
        LocaleManager::Reset();
        LocaleManager::Warmup();
    }
    ~LocalizationFilesTest() override
    {
        Localizer::Instance().Reset();
        LocaleManager::Reset();
    }
    // Reads and parses the file without switching the localizer to that language. A missing or
    // unreadable file is recorded as a failure, and the test goes on with whatever strings were
    // parsed, possibly none.
    static Localizer::Strings Load(const std::string& language)
    {
        Localizer::Strings strings;
        const auto text = Engine::Assets::ReadText(Localizer::Instance().StringFilePath(language));
        std::string why;
        EXPECT_TRUE(text.has_value()) << language << " has no string file";
        // EXPECT does not stop the function, so the text must be tested again before it is
        // dereferenced.
        if (text)
        {
            EXPECT_TRUE(Localizer::TryParseStrings(*text, strings, &why)) << language << ": " << why;
        }
        return strings;
    }
    // base key -> the plural categories it is written in (empty: written plainly).
    static std::map<std::string, std::set<std::string>> Keys(const Localizer::Strings& strings)
    {
        // With '#' as the separator, "a#one" and "a#other" become a -> {one, other}, while a plain
        // "b" becomes b -> {}.
        std::map<std::string, std::set<std::string>> keys;
        for (const auto& [key, value] : strings)
        {
            // Splits at the last separator, so whatever stands before it stays part of the base
            // key.
            const auto separator = key.rfind(Localizer::CT_PLURAL_SEPARATOR);
            // For a plain key, indexing the map is enough: it creates the entry with an empty set,
            // or leaves categories already gathered untouched.
            if (separator == std::string::npos)
                keys[key];
            else
                keys[key.substr(0, separator)].insert(key.substr(separator + 1));
        }
        return keys;
    }
};
} // namespace

TEST_F(LocalizationFilesTest, EveryShippedLanguageHasAStringFileAndAName)
{
    std::vector<std::string> ids;
    for (const auto& locale : LocaleManager::EmbeddedLocales())
        ids.push_back(locale->Identifier());
    // The order is compared as well as the contents.
    EXPECT_EQ(ids, (std::vector<std::string>{"en-US", "fr-FR", "de-DE", "es-ES", "it-IT", "pt-BR", "ru-RU",
                                             "ja-JP", "ko-KR", "zh-CN"}));
    std::set<std::string> languages;
    for (const auto& locale : LocaleManager::EmbeddedLocales())
    {
        const std::string language = LocaleManager::LanguageName(*locale);
        // The string file is found by language name, so two locales with the same name would share
        // one file; insert reports false for such a repeat.
        EXPECT_TRUE(languages.insert(language).second) << language << " twice";
        EXPECT_FALSE(Load(language).empty()) << locale->Identifier();
        EXPECT_TRUE(Engine::Platform::CultureNames::NativeLanguageMenuName(locale->Identifier()).has_value())
            << locale->Identifier();
        EXPECT_TRUE(Engine::Platform::CultureNames::LanguageCodeOfEnglishName(language).has_value())
            << language;
    }
}

TEST_F(LocalizationFilesTest, CountedTextsHaveEveryPluralFormTheirLanguageUses)
{
    // English is the reference: a key written there in plural forms must be counted in every other
    // language too.
    const auto english = Keys(Load("English"));
    int counted = 0;
    for (const auto& locale : LocaleManager::EmbeddedLocales())
    {
        const std::string language = LocaleManager::LanguageName(*locale);
        const auto keys = Keys(Load(language));
        // The forms that whole numbers use, plus the general one, which also answers when no count
        // is given. Russian whole numbers take one, few and many, so four forms are needed there.
        // A repeated category would do no harm, as the list is just looped over.
        std::vector<std::string> needed = Plural::CategoriesOfWholeNumbers(locale->LanguageCode());
        needed.emplace_back(Plural::CT_OTHER);
        for (const auto& [key, categories] : english)
        {
            if (categories.empty())
                continue;
            ++counted;
            // Fatal, because the iterator is dereferenced just below; the test stops at the first
            // key a language lacks.
            const auto it = keys.find(key);
            ASSERT_NE(it, keys.end()) << language << " lacks " << key;
            for (const std::string& category : needed)
                EXPECT_TRUE(it->second.contains(category))
                    << "assets/Localizations/" << language << ".json: '" << key << "#" << category
                    << "' is missing (" << locale->LanguageCode() << " counts in this form)";
        }
    }
    // Guards against an empty pass: with no counted key in English, the loops above would check
    // nothing and still succeed.
    EXPECT_GT(counted, 0) << "English has no counted text: nothing was checked";
}

TEST_F(LocalizationFilesTest, ACountPicksItsFormInTheShippedStrings)
{
    Localizer& localizer = Localizer::Instance();
    // The counts cover the rules that differ. In Russian 1 and 21 share a form, while 3 and 5 take
    // two others; French puts 0 in the singular; Japanese has one form for all counts.
    const struct
    {
        const char* Language;
        long long Count;
        const char* Text;
    } cases[] = {
        {"English", 1, "Adds 1\u00a0second to the clock"},
        {"English", 30, "Adds 30\u00a0seconds to the clock"},
        {"Russian", 1, "Добавляет 1\u00a0секунду ко времени"},
        {"Russian", 3, "Добавляет 3\u00a0секунды ко времени"},
        {"Russian", 5, "Добавляет 5\u00a0секунд ко времени"},
        {"Russian", 21, "Добавляет 21\u00a0секунду ко времени"},
        {"French", 0, "Ajoute 0\u00a0seconde au chrono"},
        {"Japanese", 1, "時計に1秒を追加します"},
    };
    for (const auto& c : cases)
    {
        localizer.SelectLocale(c.Language);
        // The count is passed twice: Localize uses it to choose the form, and Format puts it in
        // place of {0}.
        EXPECT_EQ(Engine::Format(localizer.Localize("booster.B.description.format", c.Count), c.Count),
                  c.Text)
            << c.Language << " " << c.Count;
    }
    // Asked without a count (an older call), a counted text answers its general form.
    localizer.SelectLocale("English");
    EXPECT_EQ(localizer.Localize("booster.B.description.format"), "Adds {0}\u00a0seconds to the clock");
    // The base key must be found without naming a category.
    EXPECT_TRUE(localizer.Exists("booster.B.description.format"));
}

TEST_F(LocalizationFilesTest, AFirstStartSpeaksTheDevicesLanguageWhereTheGameHasIt)
{
    // A device region the game lacks falls back on the language, so de_AT gives de-DE and pt_PT
    // gives pt-BR. A language it lacks, or the bare C locale, gives en-US.
    const struct
    {
        const char* Device;
        const char* Locale;
        const char* Language;
        const char* Play;
    } cases[] = {
        {"de_AT.UTF-8", "de-DE", "German", "Spielen"},   {"ja_JP.UTF-8", "ja-JP", "Japanese", "プレイ"},
        {"pt_PT.UTF-8", "pt-BR", "Portuguese", "Jogar"}, {"es_MX.UTF-8", "es-ES", "Spanish", "Jugar"},
        {"ru_UA.UTF-8", "ru-RU", "Russian", "Играть"},   {"ko_KR.UTF-8", "ko-KR", "Korean", "플레이"},
        {"zh_CN.UTF-8", "zh-CN", "Chinese", "开始"},     {"nl_NL.UTF-8", "en-US", "English", "Play"},
        {"C.UTF-8", "en-US", "English", "Play"},
    };
    const char* saved = std::getenv("LC_ALL");
    // Copied now, because the setenv calls in the loop may invalidate the pointer from getenv.
    // Afterwards saved is just compared with null, which tells an unset variable from an empty
    // one.
    const std::string keep = saved != nullptr ? saved : "";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Device);
        // Makes every round a first start: a locale stored earlier could otherwise be taken
        // instead of the device's language.
        Keel::Storage::PrefStorage::Delete(LocaleManager::PF_GAME_LOCALE);
        LocaleManager::Reset();
        Localizer::Instance().Reset();
        // Must come before Warmup, which settles the game's locale.
        setenv("LC_ALL", c.Device, 1);
        LocaleManager::Warmup();
        // Follows the choice through to the end: the locale picked, the language the localizer
        // switched to, and a string from that language's file.
        EXPECT_EQ(LocaleManager::GameLocale()->Identifier(), c.Locale);
        EXPECT_EQ(Localizer::Instance().CurrentLocale(), c.Language);
        EXPECT_EQ(Localizer::Instance().Localize("btn.play"), c.Play);
    }
    if (saved != nullptr)
        setenv("LC_ALL", keep.c_str(), 1);
    else
        unsetenv("LC_ALL");
}
