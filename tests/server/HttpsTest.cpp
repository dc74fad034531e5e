/*
 * Runs the server with a certificate and checks that it serves clients over TLS who trust the
 * issuer, and that others get no proper answer. SetUp creates the keys and certificates in the
 * fixture's directory and then starts the server with them, so each test begins with TLS on.
 * Client builds a verifying client around the CA file it is told to trust. The last test leaves
 * that server alone and runs the binary separately with a certificate path that does not exist.
 */
#include "ServerFixture.hpp"

#include <cstdlib>

// A private CA and a server certificate for 127.0.0.1, made with the openssl tool for each test.
class HttpsTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        // The base goes first because the script below works in m_dir.
        ServerFixture::SetUp();
        const std::string dir = m_dir.string();
        const std::string script =
            "cd '" + dir +
            "' && "
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 -subj '/CN=Test "
            "CA' "
            "-keyout ca.key -out ca.pem && "
            "openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj '/CN=127.0.0.1' "
            "-keyout server.key -out server.csr && "
            "printf 'subjectAltName=IP:127.0.0.1\\nbasicConstraints=CA:FALSE\\n' > ext.cnf && "
            "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile "
            "ext.cnf "
            "-out server.pem && "
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 -subj '/CN=Other "
            "CA' "
            "-keyout other.key -out other.pem";
        // The commands are chained with &&, so the first failure gives a non-zero status, and the
        // parentheses send the output of all of them to openssl.log. A failed ASSERT here also
        // keeps the test body from running.
        ASSERT_EQ(std::system(("(" + script + ") > '" + dir + "/openssl.log' 2>&1").c_str()), 0);
        auto options = DefaultOptions();
        options.TlsCertificate = dir + "/server.pem";
        options.TlsKey = dir + "/server.key";
        StartServer(options);
    }

    // The port is read at the time of the call, so a client must be made after StartServer.
    std::unique_ptr<httplib::SSLClient> Client(const std::string& caFile)
    {
        auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", m_server->Port());
        client->set_ca_cert_path((m_dir / caFile).c_str());
        client->enable_server_certificate_verification(true);
        client->set_connection_timeout(5);
        return client;
    }
};

TEST_F(HttpsTest, ServesOverTlsToAClientThatTrustsTheCa)
{
    auto client = Client("ca.pem");
    httplib::Headers auth = {{"Authorization", std::string("Bearer ") + CT_TOKEN}};
    auto level = client->Get("/v0/levels/rank/1?version=1", auth);
    ASSERT_TRUE(level) << httplib::to_string(level.error());
    EXPECT_EQ(level->status, 200);
    auto created = client->Post("/v0/players", auth, R"({"userId": "tls-user"})", "application/json");
    ASSERT_TRUE(created);
    EXPECT_EQ(created->status, 201);
    // No token is sent this time: a completed TLS handshake does not replace it.
    EXPECT_EQ(client->Get("/v0/players/tls-user")->status, 401);
}

TEST_F(HttpsTest, AClientThatDoesNotTrustTheCaIsTurnedAway)
{
    // other.pem is a valid CA certificate, but it did not sign server.pem.
    auto client = Client("other.pem");
    auto result = client->Get("/v0/levels/rank/1?version=1");
    ASSERT_FALSE(result);
    // The exact error matters, because a refused connection or a timeout would also leave the
    // result empty.
    EXPECT_EQ(result.error(), httplib::Error::SSLServerVerification);
}

TEST_F(HttpsTest, PlainHttpGetsNoAnswer)
{
    auto result = Get("/v0/levels/rank/1?version=1");
    // Either outcome will do: no response at all, or an error status.
    EXPECT_TRUE(!result || result->status >= 400);
}

TEST_F(HttpsTest, AnUnreadableCertificateStopsTheStart)
{
    std::string errors;
    // Certificate and key are both named, so the check that they go together is met, and the key
    // file exists. That leaves the missing certificate as the fault.
    const int code = Backend::ServerProcess::RunToExit(
        TUMBLE_SERVER_BINARY,
        {"--port", "0", "--db", (m_dir / "x.db").string(), "--token", "t", "--checksum-key", CT_KEY,
         "--tls-cert", (m_dir / "missing.pem").string(), "--tls-key", (m_dir / "server.key").string()},
        errors);
    EXPECT_EQ(code, 2);
    EXPECT_NE(errors.find("cannot load the TLS certificate or key"), std::string::npos) << errors;
}
