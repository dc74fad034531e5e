#pragma once

// A real tumble-server (plain HTTP and HTTPS with a CA made for the test) started once per test
// program, and the settings that point the client at it.

#include "Engine/Platform/HttpClientTestSupport.hpp"
#include "Engine/Platform/Settings.hpp"
#include "Support/ServerProcess.hpp"

#include <memory>
#include <string>

namespace TumbleTest
{

inline constexpr const char* CT_TOKEN = "tok-3f9a-integration-secret";
inline constexpr const char* CT_CHECKSUM_KEY = "00112233445566778899aabbccddeeff";

class BackendServers
{
public:
    static BackendServers& Get()
    {
        static BackendServers servers;
        return servers;
    }

    int HttpPort() const { return m_http->Port(); }
    int HttpsPort() const { return m_https->Port(); }
    const Certificates& Certs() const { return m_certs; }

    // Points the client at the plain server, with the token and key split into five pieces.
    static Engine::Settings HttpSettings()
    {
        Engine::Settings s;
        s.ApiUrl = "http://127.0.0.1:" + std::to_string(Get().HttpPort());
        s.ApiTokenPieces = Split(CT_TOKEN);
        s.ChecksumKeyPieces = Split(CT_CHECKSUM_KEY);
        return s;
    }
    static Engine::Settings HttpsSettings()
    {
        Engine::Settings s = HttpSettings();
        s.ApiUrl = "https://127.0.0.1:" + std::to_string(Get().HttpsPort());
        s.CaFile = Get().Certs().CaCert.string();
        return s;
    }

private:
    BackendServers() : m_certs(Certificates::Make(m_dir.Path()))
    {
        Backend::ServerProcessOptions options;
        options.Binary = TUMBLE_SERVER_BINARY;
        options.Token = CT_TOKEN;
        options.ChecksumKey = CT_CHECKSUM_KEY;
        options.SecretsInEnvironment = true;
        options.Database = (m_dir / "http.db").string();
        m_http = std::make_unique<Backend::ServerProcess>(options);
        options.Database = (m_dir / "https.db").string();
        options.TlsCertificate = m_certs.ServerCert.string();
        options.TlsKey = m_certs.ServerKey.string();
        m_https = std::make_unique<Backend::ServerProcess>(options);
    }

    static std::vector<std::string> Split(const std::string& text)
    {
        std::vector<std::string> pieces;
        const std::size_t step = (text.size() + 4) / 5;
        for (std::size_t i = 0; i < text.size(); i += step)
            pieces.push_back(text.substr(i, step));
        return pieces;
    }

    TempDir m_dir;
    Certificates m_certs;
    std::unique_ptr<Backend::ServerProcess> m_http;
    std::unique_ptr<Backend::ServerProcess> m_https;
};

} // namespace TumbleTest
