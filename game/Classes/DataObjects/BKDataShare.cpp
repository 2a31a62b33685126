/*
 * Turns elapsed wall-clock time into lives and the answers of four network interfaces into player
 * state. A one-second tick compares the clock with a stored countdown start and credits lives in
 * BKDataGame; spending, granting and refilling all end in livesChanged, which saves and announces
 * the new count. Requests come back as delegate calls on this object, where a successful login
 * also tries the push-token upload and a poll that finds friends stops the polling. Nothing here
 * is locked, so the platform's push token is first passed to the main loop.
 */
#include "BKDataShare.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "BKDataChartboost.h"
#include "BKDataGame.h"
#include "BKDataSend.h"
#include "BKDataSendLogin.h"
#include "BKDataSendScore.h"
#include "BKDataSendUploadToken.h"
#include "BKDefaults.h"
#include "BKLocalNotification.h"
#include "CNCommon.h"
#include "CNNotificationNames.h"
#include "engine/core/Clock.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/MessageBox.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/runtime/Scheduler.h"
#include "platform/MXApplication.h"
#include "supports/SHLanguages.h"

namespace {

const char* const kLifeUpdateKey = "lifeUpdate";
const char* const kLifeAskPollKey = "CheckHaveLifeAsk";
const char* const kLifeRcvPollKey = "CheckHaveLifeRcv";
// The second list is asked a little later, so the two polls do not always go out together.
constexpr float kLifeRcvFirstDelay = 10.0f;
const char* const kLifeFullText = "Your Life has been refilled! let's start to play!";
// A stored countdown start beyond this (seconds) is damage, not a time.
constexpr double kLatestPlausibleTime = 1e12;

}  // namespace

BKDataShare* BKDataShare::shareData() {
    // Deliberately never released: the shared state lives until the process ends, and its
    // scheduled tick must not outlive a destroyed scheduler at exit.
    static BKDataShare* const instance = [] {
        // The static is still being initialised while the constructor runs, so nothing called from
        // there may call shareData: re-entering the initialisation is undefined behaviour.
        BKDataShare* made = new BKDataShare();
        made->initLocalMapping();
        return made;
    }();
    return instance;
}

BKDataShare::BKDataShare()
    : rankInterface(engine::RefPtr<BKInterfaceRank>::adopt(new BKInterfaceRank())),
      loginInterface(engine::RefPtr<BKInterfaceLogin>::adopt(new BKInterfaceLogin())),
      uploadInterface(engine::RefPtr<BKInterfaceUpload>::adopt(new BKInterfaceUpload())),
      lifeInterface(engine::RefPtr<BKInterfaceLife>::adopt(new BKInterfaceLife())) {
    // The rank delegate base is private, so only code inside this class can make this conversion.
    // The life interface gets its delegate later, just before each poll.
    rankInterface->setDelegate(this);
    loginInterface->setDelegate(this);
    uploadInterface->setDelegate(this);
    scheduleUpdateLife();
    installPushTokenHandler();
}

BKDataShare::~BKDataShare() = default;

// --- Characters ---

void BKDataShare::initLocalMapping() {
    // A second run would append ids 1 to 3 behind the first three and break the ascending order
    // that getCharacter relies on.
    if (!characters.empty()) CNReportAssert(CN_SOURCE_DATA_SHARE, "initLocalMapping", __LINE__);
    for (uint32_t id = 1; id <= 3; ++id) {
        BKDataCharacter character;
        mapCharacter(id, character);
        characters.push_back(character);
    }
}

// The image paths are built for any id, so an id without table entries still comes back with its
// number and two paths.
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

// The pointer leads into the characters vector, so it holds only as long as that vector is not
// changed; it is filled once, when the singleton is made.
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
    // Zero stands for "no countdown": a missing key and a damaged value read the same, and the
    // callers then start a new countdown at the present second. Doubles hold whole seconds exactly
    // far beyond the accepted limit, so the casts lose nothing.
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
    // The key and the target together name this entry, so unScheduleUpdateLife must pass the same
    // pair. The callback holds a bare pointer to this object.
    engine::Director::getInstance()->getScheduler()->schedule([this](float dt) { lifeUpdate(dt); }, this,
                                                              1.0f, engine::Scheduler::REPEAT_FOREVER, 0.0f,
                                                              false, kLifeUpdateKey);
}

void BKDataShare::unScheduleUpdateLife() {
    engine::Director::getInstance()->getScheduler()->unschedule(kLifeUpdateKey, this);
}

