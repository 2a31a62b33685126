/*
 * Checks the process-wide notification center from outside. Observers are registered under the
 * addresses of three fixture ints, posts are made, and the callbacks leave their trace in a local
 * vector or counter that the test then compares. The center is a singleton that outlives each
 * test, so the fixture removes its three keys afterwards. The last test listens through the
 * director's events listener instead and reads the recorded message boxes.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include "EngineTest.h"
#include "engine/runtime/EngineEvents.h"

using namespace engine;

namespace {

class NotificationTest : public EngineTest {
protected:
    void TearDown() override {
        // The callbacks capture locals of the test body by reference, so an observer left in the
        // singleton would touch dead variables at the next matching post.
        for (int* t : {&a_, &b_, &c_}) center()->removeAllObservers(t);
        EngineTest::TearDown();
    }
    NotificationCenter* center() { return NotificationCenter::getInstance(); }
    // Used only for their addresses, as observer keys; the values are never read.
    int a_ = 0, b_ = 0, c_ = 0;
};

TEST_F(NotificationTest, ObserversHearTheirNameAndMatchingObject) {
    RefPtr<Node> sender = Node::create(), other = Node::create();
    std::vector<std::string> heard;
    center()->addObserver(
        &a_, [&](Ref*) { heard.push_back("a"); }, "NOTIFICATION_REFRESH");
    center()->addObserver(
        &b_, [&](Ref*) { heard.push_back("b"); }, "NOTIFICATION_REFRESH", sender.get());
    center()->addObserver(
        &c_, [&](Ref*) { heard.push_back("c"); }, "NOTIFICATION_LIFEEND");
    center()->postNotification("NOTIFICATION_REFRESH", other.get());
    center()->postNotification("NOTIFICATION_REFRESH", sender.get());
    center()->postNotification("NOTIFICATION_REFRESH");
    // The post with other reaches only a, the one with sender reaches a and b. The third post
    // names no object and still reaches b, although b asked for sender.
    EXPECT_THAT(heard, ::testing::ElementsAre("a", "a", "b", "a", "b"));
    EXPECT_EQ(center()->removeAllObservers(&a_), 1);
    center()->postNotification("NOTIFICATION_REFRESH");
    EXPECT_EQ(heard.size(), 6u);
}

TEST_F(NotificationTest, ObserversMayRemoveThemselvesAndOthersDuringAPost) {
    std::vector<std::string> heard;
    center()->addObserver(
        &a_,
        [&](Ref*) {
            heard.push_back("a");
            center()->removeObserver(&a_, "N");
            // b is registered after a, so it is removed before its turn in the same post. c, added
            // here, must wait for the next post.
            center()->removeObserver(&b_, "N");
            center()->addObserver(
                &c_, [&](Ref*) { heard.push_back("c"); }, "N");
        },
        "N");
    center()->addObserver(
        &b_, [&](Ref*) { heard.push_back("b"); }, "N");
    center()->postNotification("N");
    EXPECT_THAT(heard, ::testing::ElementsAre("a"));
    center()->postNotification("N");
    EXPECT_THAT(heard, ::testing::ElementsAre("a", "c"));
}

TEST_F(NotificationTest, PostsFromManyThreadsReachObserversOnThoseThreads) {
    std::atomic<int> count{0};
    std::atomic<bool> offMain{true};
    std::thread::id mainId = std::this_thread::get_id();
    center()->addObserver(
        &a_,
        [&](Ref*) {
            ++count;
            if (std::this_thread::get_id() == mainId) offMain = false;
        },
        "MXAPPLICATION_NOTIFICATION");
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            for (int k = 0; k < 100; ++k) {
                center()->postNotification("MXAPPLICATION_NOTIFICATION");
                // All four threads add and remove under the same key, so the observer list changes
                // while other threads are posting.
                center()->addObserver(
                    &b_, [](Ref*) {}, "other");
                center()->removeObserver(&b_, "other");
            }
        });
    for (auto& t : threads) t.join();
    // 4 threads times 100 posts gives 400: no post may be lost while the list changes.
    EXPECT_EQ(count.load(), 400);
    EXPECT_TRUE(offMain.load());
}

TEST_F(NotificationTest, MessageBoxesAreRecordedAndForwarded) {
    struct Events : EngineEvents {
        std::vector<std::string> seen;
        void onMessageBox(const std::string& title, const std::string& text) override {
            seen.push_back(title + ":" + text);
        }
        void onNotification(const std::string& name) override { seen.push_back("n:" + name); }
    } events;
    Director::getInstance()->setEventsListener(&events);
    MessageBox::show("Assert error", "x.cpp function:f line:3");
    center()->postNotification("NOTIFICATION_LIFEAS");
    ASSERT_EQ(MessageBox::shown().size(), 1u);
    EXPECT_EQ(MessageBox::shown()[0].title, "Assert error");
    EXPECT_THAT(events.seen,
                ::testing::ElementsAre("Assert error:x.cpp function:f line:3", "n:NOTIFICATION_LIFEAS"));
    MessageBox::clear();
    EXPECT_TRUE(MessageBox::shown().empty());
}

}  // namespace
