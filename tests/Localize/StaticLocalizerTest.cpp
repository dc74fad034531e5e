/*
 * Checks the components that fill texts and pictures from the current language, against a small
 * temporary assets folder. The fixture writes the strings, copies in the pictures, and points both
 * the localizer and the resource cache at that folder. Label and Picture build a node while
 * inactive, set the localizer's fields, enable it and run one frame. The tests then switch
 * language and expect the result at once. The environment variable, the localizer and the HUD's
 * cache pointer are shared by the process, so the destructor undoes all three.
 */
#include "Engine/App/App.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "Engine/Render/NullRenderer.hpp"
#include "Engine/Resources/ResourceCache.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/InputField.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "Localize/ImageStaticLocalizer.hpp"
#include "Localize/Localizer.hpp"
#include "Localize/TextStaticLocalizer.hpp"
#include "UI/HudResources.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>

namespace fs = std::filesystem;
using namespace Engine;
using Keel::Localize::ImageStaticLocalizer;
using Keel::Localize::Localizer;
using Keel::Localize::TextStaticLocalizer;

namespace
{
// Labels and pictures on a canvas, with an assets folder of their own: English and German strings,
// a flag with a German picture and a badge with only its plain one.
class StaticLocalizerTest : public ::testing::Test
{
protected:
    // The random suffix keeps test processes running at the same time out of each other's folders.
    fs::path m_assets =
        fs::temp_directory_path() / ("tumble-static-l10n-" + std::to_string(std::random_device{}()));
    ScopedPreferenceStore m_store;
    App m_app{AppSettings{1080, 1920}};
    Render::NullRenderer m_renderer;
    // Built in the constructor body, once the folder is filled. Being declared after the renderer,
    // it is destroyed before it, which matters because it holds the renderer's address.
    std::unique_ptr<Resources::ResourceCache> m_resources;
    Node* m_canvas = nullptr;

    StaticLocalizerTest()
    {
        // Two steps up from the test data folder and then into assets: /x/tests/data would lead to
        // /x/assets.
        const fs::path shipped = fs::path(TUMBLE_TEST_DATA_DIR).parent_path().parent_path() / "assets";
        fs::create_directories(m_assets / "Localizations");
        fs::create_directories(m_assets / "Pictures");
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before anything reads it.
        std::ofstream(m_assets / "Localizations/English.json")
            << R"({"strings":[{"key":"hello","value":"Hello"}]})";
        std::ofstream(m_assets / "Localizations/German.json")
            << R"({"strings":[{"key":"hello","value":"Hallo"}]})";
        // Shipped icons stand in under new names. The "+German" suffix marks a picture as the
        // German version of the plain one; Badge deliberately gets no such partner.
        fs::copy_file(shipped / "items/icons/Acorn.png", m_assets / "Pictures/Flag.png");
        fs::copy_file(shipped / "items/icons/Airplane.png", m_assets / "Pictures/Flag+German.png");
        fs::copy_file(shipped / "items/icons/Airplane_Blue.png", m_assets / "Pictures/Badge.png");
        // Set before SelectLocale below, so that the strings come from this folder and not from
        // the shipped assets.
        setenv("TUMBLE_ASSETS_DIR", m_assets.c_str(), 1);
        m_resources = std::make_unique<Resources::ResourceCache>(&m_renderer, m_assets);
        SW::UI::HudResources::SetCache(m_resources.get());
        Localizer::Instance().Reset();
        Localizer::Instance().SelectLocale("English");
        m_canvas = SceneManager::ActiveScene()->CreateNode("Canvas");
        m_canvas->AddComponent<UI::Canvas>();
    }
    ~StaticLocalizerTest() override
    {
        // Clears the raw pointer while the cache still exists; the members are destroyed after
        // this body has run.
        SW::UI::HudResources::SetCache(nullptr);
        Localizer::Instance().Reset();
        unsetenv("TUMBLE_ASSETS_DIR");
        // With an error code remove_all reports failure instead of throwing, and an exception
        // leaving a destructor would end the process.
        std::error_code ignored;
        fs::remove_all(m_assets, ignored);
    }
    UI::Text* Label(const char* key, bool autosync = true)
    {
        // Set up while inactive, as a template would be, so the fields hold before it is enabled.
        Node* node = m_canvas->CreateChild(key);
        node->SetActive(false);
        node->AddComponent<UI::RectTransform>();
        auto* text = node->AddComponent<UI::Text>();
        auto* localizer = node->AddComponent<TextStaticLocalizer>();
        localizer->stringKey = key;
        localizer->autosync = autosync;
        node->SetActive(true);
        m_app.Step(1.0f / 60.0f);
        return text;
    }
    // Uses the same inactive set-up as Label. The path has no extension and no language suffix;
    // fallback decides whether the plain picture may serve when the language has none of its own.
    UI::Image* Picture(const char* path, bool fallback)
    {
        Node* node = m_canvas->CreateChild(path);
        node->SetActive(false);
        node->AddComponent<UI::RectTransform>();
        auto* image = node->AddComponent<UI::Image>();
        auto* localizer = node->AddComponent<ImageStaticLocalizer>();
        localizer->assetResourcePath = path;
        localizer->useFallbackAsset = fallback;
        node->SetActive(true);
        m_app.Step(1.0f / 60.0f);
        return image;
    }
    // Looks the name up in the same cache the pictures draw from, so the ids can be compared
    // directly. A failed lookup is recorded.
    Render::TextureId Texture(const char* name)
    {
        Render::TextureId id = Render::kInvalidId;
        EXPECT_TRUE(m_resources->TryGetTexture(name, id)) << name;
        return id;
    }
};
} // namespace

