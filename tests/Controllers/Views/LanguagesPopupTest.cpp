// The language list on the program's own scene: every shipped language by its own name, and a tap
// that switches the whole screen at once.
#include "Controllers/Views/LanguagesPopup.hpp"

#include "Controllers/Views/GameViewFixture.hpp"
#include "Controllers/Views/HomeView.hpp"
#include "Controllers/Views/MainView.hpp"
#include "Controllers/Views/SettingsPopup.hpp"
#include "Features/Localization/LocaleManager.hpp"
#include "Storage/PrefStorage.hpp"
#include "UI/UIBuilder.hpp"

#include <gtest/gtest.h>
#include <set>

namespace
{
using namespace SW::Controllers::Views;
using Norva::Features::Localization::Locale;
using Norva::Features::Localization::LocaleManager;

// Drives the language list over the route a player takes: main view, settings popup, languages
// button, then a tap on a cell. The accessors look the views up afresh on each call and
// dereference the cast result directly, so a test calls OpenFromSettings before it uses any of
// them. The checks compare the texts on screen, the selected cell and the stored preference with
// the locale that was chosen.
class LanguagesPopupTest : public TumbleTest::GameViewFixture
{
protected:
    LanguagesPopup& Popup() { return *dynamic_cast<LanguagesPopup*>(View(LanguagesPopup::CT_VIEW_ID)); }
    MainView& Main() { return *dynamic_cast<MainView*>(View(MainView::CT_VIEW_ID)); }
    HomeView& Home() { return *dynamic_cast<HomeView*>(Main().Panel(NavPanel::Home)); }

    // Each step waits until the view it opened is ready, because the next tap needs that view's
    // buttons. It returns void since gtest's ASSERT macros can only leave a void function. The
    // level 5 raised here is the number that the home screen's level counter is later checked for.
    void OpenFromSettings()
    {
        RaiseReachedLevel(5);
        m_refs.UI->OpenView(MainView::CT_VIEW_ID);
        ASSERT_TRUE(RunUntil([&] { return IsReady(MainView::CT_VIEW_ID); }, 5.0));
        m_refs.UI->OpenViewAdditive(SettingsPopup::CT_VIEW_ID);
        ASSERT_TRUE(RunUntil([&] { return IsReady(SettingsPopup::CT_VIEW_ID); }, 3.0));
        TapButton(dynamic_cast<SettingsPopup*>(View(SettingsPopup::CT_VIEW_ID))->m_languagesButton);
        ASSERT_TRUE(RunUntil([&] { return IsReady(LanguagesPopup::CT_VIEW_ID); }, 3.0));
    }

    // Cells without a locale are skipped before the identifier is read. The result points at the
    // popup's own cell, so it can be compared by address with SelectedCell(); an identifier that
    // no cell carries gives nullptr.
    const LanguagesPopup::Cell* CellOf(const std::string& identifier)
    {
        for (const LanguagesPopup::Cell& cell : Popup().Cells())
            if (cell.Locale != nullptr && cell.Locale->Identifier() == identifier)
                return &cell;
        return nullptr;
    }
};

TEST_F(LanguagesPopupTest, EveryShippedLanguageShowsByItsOwnNameAndTheCurrentOneIsTicked)
{
    OpenFromSettings();
    const auto locales = LocaleManager::GetAvailableLocales();
    ASSERT_EQ(locales.size(), 10u);
    std::set<std::string> names;
    // Cells that are not visible don't count as shown languages. Collecting the names in a set
    // makes the check independent of the cells' order.
    for (const LanguagesPopup::Cell& cell : Popup().Cells())
        if (cell.Node->ActiveInHierarchy())
            names.insert(cell.Name->GetText());
    EXPECT_EQ(names, (std::set<std::string>{"English", "Français", "Deutsch", "Español", "Italiano",
                                            "Português", "Русский", "日本語", "한국어", "中文"}));
    const LanguagesPopup::Cell* selected = Popup().SelectedCell();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->Locale->Identifier(), "en-US");
    // Comparing addresses demands a tick on the selected cell and none on any other, hidden cells
    // included.
    for (const LanguagesPopup::Cell& cell : Popup().Cells())
        EXPECT_EQ(cell.Check->ActiveSelf(), &cell == selected) << cell.Name->GetText();
}

TEST_F(LanguagesPopupTest, ChoosingALanguageRendersEveryOpenTextAtOnceAndIsKept)
{
    OpenFromSettings();
    const LanguagesPopup::Cell* japanese = CellOf("ja-JP");
    ASSERT_NE(japanese, nullptr);
    // No wait stands between this tap and the checks below, so texts that changed only on
    // reopening would fail them.
    Tap(CentreOf(japanese->Node));
    EXPECT_EQ(LocaleManager::GameLocale()->Identifier(), "ja-JP");
    // The popup's own title, the home screen under it: no reopening needed.
    auto* title = Popup().m_popupContainer->GetNode()->Find("Ribbon/Title")->GetComponent<Engine::UI::Text>();
    EXPECT_EQ(title->GetText(), "言語");
    EXPECT_EQ(SW::UI::UIBuilder::CaptionOf(Home().m_playButtonTap)->GetText(), "プレイ");
    EXPECT_EQ(Home().m_levelCounter->GetText(), "レベル5");
    EXPECT_EQ(Popup().SelectedCell(), japanese);
    EXPECT_TRUE(japanese->Check->ActiveSelf());
    EXPECT_FALSE(CellOf("en-US")->Check->ActiveSelf());
    EXPECT_EQ(Keel::Storage::PrefStorage::GetString(LocaleManager::PF_GAME_LOCALE), "ja-JP")
        << "kept for the next start";

    // The settings show the new language when they open again.
    TapButton(Popup().m_closeButton);
    // The popup has to finish closing before the settings are opened, so that the label is read
    // from a fresh opening.
    ASSERT_TRUE(RunUntil([&] { return !View(LanguagesPopup::CT_VIEW_ID)->IsOpened(); }, 3.0));
    m_refs.UI->OpenViewAdditive(SettingsPopup::CT_VIEW_ID);
    ASSERT_TRUE(RunUntil([&] { return IsReady(SettingsPopup::CT_VIEW_ID); }, 3.0));
    EXPECT_EQ(dynamic_cast<SettingsPopup*>(View(SettingsPopup::CT_VIEW_ID))->m_languageLabel->GetText(),
              "日本語");
}

} // namespace
