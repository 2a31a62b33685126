// The HTTP front end against clients no library would be: smugglers, dribblers, crowds.
#include <sched.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "RawConnection.h"
#include "ServerFixture.h"

namespace {

// Sanitizer builds run several times slower; their figures get room accordingly.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
const double kSlowdown = 10;
#else
const double kSlowdown = 1;
#endif

class HttpFrontEndTest : public ServerFixture {
protected:
    void restartWith(gameserver::HttpLimits limits) {
        stopServer();
        startServer(gameserver::ServerConfig(), nullptr, limits);
    }

    static size_t count(const std::string& text, const std::string& part) {
        size_t found = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
        return found;
    }

    // A connection the server has taken in: it answered a request on it and keeps it open.
    std::unique_ptr<RawConnection> heldConnection() {
        auto connection = std::make_unique<RawConnection>(port_);
        connection->send("GET /health HTTP/1.1\r\nHost: a\r\n\r\n");
        EXPECT_NE(connection->readUntil("\"ok\"}", 5).find("200 OK"), std::string::npos);
        return connection;
    }
};

}  // namespace

TEST_F(HttpFrontEndTest, RequestsThatAProxyCouldReadOtherwiseAreRefusedAndEndTheConnection) {
    const std::string smuggled = RawConnection::post("/user/login/v1.0", "deviceid=smuggled");
    struct Case {
        const char* name;
        std::string head;
        std::string body;
    };
    const Case cases[] = {
        {"two lengths",
         "Content-Length: 3\r\nContent-Length: " + std::to_string(3 + smuggled.size()) + "\r\n", "a=1"},
        {"a length and chunking", "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n", "a=1"},
        {"a malformed length", "Content-Length: 3 3\r\n", "a=1"},
    };
    for (const Case& c : cases) {
        RawConnection connection(port_);
        connection.send("POST /user/login/v1.0 HTTP/1.1\r\nHost: a\r\n" + c.head + "\r\n" + c.body +
                        smuggled);
        std::string answer = connection.readUntilClosed(5);
        EXPECT_EQ(answer.rfind("HTTP/1.1 400 ", 0), 0u) << c.name << ": " << answer;
        EXPECT_NE(answer.find("\"STATUS\":0"), std::string::npos) << c.name;
        EXPECT_EQ(count(answer, "HTTP/1.1"), 1u) << c.name << ": the hidden request was answered";
        EXPECT_TRUE(connection.closedByPeer()) << c.name;
    }
    stopServer();
    EXPECT_EQ(log_.str().find("POST /user/login/v1.0 200"), std::string::npos) << log_.str();
}

TEST_F(HttpFrontEndTest, AKeptConnectionAnswersInTurnAndABodyMayWaitForContinue) {
    RawConnection connection(port_);
    // Two requests sent at once are answered one after the other.
    connection.send(RawConnection::post("/user/login/v1.0", "deviceid=a") +
                    RawConnection::post("/user/login/v1.0", "deviceid=b"));
    // A loaded machine may take a while to answer; the reads return as soon as the answers are in.
    const std::string answered = "\"NICKNAME\":\"Player\"";
    std::string both;
    while (count(both, answered) < 2) {
        std::string more = connection.readUntil(answered, 30);
        if (more.empty()) break;
        both += more;
    }
    EXPECT_EQ(count(both, "HTTP/1.1 200 OK"), 2u) << both;

    // A client that asks first whether its body is welcome gets "100 Continue", then the answer.
    connection.send(
        "POST /user/login/v1.0 HTTP/1.1\r\nHost: a\r\nExpect: 100-continue\r\nContent-Length: 10\r\n\r\n");
    EXPECT_NE(connection.readUntil("\r\n\r\n", 30).find("HTTP/1.1 100 Continue"), std::string::npos);
    connection.send("deviceid=c");
    EXPECT_NE(connection.readUntil("\"NICKNAME\"", 30).find("HTTP/1.1 200 OK"), std::string::npos);
}

TEST_F(HttpFrontEndTest, HealthAndMetricsServeTheOperator) {
    Answer health = parse(client_->Get("/health"));
    EXPECT_EQ(health.http, 200);
    EXPECT_EQ(health.json["status"].asString(), "ok");
    login("device-A");
    post("/no/such/path", "");
    httplib::Result metrics = client_->Get("/metrics");
    ASSERT_TRUE(metrics);
    EXPECT_EQ(metrics->status, 200);
    EXPECT_EQ(metrics->get_header_value("Content-Type").rfind("text/plain; version=0.0.4", 0), 0u);
    const std::string& text = metrics->body;
    for (const char* line : {
             "vexmoor_requests_total{path=\"/user/login/v1.0\",status=\"200\"} 1\n",
             "vexmoor_requests_total{path=\"other\",status=\"404\"} 1\n",
             "vexmoor_request_seconds_count{path=\"/user/login/v1.0\"} 1\n",
             "vexmoor_request_seconds_bucket{path=\"/user/login/v1.0\",le=\"+Inf\"} 1\n",
             "vexmoor_open_connections 1\n",
             "vexmoor_refused_connections_total 0\n",
         }) {
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    }
}

