/*
 * Drives real transfers through SHHttpRequest against a loopback server and checks what the
 * delegate hears, on which thread and in which frame. A worker does the transfer, and the outcome
 * reaches the delegate while frames run, so the tests pump frames to receive it or hold them back
 * to look at the moment before. Cached answers and bundle URLs take a path without a worker but
 * still wait for the next frame. Tests with several requests replace the recorder between them,
 * since done() is true as soon as one outcome is stored.
 */
#include <curl/curl.h>

#include <memory>

#include <unistd.h>

#include "engine/io/FileUtils.h"
#include "engine/runtime/Director.h"
#include "game/http/LoopbackServer.h"
#include "game/http/RequestRecorder.h"
#include "game/supports/SupportTest.h"
#include "supports/SHCacheManager.h"
#include "supports/SHHttpRequest.h"

using SHSupports::SHHttpRequest;

namespace {

class SHHttpRequestTest : public SupportTest {
protected:
    void TearDown() override {
        EXPECT_FALSE(recorder.offMainThread) << "a delegate call came from another thread";
        server.reset();  // opens the gates, so cancelled transfers end
        SupportTest::TearDown();
    }

    // The returned reference keeps the request alive for the test, so its state can still be read
    // after the outcome.
    engine::RefPtr<SHHttpRequest> request(const std::string& url) {
        return engine::RefPtr<SHHttpRequest>(SHHttpRequest::requestWithURL(url, &recorder));
    }

    // Sends and runs frames until the delegate has heard the outcome.
    void sendAndWait(SHHttpRequest* r) {
        r->sendRequest();
        ASSERT_TRUE(pumpUntil([&] { return recorder.done(); })) << "no answer for " << r->getRequestURL();
    }

    std::unique_ptr<LoopbackServer> server = std::make_unique<LoopbackServer>();
    RequestRecorder recorder;
};

}  // namespace

TEST_F(SHHttpRequestTest, GetFinishesWithTheBody) {
    auto r = request(server->url("/hello"));
    sendAndWait(r.get());
    EXPECT_EQ(recorder.outcomes, std::vector<std::string>{"finished"});
    EXPECT_EQ(recorder.body, "hello");
    // This is the result of the transfer, where 0 means no curl error; it is not the HTTP status.
    EXPECT_EQ(recorder.resultCode, 0);
    EXPECT_FALSE(r->isRunning());
}

TEST_F(SHHttpRequestTest, PostSendsItsBodyAndAnEmptyPostGoesOutAsAGet) {
    struct Case {
        std::string body;
        std::string seen;
    };
    // The first body arrives byte for byte, so "%20" is neither decoded nor escaped again. With
    // the empty body the server sees the method GET although the request was set to POST.
    for (const Case& c : {Case{"a=1&b=%20", "POST:a=1&b=%20"}, Case{"", "GET:"}}) {
        recorder = RequestRecorder();
        auto r = request(server->url("/echo"));
        r->setIsPostMethod(true);
        r->setPostData(c.body);
        sendAndWait(r.get());
        EXPECT_EQ(recorder.outcomes, std::vector<std::string>{"finished"});
        EXPECT_EQ(recorder.body, c.seen);
    }
}

TEST_F(SHHttpRequestTest, AnErrorStatusWithABodyStillFinishes) {
    auto r = request(server->url("/missing"));
    sendAndWait(r.get());
    // A 404 is a completed transfer: the delegate gets "finished" and the server's error page as
    // the body.
    EXPECT_EQ(recorder.outcomes, std::vector<std::string>{"finished"});
    EXPECT_EQ(recorder.body, "no such page");
}

TEST_F(SHHttpRequestTest, RefusedConnectionAndTimeOutFail) {
    auto refused = request(LoopbackServer::refusedUrl());
    sendAndWait(refused.get());
    EXPECT_EQ(recorder.outcomes, std::vector<std::string>{"failed"});
    EXPECT_EQ(recorder.resultCode, CURLE_COULDNT_CONNECT);

    recorder = RequestRecorder();
    auto slow = request(server->url("/stall"));
    // Much shorter than the 20 seconds for which the stalled handler waits at most, so the client
    // gives up first.
    slow->setTimeout(1);
    sendAndWait(slow.get());
    EXPECT_EQ(recorder.outcomes, std::vector<std::string>{"failed"});
    EXPECT_EQ(recorder.resultCode, CURLE_OPERATION_TIMEDOUT);
}