void BKDataShare::lifeUpdate(float) {
    BKDataGame* game = BKDataGame::shareGame();
    // At or above full lives the stored start is left as it is, however old. That does no harm
    // because lifeReduce writes a new one when the count drops below full.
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
    // Several periods may have passed since the last tick, for example while the game was closed.
    // With 7 lives, a period of 600 and a start 1300 seconds ago, 2 lives are gained, and the new
    // start lies 100 seconds back, so the next life is due in 500 seconds.
    int64_t gained = elapsed / period;
    if (gained == 0) return;

    int64_t lives = static_cast<int64_t>(game->lives) + gained;
    if (lives < BKDefaults::fullLives) {
        game->lives = static_cast<uint32_t>(lives);
        // The part of a period already elapsed counts towards the next life.
        storeCountdownStart(now - elapsed % period);
    } else {
        // Time beyond the last missing life is dropped: the refill stops at exactly full, even if
        // more periods have passed.
        game->lives = BKDefaults::fullLives;
    }
    livesChanged();
}

void BKDataShare::lifeReduce(uint32_t n) {
    BKDataGame* game = BKDataGame::shareGame();
    if (game->lives == 0) return;
    // The count is unsigned, so spending more than there is would wrap to a huge number without
    // this limit.
    if (n > game->lives) n = game->lives;
    // Only the step from full to below full starts the countdown. Going from 12 to 9 starts it, 12
    // to 10 does not, and 9 to 8 keeps the running one so that the time already waited is not
    // lost.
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
    // The moment of being full depends on the count, so each change replaces or cancels the
    // pending reminder.
    sendLifeFullNotification(game->lives);
    engine::NotificationCenter::getInstance()->postNotification(CNNotificationNames::REFRESH);
}

uint32_t BKDataShare::getLastTimeOfLifeCountdown() {
    uint32_t lives = BKDataGame::shareGame()->lives;
    if (lives >= BKDefaults::fullLives) return 0;

    int64_t now = nowSeconds();
    int64_t start = countdownStart();
    // The tick may not have run yet; storing the start here lets both methods work from the same
    // countdown.
    if (start == 0) {
        start = now;
        storeCountdownStart(start);
    }
    // Negative when the clock was set back. With a period of 600 and a start 100 seconds ahead,
    // 700 seconds remain, which is just when lifeUpdate would credit the life.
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
    // A stored start far in the future can leave more seconds than 32 bits hold, so the result is
    // capped instead of wrapping.
    return rest > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(rest);
}

std::string BKDataShare::formatlastTime(uint32_t seconds) {
    unsigned minutes = seconds / 60;
    unsigned rest = seconds % 60;
    char minuteText[16];
    char secondText[8];
    // From 600 seconds on the minutes have two digits of their own; below that a zero is put in
    // front. 65 gives "01:05", 599 gives "09:59" and 6000 gives "100:00".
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
    // Counts whole periods from now plus a minute, without subtracting the part of a period
    // already waited. With 7 lives and a period of 600 the delay is 3 * 600 + 60 = 1860 seconds.
    // The check above keeps the unsigned difference from wrapping.
    double delay = static_cast<double>(lifePeriod()) * (BKDefaults::fullLives - lives) + 60;
    BKLocalNotification::schedule(kLifeFullNotificationId,
                                  SHLanguages::curLanguages()->valueForString(kLifeFullText), delay);
}

bool BKDataShare::isNeedLogin() {
    return BKDataGame::shareGame()->uid == 0;
}

// --- Login ---

void BKDataShare::login() {
    // The flag is cleared when loginDidFinished arrives, so a login that never reported back would
    // block later ones.
    if (isLoggingIn) return;
    loginProgress = 0;
    // Set before the request goes out, so that an answer delivered during the call cannot have its
    // cleared flag overwritten.
    isLoggingIn = true;
    BKDataSendLogin request;
    request.fillData();
    loginInterface->login(request);
}

void BKDataShare::loginProgressDidChanged(double progress, BKNetInterface*) {
    loginProgress = progress;
}

void BKDataShare::loginDidFinished(const BKDataRcvLogin& result, BKNetInterface*) {
    // The player record must have its uid before uploadToken runs, because that method gives up
    // while isNeedLogin is true.
    if (result.status == 1) applyLogin(result);
    // The new session first: the token upload below must carry it, not the previous one.
    copyLogin(result, loginResult);
    // Cleared before the notification, so that a listener may start another login at once. A
    // failed answer has replaced the kept one by now too.
    isLoggingIn = false;
    if (result.status == 1) uploadToken();
    engine::NotificationCenter::getInstance()->postNotification(CNNotificationNames::LOGGED_IN, &loginResult);
}