TEST_F(StaticLocalizerTest, LabelsFollowTheLanguageUnlessTheyAreNotSynced)
{
    UI::Text* synced = Label("hello");
    UI::Text* fixed = Label("hello", false);
    EXPECT_EQ(synced->GetText(), "Hello");
    Localizer::Instance().SelectLocale("German");
    EXPECT_EQ(synced->GetText(), "Hallo");
    // With autosync off, the label keeps the words it got when it was enabled.
    EXPECT_EQ(fixed->GetText(), "Hello");

    // Enabled again, it catches up with the language it missed.
    fixed->GetNode()->SetActive(false);
    fixed->GetNode()->SetActive(true);
    EXPECT_EQ(fixed->GetText(), "Hallo");
}

// A text field's placeholder gets its words from a key, and has them in the language of the moment
// when it shows again after the player emptied the field.
TEST_F(StaticLocalizerTest, ATextFieldsPlaceholderSpeaksTheLanguageOfTheMomentItShows)
{
    Node* node = m_canvas->CreateChild("name");
    node->SetActive(false);
    node->AddComponent<UI::RectTransform>()->SetSizeDelta({600, 100});
    UI::InputField* field = UI::InputField::Build(node, 40);
    // The localizer sits on the placeholder's own node and gets its key while the field is still
    // inactive, before SetActive(true) below enables it.
    field->Placeholder->GetNode()->AddComponent<TextStaticLocalizer>()->stringKey = "hello";
    node->SetActive(true);
    m_app.Step(1.0f / 60.0f);
    // The cast confirms that the placeholder really is a Text; the fatal check stops the test
    // before a null pointer is used.
    auto* placeholder = dynamic_cast<UI::Text*>(field->Placeholder);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->GetText(), "Hello");
    EXPECT_TRUE(placeholder->GetNode()->ActiveInHierarchy());

    // Any text hides the placeholder, so the switch to German happens while it is inactive and it
    // must catch up when it is shown again.
    field->SetText("Zoé");
    EXPECT_FALSE(placeholder->GetNode()->ActiveInHierarchy());
    Localizer::Instance().SelectLocale("German");
    field->SetText("");
    EXPECT_TRUE(placeholder->GetNode()->ActiveInHierarchy());
    EXPECT_EQ(placeholder->GetText(), "Hallo");
}

TEST_F(StaticLocalizerTest, PicturesTakeTheLanguagesVersionOrTheirPlainOne)
{
    UI::Image* flag = Picture("Pictures/Flag", true);
    // There is no English version, so with fallback allowed the plain picture is used.
    EXPECT_EQ(flag->GetSprite().Texture, Texture("Pictures/Flag"));
    Localizer::Instance().SelectLocale("German");
    EXPECT_EQ(flag->GetSprite().Texture, Texture("Pictures/Flag+German"));

    Log::Capture capture;
    UI::Image* badge = Picture("Pictures/Badge", false);
    // The plain Badge exists, but with fallback off it must not be used, so the sprite stays
    // without a texture.
    EXPECT_EQ(badge->GetSprite().Texture, Render::kInvalidId) << "no German badge and no fallback wanted";
    // At least one warning is asked for, leaving open how often the lookup is tried.
    EXPECT_GE(capture.Count(LogLevel::Warning,
                            "[ImageStaticLocalizer] Localizable asset 'Pictures/Badge' not found."),
              1u);
}

TEST_F(StaticLocalizerTest, MisplacedLocalizersSayWhatIsWrong)
{
    Log::Capture capture;
    Node* bare = m_canvas->CreateChild("Bare");
    bare->AddComponent<UI::RectTransform>();
    // Has a key but no text component beside it, the first of the two mistakes.
    bare->AddComponent<TextStaticLocalizer>()->stringKey = "hello";
    Node* empty = m_canvas->CreateChild("Empty");
    empty->AddComponent<UI::RectTransform>();
    empty->AddComponent<UI::Text>();
    // The reverse case: a text is there, but stringKey is never set.
    empty->AddComponent<TextStaticLocalizer>();
    m_app.Step(1.0f / 60.0f);
    EXPECT_GE(
        capture.Count(LogLevel::Warning, "[TextStaticLocalizer] No supported text component to localize."),
        1u);
    // The warning carries the node's name, and it must appear exactly once.
    EXPECT_EQ(capture.Count(LogLevel::Warning, "[TextStaticLocalizer] 'Empty' has no string key."), 1u);
}