TEST_F(SHHttpRequestTest, DownloadGoesToTheFileAndAFailedOneLeavesNoFile) {
    server->openGate();
    std::string path = dir_ + "picture.bin";
    auto good = request(server->url("/big"));
    good->setFileSavePath(path);
    sendAndWait(good.get());
    EXPECT_EQ(recorder.outcomes, std::vector<std::string>{"finished"});
    // The server sends 500 bytes of 'a' and then 500 of 'b', so this also catches halves that are
    // lost, doubled or swapped.
    EXPECT_EQ(readFile(path), std::string(500, 'a') + std::string(500, 'b'));
    EXPECT_EQ(good->getResponse(), "") << "a download does not fill the memory body";

    recorder = RequestRecorder();
    auto broken = request(server->url("/broken"));
    // The same path as the good download, whose file is still there; the empty folder checked
    // below means that the failed transfer leaves no older file behind either.
    broken->setFileSavePath(path);
    sendAndWait(broken.get());
    EXPECT_EQ(recorder.outcomes, std::vector<std::string>{"failed"});
    // The server promises 100000 bytes and drops the connection after 1000, which curl reports as
    // a partial file.
    EXPECT_EQ(recorder.resultCode, CURLE_PARTIAL_FILE);
    EXPECT_TRUE(filesInDir().empty()) << "neither the file nor a temporary one is left";

    recorder = RequestRecorder();
    auto unwritable = request(server->url("/hello"));
    // The parent folders do not exist, so the file cannot be created. That failure has a code of
    // the request's own, not one of curl's.
    unwritable->setFileSavePath(dir_ + "no/such/folder/file");
    sendAndWait(unwritable.get());
    EXPECT_EQ(recorder.outcomes, std::vector<std::string>{"failed"});
    EXPECT_EQ(recorder.resultCode, SHHttpRequest::RESULT_CANNOT_WRITE_FILE);
}

TEST_F(SHHttpRequestTest, BodiesLongerThanTheirLimitFail) {
    struct Case {
        std::size_t size;
        bool toFile;
        const char* outcome;
    };
    // Exactly the limit passes and one byte more fails, for the body in memory and for the one in
    // a file, each with its own limit.
    const Case cases[] = {
        {SHHttpRequest::MAX_MEMORY_BODY, false, "finished"},
        {SHHttpRequest::MAX_MEMORY_BODY + 1, false, "failed"},
        {SHHttpRequest::MAX_FILE_BODY, true, "finished"},
        {SHHttpRequest::MAX_FILE_BODY + 1, true, "failed"},
    };
    for (const Case& c : cases) {
        recorder = RequestRecorder();
        auto r = request(server->url("/sized/" + std::to_string(c.size)));
        std::string path = dir_ + "download.bin";
        if (c.toFile) r->setFileSavePath(path);
        sendAndWait(r.get());
        EXPECT_EQ(recorder.outcomes, std::vector<std::string>{c.outcome}) << c.size;
        if (std::string(c.outcome) == "failed") {
            // Curl gives this code when the write callback does not accept the data it is handed.
            EXPECT_EQ(recorder.resultCode, CURLE_WRITE_ERROR) << c.size;
            EXPECT_TRUE(filesInDir().empty()) << "no partial download is left";
        }
        if (!c.toFile && std::string(c.outcome) == "finished") {
            EXPECT_EQ(recorder.body.size(), c.size);
        }
        ::unlink(path.c_str());
    }
}

// The gated path sends 500 of its 1000 bytes and then holds, which pins the progress at 0.5 for as
// long as the test likes.
TEST_F(SHHttpRequestTest, ProgressIsReportedOnlyWhenItChanges) {
    auto r = request(server->url("/big"));
    r->sendRequest();
    // The server stops after the first half: the value stays and nothing more is said.
    ASSERT_TRUE(pumpUntil([&] { return !recorder.progress.empty() && recorder.progress.back() == 0.5; }));
    std::size_t reports = recorder.progress.size();
    // Ten frames without new data must add no report.
    driver_->runFrames(10);
    EXPECT_EQ(recorder.progress.size(), reports);

    server->openGate();
    ASSERT_TRUE(pumpUntil([&] { return recorder.done(); }));
    EXPECT_EQ(recorder.outcomes, std::vector<std::string>{"finished"});
    ASSERT_FALSE(recorder.progress.empty());
    EXPECT_EQ(recorder.progress.back(), 1.0);
    // Compares neighbours only: how many steps are seen depends on timing, but the same value
    // twice in a row is wrong.
    for (std::size_t i = 1; i < recorder.progress.size(); ++i)
        EXPECT_NE(recorder.progress[i], recorder.progress[i - 1]) << "report " << i;
}

TEST_F(SHHttpRequestTest, CancelAfterTheTransferButBeforeThePollCallsNobody) {
    auto r = request(server->url("/hello"));
    r->sendRequest();
    // Lets the worker finish while no frame runs, so the result is ready but has not been
    // delivered. Pumping here would deliver it and miss the case.
    ASSERT_TRUE(waitWithoutFrames([&] { return r->getIsFinished(); }));
    r->cancelRequest();
    driver_->runFrames(3);
    EXPECT_TRUE(recorder.outcomes.empty());
    EXPECT_TRUE(recorder.progress.empty());
}

