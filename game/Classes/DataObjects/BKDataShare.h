// The shared player state of the session: the lives rules, the playable characters, whether a
// level is being played and where the lobby's heart icon sits. The lives count itself lives in
// BKDataGame; this object only changes it. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BKDataCharacter.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

class BKDataShare : public engine::Ref {
public:
    // Names of the user-defaults keys owned here.
    static constexpr const char* kSecondsPerLifeKey = "SANDBOX_SECONDS_PER_LIFE";
    static constexpr const char* kLifeCountdownStartKey = "SANDBOX_LIFECOUNTDOWN_PRESAVE_TIME";
    // Printf pattern of the last score the server accepted, by scene and level index.
    static constexpr const char* kScoreKeyFormat = "SANDBOX_SCORE_S%u_L%u";
    static constexpr const char* kRefreshNotification = "NOTIFICATION_REFRESH";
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

    // --- Online state (login, push token, score upload, friend life messages) joins here. ---

    BKDataShare(const BKDataShare&) = delete;
    BKDataShare& operator=(const BKDataShare&) = delete;

protected:
    BKDataShare();
    ~BKDataShare() override;

private:
    void initLocalMapping();
    // Lives changed: save the record, update the notification, tell the screens.
    void livesChanged();
    static int64_t nowSeconds();
    // The stored countdown start in whole seconds; 0 when none.
    static int64_t countdownStart();
    static void storeCountdownStart(int64_t seconds);

    bool isPlayingGame = false;
    double loginProgress = 0;
    std::vector<BKDataCharacter> characters;
    engine::Vec2 heartPosition;
};
