#pragma once

#include "Engine/Core/Json.hpp"
#include "Support/ServerProcess.hpp"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Starts a real tumble-server on a free loopback port with a fresh database for each test: a SQLite
// file, or, when TUMBLE_TEST_POSTGRES names a running test cluster (tools/postgres-test-cluster),
// a database of its own on that cluster.
class ServerFixture : public ::testing::Test
{
protected:
    static constexpr const char* CT_TOKEN = "test-token-5b1e9c";
    static constexpr const char* CT_KEY = "00112233445566778899aabbccddeeff";

    void SetUp() override;
    void TearDown() override;

    // Starts (or restarts) the server on the fixture's database.
    void StartServer(Backend::ServerProcessOptions options);
    Backend::ServerProcessOptions DefaultOptions() const;
    std::string LogText() const;

    // The cluster's admin URL from TUMBLE_TEST_POSTGRES, or empty for SQLite.
    static std::string PostgresAdminUrl();
    bool OnPostgres() const { return !m_postgresDatabase.empty(); }
    // Reads or changes the store directly, to see what was kept or to set up what an older server
    // could have left; fixed SQL both stores understand.
    std::vector<std::string> QueryColumn(const std::string& sql);
    void ExecuteSql(const std::string& sql);

    // The token is sent as "Authorization: Bearer <token>" unless it is absent.
    httplib::Result Get(const std::string& path, std::optional<std::string> token = std::string(CT_TOKEN));
    httplib::Result Post(const std::string& path, const std::string& body,
                         std::optional<std::string> token = std::string(CT_TOKEN));
    httplib::Result Post(const std::string& path, const char* body) { return Post(path, std::string(body)); }
    httplib::Result Post(const std::string& path, const Engine::OrderedJson& body)
    {
        return Post(path, body.dump());
    }
    static Engine::OrderedJson Body(const httplib::Result& result);

    // The score checksum exactly as the game builds it: AES-ECB/PKCS#7 of the decimal seconds, Base64.
    static std::string Checksum(std::int64_t timestamp, const std::string& hexKey = CT_KEY);
    static std::int64_t Now();

    void CreatePlayer(const std::string& userId, const std::string& name = "",
                      const std::string& country = "FR");
    int PostScore(const std::string& userId, std::int64_t score, std::int64_t level = 2,
                  const std::string& country = "FR", std::optional<std::int64_t> timestamp = std::nullopt);

    static void ExecuteOn(const std::string& url, const std::string& sql);

    std::filesystem::path m_dir;
    // What the server's --db gets.
    std::string m_database;
    std::string m_postgresDatabase;
    std::unique_ptr<Backend::ServerProcess> m_server;
    std::unique_ptr<httplib::Client> m_client;
    // Each score of one player needs its own checksum moment.
    std::int64_t m_nextTimestampOffset = -250;
};

std::vector<std::string> Keys(const Engine::OrderedJson& object);
