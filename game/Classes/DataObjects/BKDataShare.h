// The shared player state of the session: the lives rules, the playable characters, whether a
// level is being played and where the lobby's heart icon sits, the login to the game server and
// its result, the push-token and score uploads and the polling of friends' life messages. The
// lives count itself lives in BKDataGame; this object only changes it. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BKDataCharacter.h"
#include "BKDataRcv.h"
#include "BKDataRcvLifeAsk.h"
#include "BKDataRcvLogin.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Vec2.h"
#include "net/BKInterfaceLife.h"
#include "net/BKInterfaceLifeDelegate.h"
#include "net/BKInterfaceLogin.h"
#include "net/BKInterfaceLoginDelegate.h"
#include "net/BKInterfaceRank.h"
#include "net/BKInterfaceRankDelegate.h"
#include "net/BKInterfaceUpload.h"
#include "net/BKInterfaceUploadDelegate.h"

class BKDataShare : public engine::Ref,
                    public BKInterfaceUploadDelegate,
                    public BKInterfaceLoginDelegate,
                    public BKInterfaceLifeDelegate,
                    private BKInterfaceRankDelegate {
public:
    // Names of the user-defaults keys owned here.
    static constexpr const char* kSecondsPerLifeKey = "SANDBOX_SECONDS_PER_LIFE";
    static constexpr const char* kLifeCountdownStartKey = "SANDBOX_LIFECOUNTDOWN_PRESAVE_TIME";
    // Printf pattern of the last score the server accepted, by scene and level index.
    static constexpr const char* kScoreKeyFormat = "SANDBOX_SCORE_S%u_L%u";
    // Identifier of the "lives refilled" local notification.
    static constexpr int kLifeFullNotificationId = 2;

    // The singleton, made on first use; it starts the 1-second lives tick on the main scheduler.
    static BKDataShare* shareData();

    // --- Session state shared between scenes ---
    virtual bool getIsPlayingGame() const { return isPlayingGame; }
    virtual void setIsPlayingGame(bool playing) { isPlayingGame = playing; }
    virtual double getLoginProgress() const { return loginProgress; }
    virtual const std::vector<BKDataCharacter>& getCharacters() const { return characters; }
    virtual engine::Vec2 getHeartPosition() const { return heartPosition; }
    virtual void setHeartPosition(const engine::Vec2& position) { heartPosition = position; }

    // --- Characters ---
    // The character with that id, or null.
    const BKDataCharacter* getCharacter(uint32_t characterID) const;
    // Fills one character from the built-in tables (localised name and description).
    static void mapCharacter(uint32_t characterID, BKDataCharacter& character);

    // --- Lives ---
    // Grants n lives, with no upper bound.
    void lifeIncrease(uint32_t n);
    // Spends up to n lives (never below 0); starts the countdown when the lives drop below full.
    void lifeReduce(uint32_t n);
    // The per-second refill: credits every whole life period elapsed since the countdown start.
    void lifeUpdate(float dt);
    // Seconds until the next life; 0 when the lives are full.
    uint32_t getLastTimeOfLifeCountdown();
    // "mm:ss" of a countdown; minutes are not capped.
    static std::string formatlastTime(uint32_t seconds);
    // Schedules the "lives refilled" notification for when the lives will be full, or cancels
    // it when they are full already.
    void sendLifeFullNotification(uint32_t lives);
    void scheduleUpdateLife();
    void unScheduleUpdateLife();
    // Seconds per regained life: the stored setting, or the default when absent or unusable.
    static uint32_t lifePeriod();

    // True when the player record never logged in.
    static bool isNeedLogin();

    // --- Login ---
    // Logs in to the game server unless a login is already running. Every attempt ends with
    // "NOTIFICATION_LOGGED_IN" (object: the login result), whether it worked or not. The launch
    // calls this once the Director exists; any request that finds no session calls it too.
    void login();
    void loginProgressDidChanged(double progress, BKNetInterface* interface) override;
    void loginDidFinished(const BKDataRcvLogin& result, BKNetInterface* interface) override;
    // The last login's answer; its session id goes with every request (empty before a login
    // succeeded).
    const BKDataRcvLogin& getLoginResult() const { return loginResult; }
    bool getIsLoggingIn() const { return isLoggingIn; }

    // --- Push token ---
    // Keeps the device's push token. Main thread.
    void setPushToken(const std::string& token) { pushToken = token; }
    const std::string& getPushToken() const { return pushToken; }
    // Registers the push token with the server, at most once successfully per run, and only for
    // a player who has a server identity. Never waits for or starts a login.
    void uploadToken();
    void uploadTokenDidFinish(const BKDataRcv& result, BKNetInterface* interface) override;
    const BKDataRcv& getTokenResult() const { return tokenResult; }
    // Lets the platform's push-token callback (any thread) hand the token to the main loop,
    // which keeps it and uploads it. Done when the shared state is made.
    static void installPushTokenHandler();

    // --- Score upload ---
    // Sends a level's best score (scene and level counted from 0) unless the server already
    // accepted one at least as high; the accepted score is remembered per level.
    void uploadScore(uint32_t sceneIndex, uint32_t levelIndex, float score);
    // The score the server last accepted for the level; 0 when none.
    static float uploadedScore(uint32_t sceneIndex, uint32_t levelIndex);

    // --- Friend life messages ---
    // Polls both lists at once and then every few minutes, unless a level is being played.
    void StartLifeSchedule();
    void StopLifeSchedule();
    void CheckHaveLifeAsk();
    void CheckHaveLifeRcv();
    void lifeRequestsDidFinish(const BKDataRcvLifeAsk& result, BKNetInterface* interface) override;
    void lifeReceivesDidFinish(const BKDataRcvLifeAsk& result, BKNetInterface* interface) override;
    // The friends who asked this player for a life / gave one not yet accepted (last poll).
    const BKDataRcvLifeAsk& getLifeRequests() const { return lifeRequests; }
    const BKDataRcvLifeAsk& getLifeReceives() const { return lifeReceives; }
    // After a successful exchange the shown messages are dealt with: both lists are emptied.
    void clearLifeMessages();
    // Puts friends in both lists as a poll would (screen tests).
    void setLifeMessagesForTests(const BKDataRcvLifeAsk& receives, const BKDataRcvLifeAsk& requests);

    BKInterfaceRank* getRankInterface() const { return rankInterface.get(); }
    BKInterfaceLogin* getLoginInterface() const { return loginInterface.get(); }
    BKInterfaceUpload* getUploadInterface() const { return uploadInterface.get(); }
    BKInterfaceLife* getLifeInterface() const { return lifeInterface.get(); }

    // Forgets the session, the token, the friend lists and every request in flight, and stops the
    // polling: a fresh start for each test.
    void resetOnlineForTests();

    BKDataShare(const BKDataShare&) = delete;
    BKDataShare& operator=(const BKDataShare&) = delete;

protected:
    BKDataShare();
    ~BKDataShare() override;

private:
    void uploadScoreDidFinished(const BKDataRcv& result, BKNetInterface* interface) override;
    // Applies a successful login to the player record, the life period and the chartboost block.
    void applyLogin(const BKDataRcvLogin& result);
    static void copyLogin(const BKDataRcvLogin& from, BKDataRcvLogin& to);
    static void copyLifeAsk(const BKDataRcvLifeAsk& from, BKDataRcvLifeAsk& to);
    // The list arrived: keep it, and announce it when friends are waiting.
    void lifeMessagesArrived(const BKDataRcvLifeAsk& result, BKDataRcvLifeAsk& kept);
    static std::string scoreKey(uint32_t sceneIndex, uint32_t levelIndex);

    void initLocalMapping();
    // Lives changed: save the record, update the notification, tell the screens.
    void livesChanged();
    static int64_t nowSeconds();
    // The stored countdown start in whole seconds; 0 when none.
    static int64_t countdownStart();
    static void storeCountdownStart(int64_t seconds);

    bool isLoggingIn = false;
    BKDataRcv tokenResult;
    engine::RefPtr<BKInterfaceRank> rankInterface;
    engine::RefPtr<BKInterfaceLogin> loginInterface;
    engine::RefPtr<BKInterfaceUpload> uploadInterface;
    std::string pushToken;
    BKDataRcvLogin loginResult;
    bool isPlayingGame = false;
    double loginProgress = 0;
    std::vector<BKDataCharacter> characters;
    engine::Vec2 heartPosition;
    engine::RefPtr<BKInterfaceLife> lifeInterface;
    BKDataRcvLifeAsk lifeRequests;
    BKDataRcvLifeAsk lifeReceives;
};