void BKDataShare::applyLogin(const BKDataRcvLogin& result) {
    BKDataGame* game = BKDataGame::shareGame();
    const BKDataGame& server = result.userGameInfo;
    // Only the uid and nick are taken from the server's record; the lives and the rest of the
    // local record stay untouched.
    if (server.uid != game->uid || server.nick != game->nick) {
        game->uid = server.uid;
        game->nick = server.nick;
        game->flush();
    }

    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    // Read raw rather than through lifePeriod, which would hide an unusable stored value behind
    // the default and so could make a good server value look unchanged.
    int stored = defaults->getIntegerForKey(kSecondsPerLifeKey, static_cast<int>(BKDefaults::secondsPerLife));
    // Zero leaves the stored period as it is.
    uint32_t conf = result.secondsPerLife;
    // A period beyond the stored integer's range would wrap to a negative one.
    if (conf != 0 && conf <= static_cast<uint32_t>(INT32_MAX) && static_cast<int>(conf) != stored) {
        defaults->setIntegerForKey(kSecondsPerLifeKey, static_cast<int>(conf));
        defaults->flush();
        // The pending reminder was worked out with the old period. With 7 lives, a change from 600
        // to 300 moves it from 1860 to 960 seconds.
        if (game->lives < BKDefaults::fullLives) sendLifeFullNotification(game->lives);
    }

    BKDataChartboost* chartboost = BKDataChartboost::shareChartboost();
    if (chartboost->switches != result.chartboost.switches ||
        chartboost->frozenSwitches != result.chartboost.frozenSwitches) {
        chartboost->switches = result.chartboost.switches;
        chartboost->frozenSwitches = result.chartboost.frozenSwitches;
        chartboost->flush();
    }
}

void BKDataShare::copyLogin(const BKDataRcvLogin& from, BKDataRcvLogin& to) {
    // Only the fields listed here reach loginResult, so a field added to the login answer must be
    // added here as well.
    to.status = from.status;
    to.msg = from.msg;
    to.sessionId = from.sessionId;
    to.secondsPerLife = from.secondsPerLife;
    to.userGameInfo = from.userGameInfo;
    to.chartboost = from.chartboost;
    to.version = from.version;
}

// --- Push token ---

void BKDataShare::installPushTokenHandler() {
    // The task captures the token by value, since the reference is only good during the callback
    // and the task may run after it has returned.
    MXApplication::setTokenHandler([](const std::string& token) {
        // The platform calls from its own thread; the shared state belongs to the main loop.
        engine::Director::getInstance()->runOnMainThread([token] {
            BKDataShare* share = shareData();
            share->setPushToken(token);
            share->uploadToken();
        });
    });
}

void BKDataShare::uploadToken() {
    // Both the arrival of a token and a finished login lead here, in either order; the earlier one
    // gives up and the later one sends. A failed upload leaves a status other than 1, so a later
    // call tries again.
    if (pushToken.empty() || tokenResult.status == 1 || isNeedLogin()) return;
    BKDataSendUploadToken request;
    request.fillData();
    uploadInterface->uploadToken(request);
}

void BKDataShare::uploadTokenDidFinish(const BKDataRcv& result, BKNetInterface*) {
    tokenResult.status = result.status;
    tokenResult.msg = result.msg;
}

// --- Score upload ---

std::string BKDataShare::scoreKey(uint32_t sceneIndex, uint32_t levelIndex) {
    char key[64];
    std::snprintf(key, sizeof key, kScoreKeyFormat, static_cast<unsigned>(sceneIndex),
                  static_cast<unsigned>(levelIndex));
    return key;
}

float BKDataShare::uploadedScore(uint32_t sceneIndex, uint32_t levelIndex) {
    return engine::UserDefault::getInstance()->getFloatForKey(scoreKey(sceneIndex, levelIndex).c_str(), 0.0f);
}

void BKDataShare::uploadScore(uint32_t sceneIndex, uint32_t levelIndex, float score) {
    float uploaded = uploadedScore(sceneIndex, levelIndex);
    // Zero means nothing was accepted yet, so any first score goes out. The negated comparison
    // also turns away a score that is not a number once a score is stored.
    if (uploaded != 0 && !(score > uploaded)) return;
    // Allocated rather than local, because the answer arrives through the interface and reads the
    // request back from its user info.
    auto request = engine::RefPtr<BKDataSendScore>::adopt(new BKDataSendScore());
    request->fillData();
    // Scene and level are packed counted from 1: scene 2, level 4 gives 3005, and the answer gets
    // 3005 / 1000 - 1 = 2 and 3005 % 1000 - 1 = 4 back. This is reversible for level indexes up to
    // 998.
    request->lv = sceneIndex * 1000 + levelIndex + 1001;
    request->score = score;
    // Kept with the call, so the answer knows which level and score the server took.
    rankInterface->setUserInfo(request.get());
    rankInterface->uploadScore(*request);
}

