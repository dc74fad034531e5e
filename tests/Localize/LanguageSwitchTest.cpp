// Choosing a language in the language list: the choices by their own names, and every open text
// (and the choice of fonts) following the new language at once, with the shipped strings.

#include "Engine/App/App.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "Engine/Render/NullRenderer.hpp"
#include "Engine/Resources/ResourceCache.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "Features/Localization/LanguageList.hpp"
#include "Localize/Localizer.hpp"
#include "Localize/TextStaticLocalizer.hpp"
#include "Storage/PrefStorage.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;
using Keel::Localize::Localizer;
using Keel::Localize::TextStaticLocalizer;
using Norva::Features::Localization::LanguageChoice;
using Norva::Features::Localization::LanguageList;
using Norva::Features::Localization::Locale;
using Norva::Features::Localization::LocaleManager;

namespace
{
// Gives each test a canvas and a game that starts in en-US. Localizer and LocaleManager hold
// process-wide state, so both are reset before and after a test; otherwise one test's language
// would leak into the next.
class LanguageSwitchTest : public ::testing::Test
{
protected:
    // Declared first, so it is in place before any locale is read or saved, and goes last, after
    // the resets in the destructor.
    ScopedPreferenceStore m_store;
    App m_app{AppSettings{540, 1170}};
    Render::NullRenderer m_renderer;
    // Holds the renderer's address, so the renderer must be declared above it and outlive it.
    Resources::ResourceCache m_resources{&m_renderer};
    Node* m_canvas = nullptr;

    LanguageSwitchTest()
    {
        Localizer::Instance().Reset();
        LocaleManager::Reset();
        // Requested before Warmup so that the start language does not depend on the machine's own
        // locale. EXPECT is used because the ASSERT macros cannot return from a constructor.
        EXPECT_TRUE(LocaleManager::TryRequestLocale("en-US"));
        LocaleManager::Warmup();
        m_canvas = SceneManager::ActiveScene()->CreateNode("Canvas");
        m_canvas->AddComponent<UI::Canvas>();
    }
    ~LanguageSwitchTest() override
    {
        Localizer::Instance().Reset();
        LocaleManager::Reset();
    }
    // Makes a plain text with no localizer on it; a test decides with Bind whether the label
    // follows the language.
    UI::Text* Label(Node* parent, const char* name)
    {
        Node* node = parent->CreateChild(name);
        node->AddComponent<UI::RectTransform>()->SetSizeDelta({400, 80});
        return node->AddComponent<UI::Text>();
    }
    static LocaleManager::LocalePtr Choice(const char* id)
    {
        for (const LanguageChoice& choice : LanguageList::Choices())
            if (choice.Locale->Identifier() == id)
                return choice.Locale;
        // A missing id fails the test but still yields a locale, so the caller can go on. The
        // fatal macros cannot be used in a function that returns a value.
        ADD_FAILURE() << id << " is not in the list";
        return LocaleManager::DefaultLocale();
    }
};
} // namespace

TEST_F(LanguageSwitchTest, TheListNamesEachLanguageInItselfAndMarksTheGameLocale)
{
    std::vector<std::string> names;
    int selected = 0;
    for (const LanguageChoice& choice : LanguageList::Choices())
    {
        names.push_back(choice.NativeName);
        // The bool adds 0 or 1. A final sum of 1, together with the identifier check below, proves
        // that en-US and nothing else is marked.
        selected += choice.Selected;
        if (choice.Selected)
        {
            EXPECT_EQ(choice.Locale->Identifier(), "en-US");
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"English", "Français", "Deutsch", "Español", "Italiano",
                                               "Português", "Русский", "日本語", "한국어", "中文"}));
    EXPECT_EQ(selected, 1);

    // Two choices of one language are told apart by their regions.
    LocaleManager::SetRemoteLocales({std::make_shared<const Locale>("pt", "PT")});
    // Ten embedded locales plus the remote pt-PT make 11. The embedded pt-BR keeps index 5 and the
    // remote one is appended at index 10, hence the fatal size check before indexing.
    const auto choices = LanguageList::Choices();
    ASSERT_EQ(choices.size(), 11u);
    EXPECT_EQ(choices[5].NativeName, "Português (Brasil)");
    EXPECT_EQ(choices[10].NativeName, "Português (Portugal)");
}