TEST_F(HttpFrontEndTest, ConnectionsBeyondTheLimitAreRefusedAtOnce) {
    gameserver::HttpLimits limits;
    limits.maxConnections = 4;
    restartWith(limits);
    client_.reset();
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 4; ++i) held.push_back(heldConnection());

    auto started = std::chrono::steady_clock::now();
    RawConnection refused(port_);
    std::string answer = refused.readUntilClosed(5);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(answer.rfind("HTTP/1.1 503 ", 0), 0u) << answer;
    EXPECT_TRUE(refused.closedByPeer());
    EXPECT_LT(seconds, 1.0 * kSlowdown);

    // Room again once a client goes.
    held.pop_back();
    for (int attempt = 0; attempt < 100; ++attempt) {
        RawConnection again(port_);
        again.send("GET /health HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n");
        if (again.readUntilClosed(5).rfind("HTTP/1.1 200 ", 0) == 0)
            return;  // the close may still be on its way
    }
    ADD_FAILURE() << "no connection was taken after one closed";
}

TEST_F(HttpFrontEndTest, ClientsThatTakeTooLongAreCutOff) {
    gameserver::HttpLimits limits;
    limits.requestSeconds = 0.5;
    limits.idleSeconds = 0.5;
    restartWith(limits);

    // A header line every 0.1 s would keep a per-read time-out waiting for ever; the whole
    // request has one deadline.
    RawConnection dribbler(port_);
    dribbler.send("POST /user/login/v1.0 HTTP/1.1\r\n");
    auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 100 && !dribbler.closedByPeer(); ++i) {
        dribbler.send("X-Slow-" + std::to_string(i) + ": 1\r\n");
        dribbler.readUntilClosed(0.1);
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_TRUE(dribbler.closedByPeer());
    EXPECT_LT(seconds, 3.0 * kSlowdown);

    RawConnection idle(port_);
    idle.readUntilClosed(5 * kSlowdown);
    EXPECT_TRUE(idle.closedByPeer());
    httplib::Result metrics = client_->Get("/metrics");
    ASSERT_TRUE(metrics);
    EXPECT_NE(metrics->body.find("vexmoor_deadline_closes_total 1\n"), std::string::npos)  // not the idle one
        << metrics->body;
}

TEST_F(HttpFrontEndTest, ALoginIsAnsweredAtOnceAmongIdleAndDribblingClients) {
    // The dribblers may take a minute over their heads: a server that waited for them before it
    // answered anyone else would keep the logins past the client's time-out, and the dribblers
    // are still connected after the logins, so no deadline made room for them.
    gameserver::HttpLimits limits;
    limits.requestSeconds = 60;
    limits.idleSeconds = 60;
    restartWith(limits);
    std::vector<std::unique_ptr<RawConnection>> crowd;
    for (int i = 0; i < 500; ++i) crowd.push_back(std::make_unique<RawConnection>(port_));
    for (int i = 0; i < 50; ++i) {
        crowd.push_back(std::make_unique<RawConnection>(port_));
        crowd.back()->send("POST /user/login/v1.0 HTTP/1.1\r\n");
    }
    for (auto& connection : crowd) ASSERT_TRUE(connection->connected());
    for (size_t i = 500; i < crowd.size(); ++i) crowd[i]->send("X-Dribble: 1\r\n");

    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(loginAnswer("device-" + std::to_string(round)).status(), 1u) << "round " << round;
    for (auto& connection : crowd) {
        EXPECT_EQ(connection->readUntil("\r\n", 0.01), "");
        EXPECT_FALSE(connection->closedByPeer());
    }
}

TEST(HttpWorkers, AProcessGivenFewCoresSizesItsWorkersForThem) {
    // Run on a thread of its own, so that the narrowed affinity ends with it.
    std::vector<unsigned> sizes;
    std::thread probe([&sizes] {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
        std::vector<int> cores;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &allowed)) cores.push_back(cpu);
        }
        for (size_t count : {size_t{1}, size_t{6}}) {
            if (count > cores.size()) continue;
            cpu_set_t some;
            CPU_ZERO(&some);
            for (size_t i = 0; i < count; ++i) CPU_SET(cores[i], &some);
            if (sched_setaffinity(0, sizeof some, &some) != 0) return;
            sizes.push_back(gameserver::GameHttpServer::defaultWorkerThreads());
        }
    });
    probe.join();
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes[0], 4u);  // at least four, however small the share
    if (sizes.size() > 1) {
        EXPECT_EQ(sizes[1], 6u);
    }
}
