/*
 * Checks which listeners hear about a shared download, how often and with which tag, using
 * transfers from a loopback server. The tests add listeners for a URL, pump frames until calls
 * arrive and compare the recorded lines of text. The manager is a singleton that outlives the
 * fixture, so the listeners must be withdrawn before they are destroyed. Where a test needs a
 * transfer to hang, it uses a gated path and opens the gate itself.
 */
#include <memory>
#include <thread>
#include <vector>

#include "game/http/LoopbackServer.h"
#include "game/supports/SupportTest.h"
#include "supports/SHCacheManager.h"
#include "supports/SHDownloadManager.h"

using SHSupports::SHDownloadManager;

namespace {

// Turns a call into one line of text, such as "fail", the URL and the tag, so a single vector
// comparison checks kind, arguments, order and number of calls.
struct Listener : SHSupports::SHDownloadManagerDelegate {
    void downloadDidFail(const std::string& url, int tag) override {
        checkThread();
        calls.push_back("fail " + url + " " + std::to_string(tag));
        // Runs inside the manager's own delivery, so its set of listeners changes while it is
        // handing out the result.
        if (alsoCancel) SHDownloadManager::shareManager()->cancelDelegate(alsoCancel);
    }
    void downloadDidFinish(const std::string& url, const std::string& filePath, int tag) override {
        checkThread();
        calls.push_back("finish " + url + " " + filePath + " " + std::to_string(tag));
        if (alsoCancel) SHDownloadManager::shareManager()->cancelDelegate(alsoCancel);
    }
    void checkThread() {
        if (std::this_thread::get_id() != mainThread) offMainThread = true;
    }
    std::vector<std::string> calls;
    Listener* alsoCancel = nullptr;
    bool offMainThread = false;
    std::thread::id mainThread = std::this_thread::get_id();
};

class SHDownloadManagerTest : public SupportTest {
protected:
    void TearDown() override {
        // Both are members of the fixture and die with it, while the manager lives on; it must not
        // keep pointers to them.
        for (Listener* l : {&first, &second}) {
            EXPECT_FALSE(l->offMainThread) << "a listener was called from another thread";
            manager()->cancelDelegate(l);
        }
        // Stopping the server opens its gate, so a handler still stalled returns at once instead
        // of waiting out its 20 seconds.
        server.reset();
        SupportTest::TearDown();
    }
    static SHDownloadManager* manager() { return SHDownloadManager::shareManager(); }

    std::unique_ptr<LoopbackServer> server = std::make_unique<LoopbackServer>();
    Listener first, second;
};

}  // namespace

TEST_F(SHDownloadManagerTest, TwoListenersOfOneUrlShareOneRequest) {
    server->openGate();
    std::string url = server->url("/big");
    manager()->addDownloadURL(&first, url, "", 7);
    // Kept to compare identity: the later additions for this URL must join this request, not
    // replace it.
    SHSupports::SHHttpRequest* running = manager()->requestForURL(url);
    manager()->addDownloadURL(&second, url, "", 8);
    // The same listener a second time for the same URL; it must still get one call.
    manager()->addDownloadURL(&second, url, "", 9);
    EXPECT_EQ(manager()->requestForURL(url), running);

    ASSERT_TRUE(pumpUntil([&] { return !first.calls.empty() && !second.calls.empty(); }));
    // With an empty save path the file ends up where the cache manager maps the URL.
    std::string path = SHSupports::SHCacheManager::shareManager()->fullFilePathForURL(url);
    // The tag belongs to the request, not to the listener: both hear 7 from the first addition,
    // and 8 and 9 are not reported.
    std::string expected = "finish " + url + " " + path + " 7";
    EXPECT_EQ(first.calls, std::vector<std::string>{expected});
    EXPECT_EQ(second.calls, std::vector<std::string>{expected});
    EXPECT_EQ(server->hits("/big"), 1);
    EXPECT_EQ(readFile(path).size(), LoopbackServer::BIG_SIZE);
    EXPECT_EQ(manager()->requestForURL(url), nullptr);
}

TEST_F(SHDownloadManagerTest, CancellingTheLastListenerCancelsTheRequest) {
    std::string url = server->url("/stall");
    manager()->addDownloadURL(&first, url, dir_ + "late.txt", 1);
    manager()->addDownloadURL(&second, url, dir_ + "late.txt", 1);
    // Waits until the server has the request, so the cancellations below hit a transfer that is
    // really under way.
    ASSERT_TRUE(pumpUntil([&] { return server->hits("/stall") == 1; }));

    manager()->cancelDelegateForURL(&first, url);
    EXPECT_NE(manager()->requestForURL(url), nullptr) << "another listener still waits";
    manager()->cancelDelegate(&second);
    EXPECT_EQ(manager()->requestForURL(url), nullptr);

    // A later listener starts a new request, which the old one does not disturb.
    manager()->addDownloadURL(&first, url, dir_ + "late.txt", 2);
    ASSERT_TRUE(pumpUntil([&] { return server->hits("/stall") == 2; }));
    server->openGate();
    ASSERT_TRUE(pumpUntil([&] { return !first.calls.empty(); }));
    // A few more frames give a stray answer from the cancelled request the chance to show up as an
    // extra call.
    driver_->runFrames(3);
    EXPECT_EQ(first.calls, std::vector<std::string>{"finish " + url + " " + dir_ + "late.txt 2"});
    EXPECT_TRUE(second.calls.empty());
    EXPECT_EQ(readFile(dir_ + "late.txt"), "late");
}

TEST_F(SHDownloadManagerTest, FailureReachesEveryListener) {
    std::string url = LoopbackServer::refusedUrl();
    manager()->addDownloadURL(&first, url, "", 3);
    manager()->addDownloadURL(&second, url, "", 4);
    ASSERT_TRUE(pumpUntil([&] { return !first.calls.empty() && !second.calls.empty(); }));
    // As with success, both get the tag of the first addition: 3, not 4.
    EXPECT_EQ(first.calls, std::vector<std::string>{"fail " + url + " 3"});
    EXPECT_EQ(second.calls, std::vector<std::string>{"fail " + url + " 3"});
    EXPECT_TRUE(filesInDir().empty());
}

TEST_F(SHDownloadManagerTest, AListenerCancelledByAnotherDuringDeliveryIsNotCalled) {
    server->openGate();
    std::string url = server->url("/hello");
    // Each cancels the other, so the test holds whichever of them the manager calls first.
    first.alsoCancel = &second;
    second.alsoCancel = &first;
    manager()->addDownloadURL(&first, url, "", 0);
    manager()->addDownloadURL(&second, url, "", 0);
    ASSERT_TRUE(pumpUntil([&] { return first.calls.size() + second.calls.size() > 0; }));
    // Room for a wrong second call to arrive before the total is checked.
    driver_->runFrames(2);
    EXPECT_EQ(first.calls.size() + second.calls.size(), 1u);
}