TEST_F(SHHttpRequestTest, CancelWhileRunningSilencesTheDelegateAndTheWorkerEnds) {
    auto r = request(server->url("/stall"));
    r->sendRequest();
    ASSERT_TRUE(pumpUntil([&] { return server->hits("/stall") == 1; }));
    // The delegate goes first, then the transfer is cancelled while the server is still holding
    // the answer back.
    r->setDelegate(nullptr);
    r->cancelRequest();
    EXPECT_FALSE(r->isRunning());
    server->openGate();
    // Cancelling does not end the worker at once: isRunning() is already false while the worker
    // may still be in its transfer, hence the separate wait.
    ASSERT_TRUE(pumpUntil([] { return SHHttpRequest::activeWorkerCount() == 0; }));
    driver_->runFrames(2);
    EXPECT_TRUE(recorder.outcomes.empty());
    // The count of 1 is the test's own reference; a larger one would mean that the worker leaked
    // its share.
    EXPECT_EQ(r->getReferenceCount(), 1u) << "the worker gave its reference back";
}

TEST_F(SHHttpRequestTest, WithoutADelegateNothingIsSent) {
    auto r = engine::RefPtr<SHHttpRequest>(SHHttpRequest::requestWithURL(server->url("/hello"), nullptr));
    r->sendRequest();
    EXPECT_FALSE(r->isRunning());
    EXPECT_EQ(SHHttpRequest::activeWorkerCount(), 0);
}

TEST_F(SHHttpRequestTest, AnUnkeptRequestStillReportsAndIsThenFreed) {
    // Counts the live objects beforehand, so the request counts as freed once the number is back
    // to this value.
    long before = engine::Ref::liveCount();
    // No reference is kept here, so the request has to stay alive by itself until it has reported.
    SHHttpRequest::requestWithURL(server->url("/hello"), &recorder)->sendRequest();
    ASSERT_TRUE(pumpUntil([&] { return recorder.done(); }));
    EXPECT_EQ(recorder.body, "hello");
    ASSERT_TRUE(pumpUntil([&] { return engine::Ref::liveCount() == before; }));
}

TEST_F(SHHttpRequestTest, ResponseCacheServesARepeatWithoutTheNetwork) {
    auto first = request(server->url("/echo"));
    first->setIsCacheResult(true);
    first->setExpiredSeconds(600);
    sendAndWait(first.get());
    ASSERT_EQ(recorder.body, "GET:");

    // Clears the first outcome, so whatever is recorded from here on comes from the repeat.
    recorder = RequestRecorder();
    auto repeat = request(server->url("/echo"));
    repeat->setIsCacheResult(true);
    repeat->setExpiredSeconds(600);
    repeat->sendRequest();
    EXPECT_EQ(SHHttpRequest::activeWorkerCount(), 0) << "no worker for a cached answer";
    EXPECT_TRUE(recorder.outcomes.empty()) << "delivered on the next frame, not at once";
    driver_->runFrame();
    EXPECT_EQ(recorder.outcomes, std::vector<std::string>{"finished"});
    EXPECT_EQ(recorder.body, "GET:");
    // Still the one hit from the first request, so the second answer did not come from the server.
    EXPECT_EQ(server->hits("/echo"), 1);

    // Once the entry is older than the limit the network is asked again.
    engine::Clock::setNow(engine::Clock::now() + 601);
    recorder = RequestRecorder();
    auto stale = request(server->url("/echo"));
    stale->setIsCacheResult(true);
    // The entry is now 601 seconds old against a limit of 600, so it no longer counts.
    stale->setExpiredSeconds(600);
    sendAndWait(stale.get());
    EXPECT_EQ(server->hits("/echo"), 2);
}

TEST_F(SHHttpRequestTest, BundleUrlsReadResourcesAndNeverLeaveThem) {
    writeFile("res/data/hello.txt", "from the bundle");
    // Lies beside the resource root and really exists, so a failure for it means the path was
    // refused, not that the file was absent.
    writeFile("secret.txt", "private");
    engine::FileUtils::getInstance()->setResourceRoot(dir_ + "res");

    struct Case {
        std::string url;
        std::string outcome;
    };
    // One good path, then a climb out at the start, a climb out from a subfolder, the full path of
    // the outside file, a missing file and an empty path.
    for (const Case& c :
         {Case{"bundle://data/hello.txt", "finished"}, Case{"bundle://../secret.txt", "failed"},
          Case{"bundle://data/../../secret.txt", "failed"}, Case{"bundle://" + dir_ + "secret.txt", "failed"},
          Case{"bundle://missing.txt", "failed"}, Case{"bundle://", "failed"}}) {
        recorder = RequestRecorder();
        auto r = request(c.url);
        r->sendRequest();
        // As with a cached answer, nothing is delivered inside sendRequest(); the outcome comes
        // with the next frame.
        EXPECT_TRUE(recorder.outcomes.empty());
        driver_->runFrame();
        EXPECT_EQ(recorder.outcomes, std::vector<std::string>{c.outcome}) << c.url;
        EXPECT_EQ(recorder.body, c.outcome == "finished" ? "from the bundle" : "") << c.url;
    }
    EXPECT_EQ(SHHttpRequest::activeWorkerCount(), 0);
}
