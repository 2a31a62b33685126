/*
 * Feeds request texts to the parser without a socket and checks the state it ends in: still in the
 * head, still in the body, complete, or failed with an HTTP status. Tables pair each text with its
 * outcome, and the main table is run both whole and byte by byte, since the result must not depend
 * on how the network splits a request. The parser stops at the end of a request and reports the
 * bytes it took; the caller then resets it and feeds it the rest.
 */
#include <gtest/gtest.h>

#include "HttpRequestParser.h"

using gameserver::HttpRequestParser;
using State = HttpRequestParser::State;

namespace {

// The limit handed to each parser. The "too long a body" case announces 1001 bytes, one more than
// this, and fails with 413 on its head alone.
const size_t kMaxBody = 1000;

// Feeds the text whole, or one byte at a time, and returns how many bytes it took.
size_t feed(HttpRequestParser& parser, const std::string& text, bool byteByByte) {
    if (!byteByByte) return parser.feed(text);
    size_t used = 0;
    // Stops as soon as the request is complete or refused. The loop ends only if the parser takes
    // the byte it is offered while it is in the head or the body.
    while (used < text.size() && (parser.state() == State::Head || parser.state() == State::Body)) {
        used += parser.feed(std::string_view(text).substr(used, 1));
    }
    return used;
}

}  // namespace

TEST(HttpRequestParser, ReadsWhatClientsSendAndRefusesWhatAProxyCouldReadOtherwise) {
    struct Case {
        const char* name;
        std::string text;
        State state;
        int status;  // for a refusal
    };
    // Ends after a header line and not after the blank line, so each case can add headers of its
    // own before closing the head.
    const std::string post = "POST /user/login/v1.0 HTTP/1.1\r\nHost: a\r\n";
    // Two lengths are refused even when they agree, and header names match in either case.
    // Chunking alone gets 411, because a body needs a Content-Length here. The last case never
    // ends its head: the filler alone is as long as the head may be, and the lines before it push
    // the total over.
    const Case cases[] = {
        {"a form post", post + "Content-Length: 3\r\n\r\nabc", State::Complete, 0},
        {"no body", "GET /health HTTP/1.1\r\n\r\n", State::Complete, 0},
        {"body still coming", post + "Content-Length: 5\r\n\r\nab", State::Body, 0},
        {"head still coming", post + "Content-Le", State::Head, 0},
        {"two lengths", post + "Content-Length: 3\r\ncontent-length: 3\r\n\r\nabc", State::Failed, 400},
        {"a length and chunking", post + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n",
         State::Failed, 400},
        {"chunking alone", post + "Transfer-Encoding: chunked\r\n\r\n", State::Failed, 411},
        {"a length with a sign", post + "Content-Length: +3\r\n\r\nabc", State::Failed, 400},
        {"a length with letters", post + "Content-Length: 3a\r\n\r\nabc", State::Failed, 400},
        {"an empty length", post + "Content-Length:\r\n\r\n", State::Failed, 400},
        {"a list of lengths", post + "Content-Length: 3, 3\r\n\r\nabc", State::Failed, 400},
        {"a huge length", post + "Content-Length: 99999999999999999999999\r\n\r\n", State::Failed, 400},
        {"too long a body", post + "Content-Length: 1001\r\n\r\n", State::Failed, 413},
        {"a folded header", post + "X-A: 1\r\n folded\r\nContent-Length: 0\r\n\r\n", State::Failed, 400},
        {"a blank before the colon", post + "Content-Length : 3\r\n\r\nabc", State::Failed, 400},
        {"a bare line feed", post + "X-A: 1\nContent-Length: 3\r\n\r\nabc", State::Failed, 400},
        {"no target", "POST  HTTP/1.1\r\n\r\n", State::Failed, 400},
        {"an absolute target", "POST http://a/b HTTP/1.1\r\n\r\n", State::Failed, 400},
        {"HTTP/2 text", "POST / HTTP/2.0\r\n\r\n", State::Failed, 505},
        {"not HTTP", "HELLO\r\n\r\n", State::Failed, 400},
        {"another expectation", post + "Expect: 200-ok\r\n\r\n", State::Failed, 417},
        {"a head without end", post + std::string(HttpRequestParser::kMaxHeadBytes, 'x'), State::Failed, 431},
    };
    for (const Case& c : cases) {
        for (bool byteByByte : {false, true}) {
            HttpRequestParser parser(kMaxBody);
            feed(parser, c.text, byteByByte);
            EXPECT_EQ(parser.state(), c.state) << c.name << (byteByByte ? " (byte by byte)" : "");
            if (c.state == State::Failed) {
                EXPECT_EQ(parser.errorStatus(), c.status) << c.name;
                // After a refusal it is unclear where the next request would begin, so the
                // connection must not be reused.
                EXPECT_FALSE(parser.keepAlive()) << c.name;
            }
        }
    }
}

