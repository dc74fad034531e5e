/*
 * Starts a private server process on files in a temporary directory and gives a test three views
 * of it: client settings that match it, rows of its database and lines of its log. The constructor
 * writes the optional configuration before the launch, because the server receives its path as an
 * argument. Database and log are read directly from disk, so they can be inspected beside the
 * running server.
 */
#pragma once

// A fresh tumble-server of its own for a telemetry test, with its remote configuration and its request
// log, and the settings that point the game's client at it.

#include "Engine/Platform/HttpClientTestSupport.hpp"
#include "Engine/Platform/Settings.hpp"
#include "Support/ServerProcess.hpp"

#include <fstream>
#include <memory>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <vector>

namespace TumbleTest
{

class TelemetryServer
{
public:
    static constexpr const char* CT_TOKEN = "tok-telemetry-7c1d";
    static constexpr const char* CT_CHECKSUM_KEY = "00112233445566778899aabbccddeeff";

    // `configJson` empty: the shipped remote configuration.
    explicit TelemetryServer(const std::string& configJson = "")
    {
        Backend::ServerProcessOptions options;
        options.Binary = TUMBLE_SERVER_BINARY;
        options.Token = CT_TOKEN;
        options.ChecksumKey = CT_CHECKSUM_KEY;
        options.SecretsInEnvironment = true;
        options.Database = (m_dir / "server.db").string();
        options.LogFile = (m_dir / "server.log").string();
        options.ExtraArguments = {"--threads", "4"};
        if (!configJson.empty())
        {
            // The file has to exist before the process starts below. With an empty text no
            // "--config" argument is passed at all.
            WriteFile(m_dir / "config.json", configJson);
            options.ExtraArguments.insert(options.ExtraArguments.end(),
                                          {"--config", (m_dir / "config.json").string()});
        }
        m_server = std::make_unique<Backend::ServerProcess>(options);
    }

    // Token and checksum key are the same constants the server was started with, so the client's
    // requests match it. The port is asked from the running process.
    Engine::Settings Settings() const
    {
        Engine::Settings s;
        s.ApiUrl = "http://127.0.0.1:" + std::to_string(m_server->Port());
        s.ApiTokenPieces = {CT_TOKEN};
        s.ChecksumKeyPieces = {CT_CHECKSUM_KEY};
        s.AttributionAppToken = "app-token-3";
        s.AttributionLevelCompleteToken = "level-token-5";
        return s;
    }

    // The first column of every row, read beside the running server.
    std::vector<std::string> Column(const std::string& sql) const
    {
        std::vector<std::string> out;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((m_dir / "server.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            return out;
        // The server may hold a lock while it writes; the read then waits up to two seconds before
        // it gives up.
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK)
        {
            while (sqlite3_step(statement) == SQLITE_ROW)
            {
                const auto* text = sqlite3_column_text(statement, 0);
                // SQLite returns a null pointer for a NULL value, and its text lasts only until
                // the next step, so it is copied here.
                out.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "NULL");
            }
        }
        else
        {
            // A broken query comes back as a row, so a failing comparison prints the reason.
            out.push_back(std::string("SQL error: ") + sqlite3_errmsg(db));
        }
        // The statement goes first, since SQLite refuses to close a connection with an open one.
        // Finalizing null does nothing.
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return out;
    }

    // Lines of the server's request log holding `needle`.
    int LogLines(const std::string& needle) const
    {
        std::ifstream in(m_dir / "server.log");
        // Counts lines, not occurrences: a line holding the text twice adds one. A log that cannot
        // be opened gives zero.
        int count = 0;
        for (std::string line; std::getline(in, line);)
            count += line.find(needle) != std::string::npos ? 1 : 0;
        return count;
    }

    void Stop() { m_server->Stop(); }

private:
    // Declared before the server, so it is ready when the constructor builds paths and is
    // destroyed only after the process object.
    TempDir m_dir;
    std::unique_ptr<Backend::ServerProcess> m_server;
};

} // namespace TumbleTest
