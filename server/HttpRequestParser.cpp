/*
 * Reads one HTTP/1.x request from bytes that arrive in pieces of any size. feed gathers the head
 * until its blank line, has parseHead split and check it through parseRequestLine and parseHeader,
 * then collects as many body bytes as the length announced. The state moves from Head to Body to
 * Complete, skipping Body when the length is 0, and fail moves it to Failed with the status to
 * answer. Once Complete or Failed, feed takes nothing more until reset.
 */
#include "HttpRequestParser.h"

#include <algorithm>

namespace gameserver {

namespace {

const size_t kMaxHeaders = 100;

bool isTokenChar(char c) {
    if (c >= '0' && c <= '9') return true;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

void HttpRequestParser::reset() {
    *this = HttpRequestParser(maxBodyBytes_);
}

// Returns false so that a check can end with return fail(...). Keep-alive goes off because the end
// of a refused request, and so the start of the next, is not known.
bool HttpRequestParser::fail(int status, const char* why) {
    state_ = State::Failed;
    errorStatus_ = status;
    error_ = why;
    keepAlive_ = false;
    return false;
}

// Returns how many bytes of data were used; the rest lie beyond this request, and the caller must
// offer them again after reset. A failure claims all of data.
size_t HttpRequestParser::feed(std::string_view data) {
    size_t used = 0;
    if (state_ == State::Head) {
        // Look for the blank line only where it can newly appear, so a head that trickles in byte
        // by byte costs no more than one that arrives at once.
        size_t searchFrom = head_.size() < 3 ? 0 : head_.size() - 3;
        // Room for the largest head and its blank line. It stays at least 4, because a head left
        // unfinished above kMaxHeadBytes has already failed.
        size_t room = kMaxHeadBytes + 4 - head_.size();
        head_.append(data.substr(0, room));
        size_t end = head_.find("\r\n\r\n", searchFrom);
        if (end == std::string::npos) {
            if (head_.size() > kMaxHeadBytes) {
                fail(431, "request head too large");
                return data.size();
            }
            return data.size();
        }
        // The subtraction gives the head's size before this call. With 10 bytes held, 50 new ones
        // and the blank line found at 36, the head ends at 40, so 30 of the new bytes were head
        // and 20 are left for the body.
        size_t headBytesFromData = end + 4 - (head_.size() - std::min(data.size(), room));
        used = headBytesFromData;
        head_.resize(end + 2);  // keep the last line's CRLF for the line splitting
        if (!parseHead()) return data.size();
        state_ = contentLength_ == 0 ? State::Complete : State::Body;
    }
    if (state_ == State::Body) {
        size_t take = std::min(contentLength_ - body_.size(), data.size() - used);
        body_.append(data.substr(used, take));
        used += take;
        if (body_.size() == contentLength_) state_ = State::Complete;
    }
    return used;
}

bool HttpRequestParser::parseHead() {
    std::string_view head(head_);
    // feed left a CRLF at the end of head_, so this find and those in the loop succeed. A head
    // that starts with a blank line gives an empty request line and is refused.
    size_t lineEnd = head.find("\r\n");
    if (!parseRequestLine(head.substr(0, lineEnd))) return false;
    size_t headers = 0;
    for (size_t start = lineEnd + 2; start < head.size();) {
        size_t end = head.find("\r\n", start);
        if (++headers > kMaxHeaders) return fail(431, "too many header lines");
        if (!parseHeader(head.substr(start, end - start))) return false;
        start = end + 2;
    }
    if (sawTransferEncoding_) {
        // Bodies come with their length here; a chunked one is not read.
        return sawLength_ ? fail(400, "a length and a transfer coding") : fail(411, "length required");
    }
    // The announced length is enough to refuse, before any body byte is stored.
    if (contentLength_ > maxBodyBytes_) return fail(413, "request too large");
    keepAlive_ = http10_ ? connectionKeepAlive_ : !connectionClose_;
    return true;
}

bool HttpRequestParser::parseRequestLine(std::string_view line) {
    size_t firstSpace = line.find(' ');
    // Exactly two spaces are accepted: two blanks after the method make a third and give 400.
    size_t secondSpace = firstSpace == std::string_view::npos ? firstSpace : line.find(' ', firstSpace + 1);
    if (secondSpace == std::string_view::npos || line.find(' ', secondSpace + 1) != std::string_view::npos) {
        return fail(400, "malformed request line");
    }
    std::string_view method = line.substr(0, firstSpace);
    std::string_view target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    std::string_view version = line.substr(secondSpace + 1);
    if (method.empty() || !std::all_of(method.begin(), method.end(), isTokenChar)) {
        return fail(400, "malformed request line");
    }
    if (target.empty() || target.front() != '/' ||
        !std::all_of(target.begin(), target.end(), [](char c) { return c > 0x20 && c < 0x7f; })) {
        return fail(400, "malformed request target");
    }
    if (version == "HTTP/1.0") {
        http10_ = true;
    } else if (version != "HTTP/1.1") {
        // HTTP/2.0 gets 505, while a version that does not start with HTTP/ gets 400.
        return fail(version.rfind("HTTP/", 0) == 0 ? 505 : 400, "unsupported HTTP version");
    }
    method_ = std::string(method);
    // The query is dropped: /health?x=1 is kept as /health.
    path_ = std::string(target.substr(0, target.find('?')));
    return true;
}

bool HttpRequestParser::parseHeader(std::string_view line) {
    size_t colon = line.find(':');
    if (colon == 0 || colon == std::string_view::npos) return fail(400, "malformed header line");
    std::string_view name = line.substr(0, colon);
    // A name with blanks or controls (or a folded continuation line) could be read differently
    // by a proxy.
    if (!std::all_of(name.begin(), name.end(), isTokenChar)) return fail(400, "malformed header line");
    std::string_view value = trim(line.substr(colon + 1));
    if (std::any_of(value.begin(), value.end(),
                    [](char c) { return (c >= 0 && c < 0x20 && c != '\t') || c == 0x7f; })) {
        return fail(400, "malformed header value");
    }
    std::string key = lower(name);
    if (key == "content-length") {
        if (sawLength_) return fail(400, "two lengths");
        sawLength_ = true;
        // Eighteen digits stay below 2^64, so stoull cannot overflow, and a sign is refused as a
        // non-digit.
        if (value.empty() || value.size() > 18 ||
            !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return fail(400, "malformed length");
        }
        contentLength_ = std::stoull(std::string(value));
    } else if (key == "transfer-encoding") {
        sawTransferEncoding_ = true;
    } else if (key == "connection") {
        std::string options = lower(value);
        size_t start = 0;
        // The value "keep-alive, upgrade" is cut at 10 and at its end, 19; start then becomes 20
        // and ends the loop. An empty value makes one pass with an empty option.
        while (start <= options.size()) {
            size_t end = std::min(options.find(',', start), options.size());
            std::string_view option = trim(std::string_view(options).substr(start, end - start));
            if (option == "close") connectionClose_ = true;
            if (option == "keep-alive") connectionKeepAlive_ = true;
            start = end + 1;
        }
    } else if (key == "expect") {
        if (lower(value) != "100-continue") return fail(417, "unknown expectation");
        expectContinue_ = true;
    }
    return true;
}

}  // namespace gameserver