TEST_F(LanguageSwitchTest, SelectingALanguageRewritesEveryOpenTextAtOnce)
{
    std::shared_ptr<Resources::FontAtlas> font;
    ASSERT_TRUE(m_resources.TryGetFont("Comfortaa-Bold", font));
    // The default font is a raw pointer to an atlas owned by the local font, so it is cleared at
    // the end of the test before that owner goes away.
    UI::Text::SetDefaultFont(font.get());

    Node* popup = m_canvas->CreateChild("Popup");
    popup->AddComponent<UI::RectTransform>();
    UI::Text* title = Label(popup, "Title");
    UI::Text* level = Label(popup, "Level");
    UI::Text* hint = Label(popup, "Hint");
    Node* hidden = popup->CreateChild("Hidden");
    hidden->AddComponent<UI::RectTransform>();
    UI::Text* later = Label(hidden, "Later");
    // Hidden before its label is bound, so "later" is never active until it is shown again in
    // Russian.
    hidden->SetActive(false);
    UI::Text* free = Label(popup, "Digits"); // not a localized text
    TextStaticLocalizer::Bind(*title, "game.pause.title");
    // The number fills the placeholder in the text, and for a counted text such as the booster
    // hint it also picks the plural form.
    TextStaticLocalizer::Bind(*level, "level.format", 12);
    TextStaticLocalizer::Bind(*hint, "booster.B.description.format", 21);
    TextStaticLocalizer::Bind(*later, "btn.play");
    free->SetText("01:30");
    m_app.Step(1.0f / 60.0f);
    EXPECT_EQ(title->GetText(), "Paused");
    EXPECT_EQ(level->GetText(), "Level\u00a012");
    EXPECT_EQ(hint->GetText(), "Adds 21\u00a0seconds to the clock");

    std::vector<std::string> raised;
    // Collects the identifier of every locale announced, so a change raised twice would show up as
    // a second entry.
    auto token = LocaleManager::OnSelectedLocaleChanged.Subscribe(
        [&](const LocaleManager::LocalePtr& locale) { raised.push_back(locale->Identifier()); });
    LanguageList::Select(Choice("ru-RU"));
    // No frame has passed: the texts changed with the language.
    EXPECT_EQ(raised, std::vector<std::string>{"ru-RU"});
    EXPECT_EQ(title->GetText(), "Пауза");
    EXPECT_EQ(level->GetText(), "Уровень\u00a012");
    EXPECT_EQ(hint->GetText(), "Добавляет 21\u00a0секунду ко времени") << "21 takes the singular in Russian";
    EXPECT_EQ(free->GetText(), "01:30");
    hidden->SetActive(true);
    EXPECT_EQ(later->GetText(), "Играть") << "a text that was hidden catches up when shown";

    // The fonts follow too: Japanese asks the Japanese face first.
    LanguageList::Select(Choice("ja-JP"));
    EXPECT_EQ(title->GetText(), "一時停止");
    // Chinese writing uses this character too, so more than one face may hold it and the selected
    // language decides which is asked first. The atlas was loaded under en-US, so the order must
    // change on a font already in use.
    EXPECT_EQ(font->FaceOf(U'時'), "NotoSansCJKjp-Bold-Subset");
    for (const LanguageChoice& choice : LanguageList::Choices())
        EXPECT_EQ(choice.Selected, choice.Locale->Identifier() == "ja-JP");
    // The choice is also saved, under the preference key of the game locale.
    EXPECT_EQ(Keel::Storage::PrefStorage::GetString(LocaleManager::PF_GAME_LOCALE), "ja-JP");

    // Binding again changes what a label shows.
    TextStaticLocalizer::Bind(*level, "level.format", 13);
    // The new argument 13 replaces the 12 bound earlier, and the text is rewritten within the
    // call, with no frame in between.
    EXPECT_EQ(level->GetText(), "レベル13");
    UI::Text::SetDefaultFont(nullptr);
}