TEST(HttpRequestParser, KeepsWhatFollowsARequestForTheNextOne) {
    const std::string first = "POST /a?x=1 HTTP/1.1\r\nContent-Length: 2\r\n\r\nhi";
    const std::string second = "GET /b HTTP/1.1\r\nConnection: close\r\n\r\n";
    HttpRequestParser parser(kMaxBody);
    size_t used = parser.feed(first + second);
    // Only the first request is taken, up to and including "hi". The bytes of the second stay with
    // the caller, who has to feed them again after reset().
    EXPECT_EQ(used, first.size());
    ASSERT_EQ(parser.state(), State::Complete);
    EXPECT_EQ(parser.method(), "POST");
    // The query "?x=1" is not part of the path.
    EXPECT_EQ(parser.path(), "/a");
    EXPECT_EQ(parser.body(), "hi");
    EXPECT_TRUE(parser.keepAlive());

    parser.reset();
    // A reset parser holds nothing of the earlier request, so it counts as not started until new
    // bytes arrive.
    EXPECT_FALSE(parser.started());
    EXPECT_EQ(parser.feed(second), second.size());
    ASSERT_EQ(parser.state(), State::Complete);
    EXPECT_EQ(parser.path(), "/b");
    EXPECT_FALSE(parser.keepAlive());
}

TEST(HttpRequestParser, KnowsWhenTheConnectionStaysAndWhenTheClientWaitsToSendItsBody) {
    struct Case {
        std::string head;
        bool keepAlive;
        bool expectsContinue;
    };
    // HTTP/1.1 keeps the connection unless told to close, HTTP/1.0 closes it unless told to keep
    // it, and the Connection value is matched in either case.
    const Case cases[] = {
        {"POST / HTTP/1.1\r\nContent-Length: 1\r\n\r\n", true, false},
        {"POST / HTTP/1.1\r\nConnection: Close\r\nContent-Length: 1\r\n\r\n", false, false},
        {"POST / HTTP/1.0\r\nContent-Length: 1\r\n\r\n", false, false},
        {"POST / HTTP/1.0\r\nConnection: keep-alive\r\nContent-Length: 1\r\n\r\n", true, false},
        {"POST / HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 1\r\n\r\n", true, true},
    };
    for (const Case& c : cases) {
        HttpRequestParser parser(kMaxBody);
        parser.feed(c.head);
        // Each head announces one byte that has not been sent, so the parser waits in the body.
        // Both answers must be known by now, because a client that expects "100 Continue" sends
        // its body only after getting it.
        ASSERT_EQ(parser.state(), State::Body) << c.head;
        EXPECT_EQ(parser.keepAlive(), c.keepAlive) << c.head;
        EXPECT_EQ(parser.expectsContinue(), c.expectsContinue) << c.head;
        parser.feed("x");
        EXPECT_EQ(parser.state(), State::Complete) << c.head;
    }
}
