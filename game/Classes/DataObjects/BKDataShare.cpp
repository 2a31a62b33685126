#include "BKDataShare.h"

#include <cmath>
#include <cstdio>

#include "BKDataGame.h"
#include "BKDefaults.h"
#include "BKLocalNotification.h"
#include "engine/core/Clock.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/MessageBox.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/runtime/Scheduler.h"
#include "supports/SHLanguages.h"

namespace {

const char* const kLifeUpdateKey = "lifeUpdate";
const char* const kLifeFullText = "Your Life has been refilled! let's start to play!";
// A stored countdown start beyond this (seconds) is damage, not a time.
constexpr double kLatestPlausibleTime = 1e12;

}  // namespace

BKDataShare* BKDataShare::shareData() {
    // Deliberately never released: the shared state lives until the process ends, and its
    // scheduled tick must not outlive a destroyed scheduler at exit.
    static BKDataShare* const instance = [] {
        BKDataShare* made = new BKDataShare();
        made->initLocalMapping();
        return made;
    }();
    return instance;
}

BKDataShare::BKDataShare() {
    scheduleUpdateLife();
}

BKDataShare::~BKDataShare() = default;

// --- Characters ---

void BKDataShare::initLocalMapping() {
    if (!characters.empty()) {
        char text[512];
        std::snprintf(text, sizeof text, "%s function:%s line:%d", __FILE__, "initLocalMapping", __LINE__);
        engine::MessageBox::show("Assert error", text);
    }
    for (uint32_t id = 1; id <= 3; ++id) {
        BKDataCharacter character;
        mapCharacter(id, character);
        characters.push_back(character);
    }
}

void BKDataShare::mapCharacter(uint32_t characterID, BKDataCharacter& character) {
    char path[64];
    character.characterID = characterID;
    std::snprintf(path, sizeof path, "shop/ren%u.png", static_cast<unsigned>(characterID));
    character.shopImage = path;
    std::snprintf(path, sizeof path, "ranking/%u.png", static_cast<unsigned>(characterID));
    character.rankingImage = path;
    // Only ids 1..3 have table entries; anything else keeps empty texts.
    if (characterID < 1 || characterID > 3) return;
    SHLanguages* languages = SHLanguages::curLanguages();
    character.displayName = languages->valueForString(BKDefaults::nameRole[characterID - 1]);
    character.description = languages->valueForString(BKDefaults::descriptionRole[characterID - 1]);
}

const BKDataCharacter* BKDataShare::getCharacter(uint32_t characterID) const {
    // The list is ascending: past a greater id the sought one cannot follow.
    for (const BKDataCharacter& character : characters) {
        if (character.characterID > characterID) break;
        if (character.characterID == characterID) return &character;
    }
    return nullptr;
}

// --- Lives ---

uint32_t BKDataShare::lifePeriod() {
    int stored = engine::UserDefault::getInstance()->getIntegerForKey(
        kSecondsPerLifeKey, static_cast<int>(BKDefaults::secondsPerLife));
    // A zero or negative period would divide by zero or grant a wrapped number of lives.
    if (stored <= 0) return BKDefaults::secondsPerLife;
    return static_cast<uint32_t>(stored);
}

int64_t BKDataShare::nowSeconds() {
    return static_cast<int64_t>(engine::Clock::now());
}

int64_t BKDataShare::countdownStart() {
    double stored = engine::UserDefault::getInstance()->getDoubleForKey(kLifeCountdownStartKey, 0.0);
    // A damaged value (not finite, absurdly far) means no countdown rather than undefined maths.
    if (!std::isfinite(stored) || std::fabs(stored) > kLatestPlausibleTime) return 0;
    return static_cast<int64_t>(stored);
}

void BKDataShare::storeCountdownStart(int64_t seconds) {
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    defaults->setDoubleForKey(kLifeCountdownStartKey, static_cast<double>(seconds));
    defaults->flush();
}

void BKDataShare::scheduleUpdateLife() {
    engine::Director::getInstance()->getScheduler()->schedule([this](float dt) { lifeUpdate(dt); }, this,
                                                              1.0f, engine::Scheduler::REPEAT_FOREVER, 0.0f,
                                                              false, kLifeUpdateKey);
}

