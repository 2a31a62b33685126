/*
 * Counts answered requests and connection events in memory and prints the totals as Prometheus
 * text. request files each answer under the name that label picks, once by path and status and
 * once in a latency histogram, and text walks both maps without changing them. An endpoint appears
 * in the output only after its first request, since its entries are created then.
 */
#include "ServerMetrics.h"

#include <algorithm>
#include <sstream>

namespace gameserver {

namespace {

// A named object because label returns a reference, which must not point at a temporary.
const std::string kOther = "other";

}  // namespace

ServerMetrics::ServerMetrics(std::vector<std::string> knownPaths) : paths_(std::move(knownPaths)) {}

const std::string& ServerMetrics::label(const std::string& path) const {
    // Paths are the client's text: only known ones become labels, so nobody can grow the metrics.
    auto it = std::find(paths_.begin(), paths_.end(), path);
    return it == paths_.end() ? kOther : *it;
}

void ServerMetrics::request(const std::string& path, int httpStatus, double seconds) {
    const std::string& name = label(path);
    ++requests_[{name, httpStatus}];
    Latency& latency = latencies_[name];
    // Buckets are cumulative, as Prometheus expects: every bound at or above the time goes up.
    // 0.003 s raises the eight from 0.005 to 5.0; 7 s raises none and shows only in count.
    for (size_t i = 0; i < kBuckets.size(); ++i) {
        if (seconds <= kBuckets[i]) ++latency.buckets[i];
    }
    ++latency.count;
    latency.sum += seconds;
}

std::string ServerMetrics::text() const {
    std::ostringstream out;
    out << "# HELP vexmoor_requests_total Requests answered, by endpoint and HTTP status.\n"
           "# TYPE vexmoor_requests_total counter\n";
    for (const auto& entry : requests_) {
        out << "vexmoor_requests_total{path=\"" << entry.first.first << "\",status=\"" << entry.first.second
            << "\"} " << entry.second << '\n';
    }
    out << "# HELP vexmoor_request_seconds Time from a whole request to its answer, by endpoint.\n"
           "# TYPE vexmoor_request_seconds histogram\n";
    for (const auto& entry : latencies_) {
        const std::string prefix = "vexmoor_request_seconds";
        for (size_t i = 0; i < kBuckets.size(); ++i) {
            out << prefix << "_bucket{path=\"" << entry.first << "\",le=\"" << kBuckets[i] << "\"} "
                << entry.second.buckets[i] << '\n';
        }
        // The +Inf bucket is the count itself, so it includes requests slower than the last bound
        // and equals the _count line.
        out << prefix << "_bucket{path=\"" << entry.first << "\",le=\"+Inf\"} " << entry.second.count << '\n';
        out << prefix << "_sum{path=\"" << entry.first << "\"} " << entry.second.sum << '\n';
        out << prefix << "_count{path=\"" << entry.first << "\"} " << entry.second.count << '\n';
    }
    out << "# HELP vexmoor_open_connections Client connections open now.\n"
           "# TYPE vexmoor_open_connections gauge\n"
           "vexmoor_open_connections "
        << open_
        << "\n# HELP vexmoor_refused_connections_total Connections refused at once because too many were "
           "open.\n"
           "# TYPE vexmoor_refused_connections_total counter\n"
           "vexmoor_refused_connections_total "
        << refused_
        << "\n# HELP vexmoor_deadline_closes_total Connections closed because a request or an answer took "
           "too "
           "long.\n"
           "# TYPE vexmoor_deadline_closes_total counter\n"
           "vexmoor_deadline_closes_total "
        << deadlines_ << '\n';
    return out.str();
}

}  // namespace gameserver
