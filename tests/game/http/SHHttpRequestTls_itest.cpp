/*
 * Checks that a request refuses a server certificate it has no reason to trust, and a URL scheme
 * other than HTTP or HTTPS. The fixture makes a certificate, starts a TLS server with it on a
 * loopback port and records the delegate calls. Both tests send, pump frames until an outcome
 * arrives and then compare the curl error, so a failure for some other reason does not pass.
 */
#include <curl/curl.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <thread>

#include "game/http/RequestRecorder.h"
#include "game/supports/SupportTest.h"
#include "supports/SHHttpRequest.h"

using SHSupports::SHHttpRequest;

namespace {

// A throw-away self-signed certificate for 127.0.0.1, made in memory.
struct SelfSignedCertificate {
    SelfSignedCertificate() {
        key.reset(EVP_EC_gen("P-256"));
        cert.reset(X509_new());
        // The field counts from zero, so 2 stands for X.509 version 3.
        X509_set_version(cert.get(), 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
        // Valid from a minute ago until an hour ahead, so the validity dates are not what makes
        // verification fail.
        X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
        X509_set_pubkey(cert.get(), key.get());
        X509_NAME* name = X509_get_subject_name(cert.get());
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same name and the key signs its own certificate, so no chain
        // leads to a known authority.
        X509_set_issuer_name(cert.get(), name);
        // Has to come last, because the signature covers the fields set above.
        X509_sign(cert.get(), key.get(), EVP_sha256());
    }
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, &EVP_PKEY_free};
    std::unique_ptr<X509, decltype(&X509_free)> cert{nullptr, &X509_free};
};

class SHHttpRequestTlsTest : public SupportTest {
protected:
    void SetUp() override {
        SupportTest::SetUp();
        ASSERT_TRUE(certificate.key && certificate.cert);
        server = std::make_unique<httplib::SSLServer>(certificate.cert.get(), certificate.key.get());
        ASSERT_TRUE(server->is_valid());
        server->Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        // Binding before the thread starts makes the port known here and lets the listener thread
        // use the bound socket.
        port = server->bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server->listen_after_bind(); });
        while (!server->is_running()) std::this_thread::yield();
    }
    void TearDown() override {
        if (server) {
            server->stop();
            thread.join();
        }
        EXPECT_FALSE(recorder.offMainThread);
        SupportTest::TearDown();
    }

    // Declared before the server, so it is destroyed after it.
    SelfSignedCertificate certificate;
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    int port = 0;
    RequestRecorder recorder;
};

}  // namespace

TEST_F(SHHttpRequestTlsTest, AnUntrustedCertificateFailsTheRequest) {
    engine::RefPtr<SHHttpRequest> request =
        SHHttpRequest::requestWithURL("https://127.0.0.1:" + std::to_string(port) + "/hello", &recorder);
    request->sendRequest();
    ASSERT_TRUE(pumpUntil([&] { return recorder.done(); }));
    EXPECT_EQ(recorder.outcomes, std::vector<std::string>{"failed"});
    EXPECT_EQ(recorder.resultCode, CURLE_PEER_FAILED_VERIFICATION);
}

TEST_F(SHHttpRequestTlsTest, OnlyHttpAndHttpsAreSpoken) {
    // The file exists and has content, so the failure below comes from the scheme and not from a
    // missing file.
    writeFile("local.txt", "private");
    engine::RefPtr<SHHttpRequest> request =
        SHHttpRequest::requestWithURL("file://" + dir_ + "local.txt", &recorder);
    request->sendRequest();
    ASSERT_TRUE(pumpUntil([&] { return recorder.done(); }));
    EXPECT_EQ(recorder.outcomes, std::vector<std::string>{"failed"});
    EXPECT_EQ(recorder.resultCode, CURLE_UNSUPPORTED_PROTOCOL);
    // The content of the local file must not reach the delegate even along with a failure.
    EXPECT_EQ(recorder.body, "");
}
