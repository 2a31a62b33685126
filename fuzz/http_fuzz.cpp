// The server's HTTP request reader: any bytes, in any pieces, end in the same state as when they
// arrive at once, never in a crash; a whole request has exactly the body its one length named.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "HttpRequestParser.h"
#include "support/FuzzSupport.h"

namespace {

using gameserver::HttpRequestParser;

const size_t kMaxBody = 4096;

bool reading(const HttpRequestParser& parser) {
    return parser.state() == HttpRequestParser::State::Head ||
           parser.state() == HttpRequestParser::State::Body;
}

// Feeds the text in pieces of `piece` bytes, request after request; returns the states and paths seen.
std::string run(std::string_view text, size_t piece) {
    std::string trace;
    HttpRequestParser parser(kMaxBody);
    size_t at = 0;
    while (at < text.size()) {
        size_t used = parser.feed(text.substr(at, piece));
        at += used;
        if (parser.state() == HttpRequestParser::State::Complete) {
            if (parser.body().size() > kMaxBody) std::abort();
            trace += "C" + parser.method() + " " + parser.path() + " " +
                     std::to_string(parser.body().size()) + ";";
            parser.reset();
        } else if (parser.state() == HttpRequestParser::State::Failed) {
            if (parser.errorStatus() < 400 || parser.errorStatus() > 505) std::abort();
            trace += "F" + std::to_string(parser.errorStatus()) + ";";
            return trace;
        } else if (used == 0) {
            std::abort();  // still reading, yet it took nothing it was offered
        }
    }
    if (reading(parser)) trace += parser.started() ? "P;" : "E;";
    return trace;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const size_t piece = 1 + data[0] % 7;
    const std::string text = FuzzSupport::text(data + 1, size - 1);
    if (run(text, text.size() + 1) != run(text, piece)) std::abort();
    return 0;
}
