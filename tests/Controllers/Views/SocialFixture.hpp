#pragma once

// The game's own scene (GameViewFixture) against a real tumble-server on 127.0.0.1 with a small
// demo world, started once per test program; each test is a new device (a new player). Helpers
// make players, teams and requests on the server through the game's own backend client.

#include "Appendix/API.hpp"
#include "Appendix/Player.hpp"
#include "Controllers/Views/GameViewFixture.hpp"
#include "Controllers/Views/LeaderboardView.hpp"
#include "Controllers/Views/MainView.hpp"
#include "Controllers/Views/TeamsView.hpp"
#include "Engine/Core/Guid.hpp"
#include "Engine/Platform/Settings.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/EventSystem.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/Toggle.hpp"
#include "Engine/UI/Widget.hpp"
#include "Framework/Shared/Spinner.hpp"
#include "Support/ServerProcess.hpp"
#include "UI/NoticePanel.hpp"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace TumbleTest
{

inline constexpr const char* CT_SOCIAL_TOKEN = "tok-social-screens";
inline constexpr const char* CT_SOCIAL_CHECKSUM_KEY = "00112233445566778899aabbccddeeff";

// One backend for the whole program: 300 demo players in 10 teams, and this month's scores.
class SocialBackend
{
public:
    static SocialBackend& Get()
    {
        static SocialBackend backend;
        return backend;
    }
    int Port() const { return m_server->Port(); }
    static Engine::Settings Settings(int port)
    {
        Engine::Settings s;
        s.ApiUrl = "http://127.0.0.1:" + std::to_string(port);
        s.ApiTokenPieces = {CT_SOCIAL_TOKEN};
        s.ChecksumKeyPieces = {CT_SOCIAL_CHECKSUM_KEY};
        return s;
    }

private:
    SocialBackend()
    {
        std::random_device device;
        m_dir = std::filesystem::temp_directory_path() / ("tumble-social-" + std::to_string(device()));
        std::filesystem::create_directories(m_dir);
        Backend::ServerProcessOptions options;
        options.Binary = TUMBLE_SERVER_BINARY;
        options.Token = CT_SOCIAL_TOKEN;
        options.ChecksumKey = CT_SOCIAL_CHECKSUM_KEY;
        options.SecretsInEnvironment = true;
        options.Database = (m_dir / "social.db").string();
        options.ExtraArguments = {"--demo-world", "300"};
        m_server = std::make_unique<Backend::ServerProcess>(options);
    }
    ~SocialBackend()
    {
        m_server.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    std::filesystem::path m_dir;
    std::unique_ptr<Backend::ServerProcess> m_server;
};

// An HTTP server that answers every request with one canned body: for answers the real backend
// never gives (garbage, cut short).
class CannedBackend
{
public:
    CannedBackend()
    {
        m_server.set_tcp_nodelay(true);
        auto handler = [this](const httplib::Request&, httplib::Response& res)
        {
            std::lock_guard lock(m_mutex);
            ++m_requests;
            res.status = 200;
            res.set_content(m_body, "application/json");
        };
        m_server.Get(".*", handler);
        m_server.Post(".*", handler);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~CannedBackend()
    {
        m_server.stop();
        m_thread.join();
    }
    void Answer(std::string body)
    {
        std::lock_guard lock(m_mutex);
        m_body = std::move(body);
    }
    int Requests()
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    int Port() const { return m_port; }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::string m_body = "{}";
    int m_requests = 0;
};

class SocialFixture : public GameViewFixture
{
protected:
    using API = SW::Appendix::API;
    using Player = SW::Appendix::Player;
    using Team = SW::Appendix::Team;
    using MainView = SW::Controllers::Views::MainView;
    using NavPanel = SW::Controllers::Views::NavPanel;
    using TeamsView = SW::Controllers::Views::TeamsView;
    using LeaderboardView = SW::Controllers::Views::LeaderboardView;

    // Before the scene is built: the device talks to the test's backend.
    Engine::ScopedSettings m_backendSettings{SocialBackend::Settings(SocialBackend::Get().Port())};

    void SetUp() override
    {
        GameViewFixture::SetUp();
        // Start-up sends the new player's record; it is on the server before the test begins.
        ASSERT_TRUE(WaitFor([] { return API::Instance().PendingRequests() == 0; }));
    }

    MainView& Main() { return *dynamic_cast<MainView*>(View(MainView::CT_VIEW_ID)); }
    TeamsView& Teams() { return *dynamic_cast<TeamsView*>(Main().Panel(NavPanel::Teams)); }
    LeaderboardView& Leaderboards()
    {
        return *dynamic_cast<LeaderboardView*>(Main().Panel(NavPanel::Leaderboards));
    }
    SW::UI::NoticePanel& Notice(Norva::UI::BaseView& panel)
    {
        return *panel.GetNode()->GetComponentInChildren<SW::UI::NoticePanel>(true);
    }
    template <typename T> static bool Shows(T* part)
    {
        if constexpr (std::is_same_v<T, Engine::Node>)
            return part != nullptr && part->ActiveInHierarchy();
        else
            return part != nullptr && part->GetNode()->ActiveInHierarchy();
    }
    static std::string TextOf(Engine::UI::Text* text)
    {
        return text != nullptr ? text->GetText() : std::string();
    }

    void OpenMain(NavPanel panel, std::any parameters = {})
    {
        // Opened on the free lives: the home panel would bring its event popups.
        m_refs.UI->OpenView(MainView::CT_VIEW_ON_PANEL, NavPanel::Lifes);
        ASSERT_TRUE(RunUntil([&] { return IsReady(MainView::CT_VIEW_ID); }, 5.0));
        Main().OpenPanel(panel, parameters);
        // The panel fades in before it takes taps.
        Norva::UI::BaseView* shown = Main().Panel(panel);
        ASSERT_TRUE(RunUntil([&] { return shown->Group() == nullptr || shown->Group()->Interactable; }, 3.0));
    }

    // A tap on the button's centre, which must reach the button (not something drawn over it).
    void TapButton(Engine::UI::Button* button)
    {
        // Laid out as the player sees it: a part just shown takes its place in the next frame.
        Frame();
        const Engine::Vector2 centre = CentreOf(button->GetNode());
        Engine::UI::Widget* hit = Engine::UI::EventSystem::Current()->Raycast(centre);
        bool reaches = false;
        for (Engine::Node* n = hit != nullptr ? hit->GetNode() : nullptr; n != nullptr; n = n->Parent())
            reaches = reaches || n == button->GetNode();
        EXPECT_TRUE(reaches) << button->GetNode()->Path() << " is covered by "
                             << (hit != nullptr ? hit->GetNode()->Path() : std::string("nothing"));
        Tap(centre);
    }

    // Frames, with real time passing for the backend's answers, until `done`.
    bool WaitFor(const std::function<bool()>& done, double realSeconds = 20.0)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool Idle()
    {
        return WaitFor([] { return API::Instance().PendingRequests() == 0; });
    }

    // ---- the backend, through the game's client ----
    struct Call
    {
        bool Done = false, Succeeded = false;
        std::int64_t Code = 0;
    };
    template <typename Start> Call Backend(Start start)
    {
        Call call;
        start([&call] { call.Done = call.Succeeded = true; },
              [&call](std::int64_t code, const std::string&)
              {
                  call.Done = true;
                  call.Code = code;
              });
        EXPECT_TRUE(WaitFor([&] { return call.Done; })) << "no answer from the backend";
        return call;
    }
    // A player of the server's world, not this device.
    std::string CreatePlayer(const std::string& name)
    {
        const std::string id = Engine::Guid::NewGuid();
        const Call call =
            Backend([&](auto ok, auto fail)
                    { API::Instance().Players_CreateOrUpdate({}, id, name, std::nullopt, ok, fail); });
        EXPECT_TRUE(call.Succeeded) << call.Code;
        return id;
    }
    // A team led by a new player, under a name no other test uses.
    Team CreateTeam(const std::string& name)
    {
        const std::string leader = CreatePlayer(name + " leader");
        const std::string unique = name + " " + Engine::Guid::NewGuid().substr(0, 8);
        const Call made = Backend([&](auto ok, auto fail)
                                  { API::Instance().Teams_Create(unique, leader, "", 1, "", ok, fail); });
        EXPECT_TRUE(made.Succeeded) << made.Code;
        std::optional<std::vector<Team>> found;
        Backend(
            [&](auto ok, auto fail)
            {
                API::Instance().Teams_Search(
                    unique,
                    [&found, ok](const std::vector<Team>& teams)
                    {
                        found = teams;
                        ok();
                    },
                    fail);
            });
        EXPECT_TRUE(found && found->size() == 1) << "the new team is not found by its name";
        return found && !found->empty() ? found->front() : Team{};
    }
    Team FetchTeam(const std::string& id)
    {
        std::optional<Team> team;
        Backend(
            [&](auto ok, auto fail)
            {
                API::Instance().Teams_Get(
                    id,
                    [&team, ok](const Team& t)
                    {
                        team = t;
                        ok();
                    },
                    fail);
            });
        return team.value_or(Team{});
    }
    Call JoinOnServer(const std::string& user, const std::string& team)
    {
        return Backend(
            [&](auto ok, auto fail)
            { API::Instance().Teams_Action(SW::Appendix::TeamAction::Join, user, team, ok, fail); });
    }
    // This device joins `team` on the server and in its save, as a join from the popup would.
    void JoinAsDevice(const Team& team)
    {
        ASSERT_TRUE(JoinOnServer(Player::GetUserID(), team.ID).Succeeded);
        Player::JoinTeam(team.ID, team.Name);
    }
};

} // namespace TumbleTest