void BKDataShare::unScheduleUpdateLife() {
    engine::Director::getInstance()->getScheduler()->unschedule(kLifeUpdateKey, this);
}

void BKDataShare::lifeUpdate(float) {
    BKDataGame* game = BKDataGame::shareGame();
    if (game->lives >= BKDefaults::fullLives) return;

    int64_t now = nowSeconds();
    int64_t start = countdownStart();
    if (start == 0) {
        start = now;
        storeCountdownStart(start);
    }
    int64_t elapsed = now - start;
    // The clock was set back: wait until it passes the start again.
    if (elapsed < 0) return;
    int64_t period = lifePeriod();
    int64_t gained = elapsed / period;
    if (gained == 0) return;

    int64_t lives = static_cast<int64_t>(game->lives) + gained;
    if (lives < BKDefaults::fullLives) {
        game->lives = static_cast<uint32_t>(lives);
        // The part of a period already elapsed counts towards the next life.
        storeCountdownStart(now - elapsed % period);
    } else {
        game->lives = BKDefaults::fullLives;
    }
    livesChanged();
}

void BKDataShare::lifeReduce(uint32_t n) {
    BKDataGame* game = BKDataGame::shareGame();
    if (game->lives == 0) return;
    if (n > game->lives) n = game->lives;
    if (game->lives >= BKDefaults::fullLives && game->lives - n < BKDefaults::fullLives) {
        storeCountdownStart(nowSeconds());
    }
    game->lives -= n;
    livesChanged();
}

void BKDataShare::lifeIncrease(uint32_t n) {
    BKDataGame* game = BKDataGame::shareGame();
    // No upper bound, but the count must not wrap round to a handful of lives.
    uint64_t lives = static_cast<uint64_t>(game->lives) + n;
    game->lives = lives > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(lives);
    livesChanged();
}

void BKDataShare::livesChanged() {
    BKDataGame* game = BKDataGame::shareGame();
    game->flush();
    sendLifeFullNotification(game->lives);
    engine::NotificationCenter::getInstance()->postNotification(kRefreshNotification);
}

uint32_t BKDataShare::getLastTimeOfLifeCountdown() {
    uint32_t lives = BKDataGame::shareGame()->lives;
    if (lives >= BKDefaults::fullLives) return 0;

    int64_t now = nowSeconds();
    int64_t start = countdownStart();
    if (start == 0) {
        start = now;
        storeCountdownStart(start);
    }
    int64_t elapsed = now - start;
    int64_t period = lifePeriod();
    int64_t rest;
    if (elapsed < 0) {
        // The clock was set back: more than a full period remains.
        rest = period - elapsed;
    } else {
        int64_t part = elapsed % period;
        if (part == 0 && lives == BKDefaults::fullLives - 1) return 0;
        rest = period - part;
    }
    return rest > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(rest);
}

std::string BKDataShare::formatlastTime(uint32_t seconds) {
    unsigned minutes = seconds / 60;
    unsigned rest = seconds % 60;
    char minuteText[16];
    char secondText[8];
    if (seconds >= 600) {
        std::snprintf(minuteText, sizeof minuteText, "%u", minutes);
    } else {
        std::snprintf(minuteText, sizeof minuteText, "0%u", minutes);
    }
    if (rest > 9) {
        std::snprintf(secondText, sizeof secondText, "%u", rest);
    } else {
        std::snprintf(secondText, sizeof secondText, "0%u", rest);
    }
    return std::string(minuteText) + ":" + secondText;
}

void BKDataShare::sendLifeFullNotification(uint32_t lives) {
    if (lives >= BKDefaults::fullLives) {
        BKLocalNotification::cancel(kLifeFullNotificationId);
        return;
    }
    double delay = static_cast<double>(lifePeriod()) * (BKDefaults::fullLives - lives) + 60;
    BKLocalNotification::schedule(kLifeFullNotificationId,
                                  SHLanguages::curLanguages()->valueForString(kLifeFullText), delay);
}

bool BKDataShare::isNeedLogin() {
    return BKDataGame::shareGame()->uid == 0;
}