void BKDataShare::uploadScoreDidFinished(const BKDataRcv& result, BKNetInterface* interface) {
    if (result.status != 1 || !interface) return;
    auto* sent = dynamic_cast<BKDataSendScore*>(interface->getUserInfo());
    // The smallest packed level is 1001, for scene 0 and level 0; a smaller number could make the
    // subtractions below wrap.
    if (!sent || sent->lv < 1001) return;
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    // Stored only once the server has accepted the score, so after a failed upload the same score
    // can be sent again.
    defaults->setFloatForKey(scoreKey(sent->lv / 1000 - 1, sent->lv % 1000 - 1).c_str(), sent->score);
    defaults->flush();
}

// --- Friend life messages ---

void BKDataShare::CheckHaveLifeAsk() {
    BKDataSend request;
    request.fillData();
    lifeInterface->setDelegate(this);
    lifeInterface->lifeRequests(request);
}

void BKDataShare::CheckHaveLifeRcv() {
    BKDataSend request;
    request.fillData();
    lifeInterface->setDelegate(this);
    lifeInterface->lifeReceives(request);
}

void BKDataShare::StartLifeSchedule() {
    // The flag is read only at the start; polls already scheduled run on until StopLifeSchedule.
    if (isPlayingGame) return;
    CheckHaveLifeAsk();
    CheckHaveLifeRcv();
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    float interval = static_cast<float>(BKDefaults::secondsPolling);
    scheduler->schedule([this](float) { CheckHaveLifeAsk(); }, this, interval,
                        engine::Scheduler::REPEAT_FOREVER, 0.0f, false, kLifeAskPollKey);
    scheduler->schedule([this](float) { CheckHaveLifeRcv(); }, this, interval,
                        engine::Scheduler::REPEAT_FOREVER, kLifeRcvFirstDelay, false, kLifeRcvPollKey);
}

void BKDataShare::StopLifeSchedule() {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    scheduler->unschedule(kLifeAskPollKey, this);
    scheduler->unschedule(kLifeRcvPollKey, this);
}

void BKDataShare::lifeRequestsDidFinish(const BKDataRcvLifeAsk& result, BKNetInterface*) {
    lifeMessagesArrived(result, lifeRequests);
}

void BKDataShare::lifeReceivesDidFinish(const BKDataRcvLifeAsk& result, BKNetInterface*) {
    lifeMessagesArrived(result, lifeReceives);
}

void BKDataShare::lifeMessagesArrived(const BKDataRcvLifeAsk& result, BKDataRcvLifeAsk& kept) {
    // A failed poll keeps the previous list and lets the polling go on.
    if (result.status != 1) return;
    copyLifeAsk(result, kept);
    // A successful but empty answer has already replaced the kept list, so old messages vanish
    // without an announcement. When there are friends, polling stops before the notification, so a
    // listener that restarts it is not undone.
    if (kept.friends.empty()) return;
    // Polling rests until the screens have shown the messages and start it again.
    StopLifeSchedule();
    engine::NotificationCenter::getInstance()->postNotification(CNNotificationNames::LIFE_MESSAGES);
}

void BKDataShare::clearLifeMessages() {
    lifeRequests.friends.clear();
    lifeReceives.friends.clear();
}

void BKDataShare::setLifeMessagesForTests(const BKDataRcvLifeAsk& receives,
                                          const BKDataRcvLifeAsk& requests) {
    copyLifeAsk(receives, lifeReceives);
    copyLifeAsk(requests, lifeRequests);
}

void BKDataShare::copyLifeAsk(const BKDataRcvLifeAsk& from, BKDataRcvLifeAsk& to) {
    // As with the login, only the fields named here are carried over.
    to.status = from.status;
    to.msg = from.msg;
    to.friends = from.friends;
}

void BKDataShare::resetOnlineForTests() {
    StopLifeSchedule();
    loginInterface->cancelLogin();
    rankInterface->cancelGetRanking();
    rankInterface->cancelUploadScore();
    // Without the kept request, uploadScoreDidFinished has no level to store a score for and
    // returns.
    rankInterface->setUserInfo(nullptr);
    uploadInterface->cancelUploadToken();
    uploadInterface->cancelUploadFacebook();
    lifeInterface->getTransform().cancelAllRequests();
    isLoggingIn = false;
    loginProgress = 0;
    // Copying default-made results over the kept ones resets their fields while references handed
    // out by the getters stay valid. The lives, the characters and the accepted scores are not
    // touched.
    copyLogin(BKDataRcvLogin(), loginResult);
    tokenResult.status = 0;
    tokenResult.msg.clear();
    pushToken.clear();
    copyLifeAsk(BKDataRcvLifeAsk(), lifeRequests);
    copyLifeAsk(BKDataRcvLifeAsk(), lifeReceives);
}
