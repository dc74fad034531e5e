#pragma once

// A private D-Bus session bus for the notification tests, and a notification service on it that
// writes down what it is asked. No desktop (and so no notification daemon) runs on a test machine;
// the game's side still talks real D-Bus through libnotify to this service.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gio/gio.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace TumbleTest
{

// dbus-daemon with a configuration of its own: no service activation, so nothing installed on the
// machine can answer in place of the test's service.
class PrivateBus
{
public:
    explicit PrivateBus(const std::filesystem::path& folder)
    {
        const auto config = folder / "bus.conf";
        std::ofstream(config)
            << "<busconfig><type>session</type><listen>unix:dir=" << folder.string()
            << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
               "<allow own=\"*\"/></policy></busconfig>\n";
        int out[2];
        if (::pipe(out) != 0)
            throw std::runtime_error("pipe");
        m_pid = ::fork();
        if (m_pid == 0)
        {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            const std::string configArg = "--config-file=" + config.string();
            ::execlp("dbus-daemon", "dbus-daemon", configArg.c_str(), "--nofork", "--nopidfile",
                     "--print-address=1", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        std::string line;
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        ::close(out[0]);
        if (line.empty())
            throw std::runtime_error("dbus-daemon did not start");
        m_address = line;
    }
    ~PrivateBus()
    {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const std::string& Address() const { return m_address; }

private:
    pid_t m_pid = -1;
    std::string m_address;
};

// org.freedesktop.Notifications on a bus, answering as a notification daemon does and writing each
// call down as a line of a file: "Notify <app> <replaces id> <summary> | <body>" and "Close <id>".
// It runs in a process of its own: GLib's D-Bus threads do not survive a fork, so the test process
// itself never starts them and forks the game's side into clean children.
class NotificationServiceProcess
{
public:
    NotificationServiceProcess(const std::string& address, const std::filesystem::path& folder)
        : m_record(folder / "calls.txt")
    {
        const auto ready = folder / "service.ready";
        m_pid = ::fork();
        if (m_pid == 0)
            ::_exit(Serve(address, m_record, ready));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!std::filesystem::exists(ready))
        {
            if (std::chrono::steady_clock::now() > end)
                throw std::runtime_error("the test's notification service did not start");
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~NotificationServiceProcess()
    {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    NotificationServiceProcess(const NotificationServiceProcess&) = delete;
    NotificationServiceProcess& operator=(const NotificationServiceProcess&) = delete;

    std::vector<std::string> Calls() const
    {
        std::vector<std::string> calls;
        std::ifstream in(m_record);
        for (std::string line; std::getline(in, line);)
            calls.push_back(line);
        return calls;
    }

private:
    struct Server
    {
        std::ofstream Record;
        guint32 LastId = 0;
    };

    static int Serve(const std::string& address, const std::filesystem::path& record,
                     const std::filesystem::path& ready)
    {
        Server server{std::ofstream(record), 0};
        GError* error = nullptr;
        GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        if (connection == nullptr)
            return 2;
        static const char* CT_XML =
            "<node><interface name='org.freedesktop.Notifications'>"
            "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
            "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
            "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
            "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
            "<arg type='u' direction='out'/></method>"
            "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
            "<method name='GetServerInformation'><arg type='s' direction='out'/><arg type='s' "
            "direction='out'/>"
            "<arg type='s' direction='out'/><arg type='s' direction='out'/></method>"
            "<signal name='NotificationClosed'><arg type='u'/><arg type='u'/></signal>"
            "</interface></node>";
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(CT_XML, &error);
        static const GDBusInterfaceVTable vtable = {
            &NotificationServiceProcess::OnCall, nullptr, nullptr, {}};
        if (node == nullptr ||
            g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications",
                                              node->interfaces[0], &vtable, &server, nullptr, &error) == 0)
            return 3;
        GVariant* reply = g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 4u), nullptr,
            G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
        if (reply == nullptr)
            return 4;
        g_variant_unref(reply);
        std::ofstream(ready) << "ready";
        GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
        g_main_loop_run(loop);
        return 0;
    }

    static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self)
    {
        auto* server = static_cast<Server*>(self);
        const std::string name = method;
        if (name == "GetServerInformation")
        {
            g_dbus_method_invocation_return_value(
                invocation, g_variant_new("(ssss)", "Recorder", "Tumble tests", "1", "1.2"));
            return;
        }
        if (name == "GetCapabilities")
        {
            const gchar* capabilities[] = {"body", nullptr};
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", capabilities));
            return;
        }
        if (name == "Notify")
        {
            const gchar* app = nullptr;
            guint32 replaces = 0;
            const gchar* icon = nullptr;
            const gchar* summary = nullptr;
            const gchar* body = nullptr;
            g_variant_get(parameters, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &summary, &body,
                          nullptr, nullptr, nullptr);
            server->Record << "Notify " << app << " " << replaces << " " << summary << " | " << body
                           << std::endl;
            const guint32 id = replaces != 0 ? replaces : ++server->LastId;
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
            return;
        }
        guint32 id = 0;
        g_variant_get(parameters, "(u)", &id);
        server->Record << "Close " << id << std::endl;
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }

    std::filesystem::path m_record;
    pid_t m_pid = -1;
};

// Runs `body` in a child process that talks to the bus at `address` (each process has one session bus
// for good); answers the child's exit status, 0 when it ran to its end.
template <typename Body> int InChildOnBus(const std::string& address, Body body)
{
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        const int code = body();
        std::fflush(nullptr);
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace TumbleTest
