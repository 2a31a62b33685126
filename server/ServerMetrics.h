#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace gameserver {

// What an operator's monitoring reads from /metrics, in the Prometheus text format: requests by
// endpoint and HTTP status, their latencies by endpoint, connections open, refused and cut off at
// a deadline. Used from the serving thread only.
class ServerMetrics {
public:
    // Seconds; the upper bounds of the latency histogram's buckets (the last one is +Inf).
    static constexpr std::array<double, 11> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                        0.05,   0.1,   0.25,   1.0,   5.0};

    // knownPaths: the endpoints counted by name; every other path counts as "other".
    explicit ServerMetrics(std::vector<std::string> knownPaths);

    void request(const std::string& path, int httpStatus, double seconds);
    void connectionOpened() { ++open_; }
    void connectionClosed() { --open_; }
    void connectionRefused() { ++refused_; }
    void deadlineMissed() { ++deadlines_; }
    int64_t openConnections() const { return open_; }

    std::string text() const;

private:
    struct Latency {
        std::array<uint64_t, kBuckets.size()> buckets{};
        uint64_t count = 0;
        double sum = 0;
    };

    const std::string& label(const std::string& path) const;

    std::vector<std::string> paths_;
    std::map<std::pair<std::string, int>, uint64_t> requests_;
    std::map<std::string, Latency> latencies_;
    int64_t open_ = 0;
    uint64_t refused_ = 0;
    uint64_t deadlines_ = 0;
};

}  // namespace gameserver
