#pragma once

// The game's scene as the program builds it (GameShell::BuildScene: services, play field, canvas,
// game view and popups, flights), headless, on a fresh save in a folder of its own, driven frame
// by frame with scripted pointer input. A test fails when anything logged an error it did not
// expect (ExpectError).

#include "Appendix/API.hpp"
#include "Appendix/Player.hpp"
#include "Appendix/Timeline.hpp"
#include "Controllers/Game/ItemProp.hpp"
#include "Controllers/Game/PickingDetector.hpp"
#include "Controllers/Game/PlaygroundManager.hpp"
#include "Controllers/Views/GameLosePopup.hpp"
#include "Controllers/Views/GameShell.hpp"
#include "Controllers/Views/GameView.hpp"
#include "Engine/App/App.hpp"
#include "Engine/App/Screen.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Core/Random.hpp"
#include "Engine/Core/Time.hpp"
#include "Engine/Input/Input.hpp"
#include "Engine/Platform/DataFolder.hpp"
#include "Engine/Render/NullRenderer.hpp"
#include "Engine/Resources/ResourceCache.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/EventSystem.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "Framework/UI/UIManager.hpp"
#include "Framework/UI/UIView.hpp"
#include "Models/Game/GameParams.hpp"
#include "Models/Game/ItemManager.hpp"
#include "UI/HudResources.hpp"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace TumbleTest
{

class GameViewFixture : public ::testing::Test
{
protected:
    using GameView = SW::Controllers::Views::GameView;
    using ItemProp = SW::Controllers::Game::ItemProp;
    static constexpr float CT_FRAME = 1.0f / 30.0f;

    void SetUp() override
    {
        m_log = std::make_unique<Engine::Log::Capture>();
        std::random_device device;
        m_dir = std::filesystem::temp_directory_path() / ("tumble-gameview-" + std::to_string(device()));
        std::filesystem::create_directories(m_dir);
        Engine::DataFolder::SetOverride(m_dir);
        Engine::Clock::SetNow(1'800'000'000.0);
        Engine::Random::InitState(11);
        PrepareSave(m_dir);
        m_session = std::make_unique<SW::Controllers::Views::GameShell::Session>(m_dir / "prefs.db");
        m_app = std::make_unique<Engine::App>(Engine::AppSettings{540, 1170});
        m_app->SetRenderer(&SceneRenderer());
        // Backend answers (and the offline level provider's) and the timers' pass, as in the game.
        m_session->Attach(*m_app);
        m_resources = std::make_unique<Engine::Resources::ResourceCache>(&SceneRenderer());
        SW::UI::HudResources::SetCache(m_resources.get());
        std::shared_ptr<Engine::Resources::FontAtlas> font;
        if (m_resources->TryGetFont("default", font))
        {
            m_font = font;
            Engine::UI::Text::SetDefaultFont(font.get());
        }
        m_refs = SW::Controllers::Views::GameShell::BuildScene(m_resources.get());
    }

    void TearDown() override
    {
        m_app.reset();
        Engine::UI::Text::SetDefaultFont(nullptr);
        SW::UI::HudResources::SetCache(nullptr);
        m_resources.reset();
        m_session.reset();
        Engine::Clock::UseSystemTime();
        Engine::DataFolder::ClearOverride();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
        std::string unexpected;
        for (const Engine::LogEntry& entry : m_log->Entries())
        {
            if (entry.Level != Engine::LogLevel::Error)
                continue;
            bool expected = false;
            for (const std::string& part : m_expectedErrors)
                expected = expected || entry.Message.find(part) != std::string::npos;
            if (!expected)
                unexpected += "\n  " + entry.Message;
        }
        m_log.reset();
        EXPECT_TRUE(unexpected.empty()) << "errors were logged:" << unexpected;
    }

    // What the scene is drawn with: nothing but statistics, unless a test wants pixels.
    virtual Engine::Render::Renderer& SceneRenderer() { return m_renderer; }
    // Runs before the game opens the save in `dir` (a test that makes its save with the tools).
    virtual void PrepareSave(const std::filesystem::path& dir) { (void)dir; }

    // An error line containing `part` is part of what the test checks.
    void ExpectError(std::string part) { m_expectedErrors.push_back(std::move(part)); }
    Engine::Log::Capture& LogLines() { return *m_log; }

    // Frames of 1/30 s; the wall clock moves with them (the rules read it for their timestamps).
    void Run(double seconds)
    {
        const int frames = static_cast<int>(seconds / CT_FRAME + 0.5);
        for (int i = 0; i < frames; ++i)
            Frame();
    }
    void Frame()
    {
        Engine::Clock::Advance(CT_FRAME);
        m_app->Step(CT_FRAME);
    }
    // Frames until `done` holds; false when it did not within `seconds`.
    bool RunUntil(const std::function<bool()>& done, double seconds)
    {
        const int frames = static_cast<int>(seconds / CT_FRAME + 0.5);
        for (int i = 0; i < frames; ++i)
        {
            if (done())
                return true;
            Frame();
        }
        return done();
    }

    static void RaiseReachedLevel(int level)
    {
        while (SW::Appendix::Player::GetReachedLevel() < level)
            SW::Appendix::Player::ReachNextLevel();
    }
    // Every joker, booster and powerball tutorial counts as shown: a test of something else plays
    // on a board no tutorial covers.
    static void SkipTutorials()
    {
        using Event = SW::Appendix::Timeline::Event;
        for (Event event : {Event::Tutorial_Joker_A, Event::Tutorial_Joker_B, Event::Tutorial_Joker_C,
                            Event::Tutorial_Joker_D, Event::Tutorial_Booster_A, Event::Tutorial_Booster_B,
                            Event::Tutorial_Powerball_A, Event::Tutorial_Powerball_B})
            SW::Appendix::Timeline::MarkTriggeredEvent(event);
    }

    GameView& Game() { return *m_refs.Game; }
    Norva::UI::UIView* View(const char* id) { return m_refs.UI->GetView(id); }
    bool IsOpen(const char* id)
    {
        Norva::UI::UIView* view = View(id);
        return view != nullptr && view->IsOpened() && !view->IsClosing();
    }
    bool IsReady(const char* id)
    {
        Norva::UI::UIView* view = View(id);
        return IsOpen(id) && view->Group() != nullptr && view->Group()->Interactable;
    }

    // Opens "game" for a level and runs until its countdown runs (the start routine is over).
    [[nodiscard]] bool StartLevel(int rank, std::vector<SW::Models::Game::Booster> boosters = {})
    {
        m_refs.UI->OpenView(
            GameView::CT_VIEW_ID,
            SW::Models::Game::GameParams(SW::Models::Game::Gameplay::Main, {}, rank, true, boosters));
        if (!RunUntil([&] { return Game().Gameplay() != nullptr && Game().IsTimerRunning(); }, 20.0))
            return false;
        // Let the pile come to rest a little, as a player would wait.
        Run(1.0);
        return true;
    }

    // A screen point over a prop that picks that prop and no interface element.
    std::optional<Engine::Vector2> TapPoint(ItemProp* prop)
    {
        auto* field = m_refs.Field;
        const Engine::Vector2 centre = field->WorldToScreen(prop->GetNode()->Position());
        static const Engine::Vector2 offsets[] = {{0, 0},  {8, 0},   {-8, 0},   {0, 8},
                                                  {0, -8}, {14, 14}, {-14, -14}};
        for (const auto& offset : offsets)
        {
            const Engine::Vector2 p{centre.x + offset.x, centre.y + offset.y};
            if (p.x < 0 || p.y < 0 || p.x >= Engine::Screen::Width() || p.y >= Engine::Screen::Height())
                continue;
            if (Engine::UI::EventSystem::Current()->Raycast(p) != nullptr)
                continue;
            if (field->Detector()->Pick(p) == prop)
                return p;
        }
        return std::nullopt;
    }

    // The first item of the field (in the controller's order) whose prop can be tapped and that
    // `accept` takes; its prop and tap point.
    bool FindTappable(const std::function<bool(const SW::Models::Game::ItemPtr&)>& accept, ItemProp*& prop,
                      Engine::Vector2& point)
    {
        for (const auto& item : Game().Gameplay()->PlaygroundItems())
        {
            ItemProp* candidate = nullptr;
            if (!accept(item) || !Game().TryGetProp(item, candidate))
                continue;
            if (auto p = TapPoint(candidate))
            {
                prop = candidate;
                point = *p;
                return true;
            }
        }
        return false;
    }

    // Fills the bar with standard items of which it never holds three, until the full-bar lose
    // popup is ready to offer its catch-up.
    [[nodiscard]] bool FillBarWithoutTriples()
    {
        auto& game = *Game().Gameplay();
        for (int guard = 0; guard < 40 && !IsOpen(SW::Controllers::Views::GameLosePopup::CT_VIEW_ID); ++guard)
        {
            ItemProp* prop = nullptr;
            Engine::Vector2 point;
            const auto bar = game.StorageBarItems();
            auto few = [&](const SW::Models::Game::ItemPtr& item)
            {
                return std::count_if(bar.begin(), bar.end(),
                                     [&](const SW::Models::Game::ItemPtr& b)
                                     { return b->Type == item->Type; }) < 2 &&
                       SW::Models::Game::ItemManager::GetCategory(item->Type) ==
                           SW::Models::Game::ItemCategory::Standard;
            };
            if (!FindTappable(few, prop, point))
            {
                Run(0.5);
                continue;
            }
            Tap(point);
            Run(0.2);
        }
        return RunUntil([&] { return IsReady(SW::Controllers::Views::GameLosePopup::CT_VIEW_ID); }, 5.0);
    }

    // A type of which at least `count` items can be tapped right now (none when no type has that many).
    std::optional<SW::Models::Game::ItemType> TypeWithTappable(int count)
    {
        std::map<SW::Models::Game::ItemType, int> tappable;
        for (const auto& item : Game().Gameplay()->PlaygroundItems())
        {
            ItemProp* candidate = nullptr;
            if (Game().TryGetProp(item, candidate) && TapPoint(candidate) && ++tappable[item->Type] >= count)
                return item->Type;
        }
        return std::nullopt;
    }

    void Tap(Engine::Vector2 point)
    {
        Engine::Input::Scripted().Tap(point, 1);
        Run(0.2);
    }
    static Engine::Vector2 CentreOf(Engine::Node* node)
    {
        return node->GetComponent<Engine::UI::RectTransform>()->ScreenRect().Center();
    }
    void TapButton(Engine::UI::Button* button) { Tap(CentreOf(button->GetNode())); }

    std::unique_ptr<Engine::Log::Capture> m_log;
    std::vector<std::string> m_expectedErrors;
    std::filesystem::path m_dir;
    std::unique_ptr<SW::Controllers::Views::GameShell::Session> m_session;
    Engine::Render::NullRenderer m_renderer;
    std::unique_ptr<Engine::App> m_app;
    std::unique_ptr<Engine::Resources::ResourceCache> m_resources;
    std::shared_ptr<Engine::Resources::FontAtlas> m_font;
    SW::Controllers::Views::GameShell::SceneRefs m_refs;
};

} // namespace TumbleTest
