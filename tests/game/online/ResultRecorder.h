// A delegate of all four facades that writes down every result it hears: which operation, the
// status, the facade it came from, a few fields worth checking, and whether it came on the main
// thread.
#pragma once

#include <string>
#include <thread>
#include <vector>

#include "net/BKInterfaceLifeDelegate.h"
#include "net/BKInterfaceLoginDelegate.h"
#include "net/BKInterfaceRankDelegate.h"
#include "net/BKInterfaceUploadDelegate.h"

// Turns the callbacks of four delegate interfaces into plain fields that a test can wait on and
// compare. Finished operations pass through note(), which checks the thread and appends to heard,
// and then the callback copies the few values worth checking. Progress goes to a list of its own,
// so a wait for heard to fill is not ended by progress alone. Nothing is cleared between
// operations except the ranking rows, so a test that reuses a recorder clears heard itself.
class ResultRecorder : public BKInterfaceLoginDelegate,
                       public BKInterfaceRankDelegate,
                       public BKInterfaceUploadDelegate,
                       public BKInterfaceLifeDelegate {
public:
    struct Heard {
        std::string operation;
        unsigned status = 0;
        BKNetInterface* interface = nullptr;
    };

    void loginProgressDidChanged(double value, BKNetInterface* interface) override {
        checkThread();
        progress.push_back(value);
        progressFrom = interface;
    }
    void loginDidFinished(const BKDataRcvLogin& r, BKNetInterface* i) override {
        note("login", r, i);
        sessionId = r.sessionId;
    }
    void uploadScoreDidFinished(const BKDataRcv& r, BKNetInterface* i) override { note("uploadScore", r, i); }
    void getRankingDidFinished(const BKDataRcvLevelRanking& r, BKNetInterface* i) override {
        note("getRanking", r, i);
        myRank = r.me.rank;
        // Each answer replaces the rows of the one before, so an answer without rows leaves the
        // list empty.
        scores.clear();
        for (const auto& row : r.ranks) scores.push_back(row.score);
    }
    void uploadTokenDidFinish(const BKDataRcv& r, BKNetInterface* i) override { note("uploadToken", r, i); }
    void uploadFacebookDidFinish(const BKDataRcvBindFacebook& r, BKNetInterface* i) override {
        note("uploadFacebook", r, i);
        newFriends = r.newFriends.size();
    }
    void askLifeDidFinish(const BKDataRcv& r, BKNetInterface* i) override { note("askLife", r, i); }
    void sendLifeDidFinish(const BKDataRcv& r, BKNetInterface* i) override { note("sendLife", r, i); }
    void confirmLifeDidFinish(const BKDataRcvLifeConfirms& r, BKNetInterface* i) override {
        note("confirmLife", r, i);
        livesAccepted = r.success;
    }
    void lifeRequestsDidFinish(const BKDataRcvLifeAsk& r, BKNetInterface* i) override {
        note("lifeRequests", r, i);
        // Shared with lifeReceivesDidFinish: the field holds the count of whichever list came
        // last.
        friends = r.friends.size();
    }
    void lifeReceivesDidFinish(const BKDataRcvLifeAsk& r, BKNetInterface* i) override {
        note("lifeReceives", r, i);
        friends = r.friends.size();
    }

    std::vector<Heard> heard;
    std::vector<double> progress;
    BKNetInterface* progressFrom = nullptr;
    // Stays true once set, so a single check at the end of a test covers its whole run.
    bool offMainThread = false;
    std::string sessionId;
    unsigned myRank = 0;
    std::vector<unsigned> scores;
    std::size_t newFriends = 0;
    unsigned livesAccepted = 0;
    std::size_t friends = 0;

private:
    void note(const char* operation, const BKDataRcv& result, BKNetInterface* interface) {
        checkThread();
        heard.push_back(Heard{operation, result.status, interface});
    }
    // Records the fault instead of failing on the spot; the owner of the recorder has to look at
    // offMainThread.
    void checkThread() {
        if (std::this_thread::get_id() != mainThread_) offMainThread = true;
    }

    // Taken at construction, so the recorder must be created on the thread that is to receive the
    // results.
    std::thread::id mainThread_ = std::this_thread::get_id();
};
