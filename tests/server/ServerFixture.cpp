#include "ServerFixture.hpp"

#include "Engine/Core/Crypto.hpp"

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdlib.h>

void ServerFixture::SetUp()
{
    char pattern[] = "/tmp/tumble-server-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
    StartServer(DefaultOptions());
}

void ServerFixture::TearDown()
{
    m_client.reset();
    m_server.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

Backend::ServerProcessOptions ServerFixture::DefaultOptions() const
{
    Backend::ServerProcessOptions options;
    options.Binary = TUMBLE_SERVER_BINARY;
    options.Database = (m_dir / "server.db").string();
    options.Token = CT_TOKEN;
    options.ChecksumKey = CT_KEY;
    options.LogFile = (m_dir / "server.log").string();
    options.ExtraArguments = {"--threads", "8"};
    return options;
}

void ServerFixture::StartServer(Backend::ServerProcessOptions options)
{
    m_client.reset();
    m_server.reset();
    m_server = std::make_unique<Backend::ServerProcess>(options);
    m_client = std::make_unique<httplib::Client>("127.0.0.1", m_server->Port());
    m_client->set_connection_timeout(5);
    m_client->set_read_timeout(10);
}

std::string ServerFixture::LogText() const
{
    std::ifstream in(m_dir / "server.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

httplib::Result ServerFixture::Get(const std::string& path, std::optional<std::string> token)
{
    httplib::Headers headers;
    if (token)
    {
        headers.emplace("Authorization", "Bearer " + *token);
    }
    return m_client->Get(path.c_str(), headers);
}

httplib::Result ServerFixture::Post(const std::string& path, const std::string& body, std::optional<std::string> token)
{
    httplib::Headers headers;
    if (token)
    {
        headers.emplace("Authorization", "Bearer " + *token);
    }
    return m_client->Post(path.c_str(), headers, body, "application/json");
}

Engine::OrderedJson ServerFixture::Body(const httplib::Result& result)
{
    Engine::OrderedJson out;
    if (!result || !Engine::JsonUtil::TryParse(result->body, out))
    {
        ADD_FAILURE() << "no JSON answer: " << (result ? result->body : httplib::to_string(result.error()));
    }
    return out;
}

std::string ServerFixture::Checksum(std::int64_t timestamp, const std::string& hexKey)
{
    Engine::Bytes key;
    for (std::size_t i = 0; i + 1 < hexKey.size(); i += 2)
    {
        key.push_back(static_cast<std::uint8_t>(std::stoi(hexKey.substr(i, 2), nullptr, 16)));
    }
    const std::string text = std::to_string(timestamp);
    return Engine::Crypto::Base64Encode(Engine::Crypto::AesEncrypt(Engine::Bytes(text.begin(), text.end()), key,
                                                                   Engine::CipherMode::ECB,
                                                                   Engine::PaddingMode::PKCS7));
}

std::int64_t ServerFixture::Now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void ServerFixture::CreatePlayer(const std::string& userId, const std::string& name, const std::string& country)
{
    Engine::OrderedJson body = {{"userId", userId}, {"lang", "fr"},  {"country", country},       {"name", name},
                                {"idfa", ""},       {"idfv", ""},    {"gaid", "gaid-" + userId}, {"registrationToken", ""}};
    auto result = Post("/v0/players", body);
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->status == 201 || result->status == 200) << result->body;
}

int ServerFixture::PostScore(const std::string& userId, std::int64_t score, std::int64_t level,
                             const std::string& country, std::optional<std::int64_t> timestamp)
{
    const std::int64_t ts = timestamp ? *timestamp : Now() + m_nextTimestampOffset++;
    Engine::OrderedJson body = {
        {"userId", userId}, {"country", country}, {"score", score}, {"level", level}, {"checksum", Checksum(ts)}};
    auto result = Post("/v0/scores", body);
    return result ? result->status : 0;
}

std::vector<std::string> Keys(const Engine::OrderedJson& object)
{
    std::vector<std::string> out;
    for (auto it = object.begin(); it != object.end(); ++it)
    {
        out.push_back(it.key());
    }
    return out;
}
