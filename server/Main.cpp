// tumble-server: the game's reference backend on cpp-httplib, with SQLite or PostgreSQL behind it.
#include "Backend/Database.hpp"
#include "Backend/HttpServer.hpp"
#include "Backend/LevelCatalog.hpp"
#include "Backend/PostgresDatabase.hpp"
#include "Backend/PostgresStore.hpp"
#include "Backend/RemoteConfigCatalog.hpp"
#include "Backend/ScoreChecksum.hpp"
#include "Backend/ServerOptions.hpp"
#include "Backend/Service.hpp"
#include "Backend/SqliteStore.hpp"
#include "Backend/TelemetryService.hpp"
#include "Engine/Core/Clock.hpp"
#include "Engine/Core/Log.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <httplib.h>
#include <iostream>
#include <memory>
#include <pthread.h>
#include <thread>

namespace
{
constexpr std::string_view CT_LOG_TAG = "[Server]";
}

// Startup runs from cheap checks to lasting effects: options, catalogs, database, TLS, routes, and
// the port last. Exit code 2 means the setup was refused, 1 that the port could not be opened or
// serving failed, 0 help or a normal stop.
int main(int argc, char** argv)
{
    // Termination signals are taken by one thread that stops the server cleanly; every thread
    // started later inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before anything that may start a thread. A thread with these signals unblocked
    // could receive one, and the default action would end the process without Stop().
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the peer has closed then fails with an error instead of killing the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    std::string error;
    auto options = Backend::ServerOptions::TryParse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options)
    {
        std::cerr << "tumble-server: " << error << "\n" << Backend::ServerOptions::Usage();
        return 2;
    }
    if (options->Help)
    {
        std::cout << Backend::ServerOptions::Usage();
        return 0;
    }
    if (options->Quiet)
    {
        Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
    }

    Backend::LevelCatalog levels;
    // The built-in file is used only when no level file was named; named files replace it rather
    // than add to it.
    if (options->LevelFiles.empty())
    {
        options->LevelFiles.push_back(TUMBLE_SERVER_LEVELS_FILE);
    }
    for (const auto& file : options->LevelFiles)
    {
        if (!levels.TryLoad(file, error))
        {
            std::cerr << "tumble-server: " << error << "\n";
            return 2;
        }
    }

    Backend::RemoteConfigCatalog remoteConfig;
    if (!remoteConfig.TryLoad(options->ConfigFile.empty() ? TUMBLE_SERVER_CONFIG_FILE : options->ConfigFile,
                              error))
    {
        std::cerr << "tumble-server: " << error << "\n";
        return 2;
    }

    // At most one of the two databases is set, and the store works on it by reference. Locals are
    // destroyed in reverse order, so declaring the store last makes it go before its database.
    std::unique_ptr<Backend::Database> sqlite;
    std::unique_ptr<Backend::PostgresDatabase> postgres;
    std::unique_ptr<Backend::Store> store;
    try
    {
        if (Backend::ServerOptions::IsPostgresTarget(options->DatabasePath))
        {
            // One connection per worker thread is the most asked for, and CT_MAX_DB_CONNECTIONS
            // caps that, so with many threads the workers share connections.
            postgres = std::make_unique<Backend::PostgresDatabase>(
                options->DatabasePath,
                static_cast<std::size_t>(
                    std::min(options->Threads, Backend::ServerOptions::CT_MAX_DB_CONNECTIONS)),
                std::chrono::milliseconds(Backend::ServerOptions::CT_DB_WAIT_MILLISECONDS));
            store = std::make_unique<Backend::PostgresStore>(*postgres);
            Engine::Log::Info(CT_LOG_TAG, "store: PostgreSQL");
        }
        else
        {
            // Sized from the thread count plus two: --threads 8 gives 10.
            sqlite = std::make_unique<Backend::Database>(
                options->DatabasePath, static_cast<std::size_t>(options->Threads) + 2,
                options->FullSync ? Backend::Database::Sync::Full : Backend::Database::Sync::Normal);
            store = std::make_unique<Backend::SqliteStore>(*sqlite);
            Engine::Log::Info(CT_LOG_TAG, "store: SQLite");
        }
    }
    catch (const std::exception& e)
    {
        // The PostgreSQL URL itself is never printed: it may hold the password.
        std::cerr << "tumble-server: cannot open the database: " << e.what() << "\n";
        return 2;
    }
    // Runs before the port is opened, so no request meets a half-filled world. A count of zero
    // skips it.
    if (options->DemoWorldPlayers > 0)
    {
        try
        {
            const auto start = std::chrono::steady_clock::now();
            const auto world = store->FillDemoWorld(options->DemoWorldPlayers, Engine::Clock::NowUnix());
            Engine::Log::Info(CT_LOG_TAG,
                              Engine::Format("demo world: {0} players in {1} teams, made in {2} ms",
                                             world.Players, world.Teams,
                                             std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 std::chrono::steady_clock::now() - start)
                                                 .count()));
        }
        catch (const std::exception& e)
        {
            std::cerr << "tumble-server: --demo-world: " << e.what() << "\n";
            return 2;
        }
    }
    const Backend::ScoreChecksum checksum(options->ChecksumKey);

    const bool tls = !options->TlsCertificate.empty();
    // The limits are handed over at construction, so each has to be set before the server is made.
    Backend::HttpServer::Limits limits;
    limits.Workers = static_cast<std::size_t>(options->Threads);
    limits.MaxWorkers = Backend::ServerOptions::CT_MAX_WORKERS;
    limits.MaxWaiting = Backend::ServerOptions::CT_MAX_WAITING_CONNECTIONS;
    limits.RequestDeadline = std::chrono::seconds(Backend::ServerOptions::CT_REQUEST_READ_SECONDS);
    limits.KeepAliveIdle = std::chrono::seconds(Backend::ServerOptions::CT_KEEP_ALIVE_IDLE_SECONDS);
    limits.WriteTimeout = std::chrono::seconds(Backend::ServerOptions::CT_WRITE_TIMEOUT_SECONDS);
    limits.MaxRequestsPerConnection = Backend::ServerOptions::CT_MAX_REQUESTS_PER_CONNECTION;
    limits.MaxRequestBytes = Backend::ServerOptions::CT_MAX_REQUEST_BYTES;
    auto server = std::make_unique<Backend::HttpServer>(limits);
    // The certificate alone decides on HTTPS. A certificate that cannot be used ends the start
    // here instead of falling back to plain HTTP.
    if (tls && !server->TryUseTls(options->TlsCertificate, options->TlsKey, error))
    {
        std::cerr << "tumble-server: " << error << "\n";
        return 2;
    }

    // The service is given the store and the catalogs declared above in main, which stay alive
    // because Serve() below blocks until the end.
    Backend::Service service(*store, levels, checksum, options->Token);
    service.Register(*server);
    Backend::TelemetryService telemetry(*store, remoteConfig);
    telemetry.Register(*server);

    int port = options->Port;
    // Port 0 lets the system choose a free port, and `port` then holds the chosen one. A failed
    // fixed bind is turned into -1, so one check below serves both ways.
    if (port == 0)
    {
        port = server->bind_to_any_port(options->Bind);
    }
    else if (!server->bind_to_port(options->Bind, port))
    {
        port = -1;
    }
    if (port <= 0)
    {
        std::cerr << "tumble-server: cannot listen on " << options->Bind << ":" << options->Port << "\n";
        return 1;
    }
    // ServerProcess waits for this line on stdout to learn the port. The flush is needed because
    // output to a pipe is buffered and the line would otherwise stay in the process.
    std::printf("listening on %s:%d\n", options->Bind.c_str(), port);
    std::fflush(stdout);
    for (const auto& version : levels.Versions())
    {
        Engine::Log::Info(CT_LOG_TAG, Engine::Format("content version \"{0}\": {1} levels", version,
                                                     levels.Count(version)));
    }
    Engine::Log::Info(CT_LOG_TAG, Engine::Format("remote configuration: {0} keys", remoteConfig.Count()));
    Engine::Log::Info(CT_LOG_TAG,
                      Engine::Format("serving {0} on {1}:{2}", tls ? "HTTPS" : "HTTP", options->Bind, port));

    // sigwait takes the blocked signal in an ordinary thread, so Stop() is not bound by the limits
    // of a signal handler. The signal set is captured by copy.
    std::thread stopper(
        [&server, stopSignals]
        {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            server->Stop();
        });
    // Detached because sigwait may never return: if Serve() ends by itself, a join would hang the
    // exit.
    stopper.detach();

    const bool ok = server->Serve();
    Engine::Log::Info(CT_LOG_TAG, "stopped");
    return ok ? 0 : 1;
}
