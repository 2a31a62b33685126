/*
 * Shows a level's ranking page by page, with the player's own row on top. Entering the layer
 * requests page 0; each answer is merged into ranking_, the player is placed in it by local high
 * score, and the table is reloaded shortly afterwards. Rows are derived from ranking_ on demand,
 * so the row count, rowTexts and tableCellAtIndex must agree on how an index maps to the list.
 * Below the friends come an optional "More" row, which requests the next page, and an invitation
 * row, which leads through a Facebook login if one is needed.
 */
#include "dialogs/CNRankLayer.h"

#include <cstdio>

#include "BKDataGame.h"
#include "BKDataSendRanking.h"
#include "BKDataShare.h"
#include "CNInfo.h"
#include "CNNotificationNames.h"
#include "dialogs/CNDlgLayer.h"
#include "dialogs/CNRankCell.h"
#include "engine/backend/EventTrace.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/NotificationCenter.h"
#include "platform/MXFacebook.h"
#include "supports/BRUtility.h"
#include "supports/SHLanguages.h"
#include "ui/SHDialogQueue.h"

namespace {

constexpr unsigned kMaxRows = 100;
const engine::Size kCellSize(360, 36);
const engine::Size kTableSize(360, 180);

std::string text(const char* key) {
    return SHLanguages::curLanguages()->valueForString(key);
}

std::string number(long long value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld", value);
    return buffer;
}

// An id of 0 means there is no Facebook account to take a picture from, so the result is empty and
// the caller's character picture is what remains.
std::string pictureUrl(uint64_t facebookUid) {
    if (facebookUid == 0) return "";
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "https://graph.facebook.com/%llu/picture",
                  static_cast<unsigned long long>(facebookUid));
    return buffer;
}

}  // namespace

// Falls back to a fixed picture both for an unknown character and for one without a ranking image,
// so the result is a usable path in either case.
std::string GetPicture(uint32_t characterID) {
    if (const BKDataCharacter* character = BKDataShare::shareData()->getCharacter(characterID)) {
        if (!character->rankingImage.empty()) return character->rankingImage;
    }
    return "ranking/1.png";
}

CNRankLayer* CNRankLayer::create(int sceneIndex, int levelIndex) {
    return engine::createAutoreleased<CNRankLayer>([&](CNRankLayer& layer) {
        // Both indices are set before init because init reloads the table, and the player's row
        // reads the high score of this scene and level.
        layer.sceneIndex_ = sceneIndex;
        layer.levelIndex_ = levelIndex;
        return layer.init();
    });
}

CNRankLayer::~CNRankLayer() {
    // Facebook, the ranking request and the login each hold a bare pointer to this layer and could
    // report after it is gone, so each is told to forget it.
    MXFacebook::clearDelegate(this);
    if (rankInterface_) rankInterface_->setDelegate(nullptr);
    if (connect_) connect_->setListener(nullptr);
}

bool CNRankLayer::init() {
    if (!engine::Layer::init()) return false;
    setContentSize(engine::Size(0, 0));
    table_ = engine::TableView::create(this, kTableSize);
    if (!table_) return false;
    table_->setDirection(engine::ScrollView::Direction::VERTICAL);
    table_->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
    table_->setDelegate(this);
    table_->setTouchPriority(-128);
    table_->setPosition(55, 32);
    addChild(table_);
    // Loading before an answer has come already gives two rows: the player's own and the
    // invitation.
    table_->reloadData();
    return true;
}

uint32_t CNRankLayer::levelNumber() const {
    // Turns zero-based indices into the number used in requests: scene 0, level 4 gives 1005, and
    // scene 2, level 0 gives 3001.
    return static_cast<uint32_t>((sceneIndex_ + 1) * 1000 + levelIndex_ + 1);
}

void CNRankLayer::onEnter() {
    engine::Layer::onEnter();
    // Entering again must not load page 0 twice. pagesLoaded_ alone can't tell, since it stays 0
    // when the first page is also the last, so the status is tested too. After a failed first
    // page, entering again retries.
    if (pagesLoaded_ == 0 && ranking_.status != 1) {
        requestPage(0);
        if (!busySpinner_) busySpinner_ = engine::Sprite::create("gt_zr12.png");
        if (busySpinner_ && !busySpinner_->getParent()) {
            // Under the player's own row and the invitation, in the middle of the empty list.
            busySpinner_->setPosition(55 + kTableSize.width / 2, 32 + kTableSize.height / 2 - 40);
            addChild(busySpinner_, 1);
            busySpinner_->runAction(BRUtility::activityAction());
        }
    }
}

void CNRankLayer::requestPage(unsigned page) {
    // One interface object is created on first use and serves all later pages.
    if (!rankInterface_) rankInterface_ = BKInterfaceRank::create();
    rankInterface_->setDelegate(this);
    BKDataSendRanking record;
    record.fillData();
    // Level and page are written after fillData, so its values can't override them.
    record.lv = levelNumber();
    record.page = page;
    rankInterface_->getRanking(record);
}

// Puts the reload off to the scheduler, so the table isn't rebuilt inside the network callback.
// The "More" row stops animating here, after failed pages as well as good ones.
void CNRankLayer::reloadNextFrame() {
    scheduleOnce(
        [this](float) {
            if (loadMoreCell_) loadMoreCell_->setIsAnimating(false);
            table_->reloadData();
        },
        0, "CNRankLayer::reload");
}

void CNRankLayer::getRankingDidFinished(const BKDataRcvLevelRanking& result, BKNetInterface*) {
    if (busySpinner_) {
        busySpinner_->removeFromParentAndCleanup(true);
        busySpinner_ = nullptr;
    }
    // The first page replaces what is stored; later pages only add rows and update hasMore.
    if (pagesLoaded_ == 0) {
        // The records are reference-counted objects: copy the values, not the object.
        ranking_.status = result.status;
        ranking_.msg = result.msg;
        ranking_.hasMore = result.hasMore;
        ranking_.me = result.me;
        ranking_.rank200 = result.rank200;
        ranking_.rank300 = result.rank300;
        ranking_.rank500 = result.rank500;
        ranking_.ranks = result.ranks;
        if (result.status != 1) {
            // Without a valid first page there is nothing to continue from, so the "More" row is
            // suppressed.
            ranking_.hasMore = false;
            reloadNextFrame();
            return;
        }
    } else if (result.status != 1) {
        // A failed later page leaves the rows and hasMore untouched, so the player can press
        // "More" again.
        reloadNextFrame();
        return;
    }
    ranking_.hasMore = result.hasMore;
    if (pagesLoaded_ > 0)
        ranking_.ranks.insert(ranking_.ranks.end(), result.ranks.begin(), result.ranks.end());
    SortTheInformation();
    // Counts only pages that have a successor, so the value doubles as the number of the next
    // page: after page 0 with more to come it is 1, which loadMore then requests.
    if (result.hasMore) ++pagesLoaded_;
    traceRows();
    reloadNextFrame();
}

void CNRankLayer::traceRows() const {
    // What the table now shows, for the event trace (names and scores only).
    engine::ValueVector rows;
    for (const BKDataRankWithin100& row : ranking_.ranks) {
        engine::ValueMap entry;
        // The player's entry is inserted locally with only a uid and a score, so it has no
        // nickname to print.
        bool me = row.uid == BKDataGame::shareGame()->uid;
        entry["name"] = engine::Value(me ? std::string("me") : row.game.nick);
        entry["score"] = engine::Value(static_cast<int>(row.score));
        rows.push_back(engine::Value(std::move(entry)));
    }
    engine::EventTrace::emit("ranking", {{"level", engine::Value(static_cast<int>(levelNumber()))},
                                         {"rows", engine::Value(std::move(rows))}});
}

// Puts the player into the list by the local high score and works out the rank to show. It expects
// the rows in descending order of score, and runs after each page is appended.
void CNRankLayer::SortTheInformation() {
    uint32_t myScore =
        static_cast<uint32_t>(std::max(0, CNInfo::loadHighScoreOfLevel(levelIndex_, sceneIndex_)));
    ranking_.me.score = myScore;
    uint32_t myUid = BKDataGame::shareGame()->uid;
    auto& rows = ranking_.ranks;
    // Removes an earlier entry of the player, whether sent by the server or inserted for a
    // previous page, before the new one goes in.
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (it->uid == myUid) {
            rows.erase(it);
            break;
        }
    }
    std::size_t position = rows.size();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Stops at the first score that isn't higher, so the player goes ahead of equals. With
        // 900, 700, 500 and an own score of 700, the position is 1 and the rank 2.
        if (rows[i].score <= myScore) {
            position = i;
            break;
        }
    }
    BKDataRankWithin100 me;
    me.uid = myUid;
    me.score = myScore;
    rows.insert(rows.begin() + static_cast<long>(position), me);
    uint32_t rank = static_cast<uint32_t>(position + 1);
    // Inserting into a list of 100 makes 101, so the last row goes. If the player was placed last,
    // it is the player's own entry that is dropped.
    if (rows.size() > kMaxRows) rows.pop_back();
    // Beyond the list the exact rank is unknown. It is estimated from three threshold scores and
    // stored as 101, 201, 301 or 501, which rowTexts prints as "100+", "200+", "300+" or "500+".
    if (rank > kMaxRows) {
        if (myScore > ranking_.rank200.score) {
            rank = 101;
        } else if (myScore > ranking_.rank300.score) {
            rank = 201;
        } else if (myScore > ranking_.rank500.score) {
            rank = 301;
        } else {
            rank = 501;
        }
    }
    ranking_.me.rank = rank;
}

engine::Size CNRankLayer::cellSizeForTable(engine::TableView*) {
    return kCellSize;
}

unsigned int CNRankLayer::numberOfCellsInTableView(engine::TableView*) {
    unsigned n = static_cast<unsigned>(ranking_.ranks.size());
    if (n == 0) return 2;
    // When the list contains the player, n covers the top row and all the friends. Ten entries
    // with more to come make 12 rows: 0 for the player, 1 to 9 for friends, 10 for "More" and 11
    // for the invitation.
    return n + 1 + (ranking_.hasMore ? 1 : 0);
}

CNRankLayer::RowTexts CNRankLayer::rowTexts(unsigned idx) const {
    RowTexts row;
    unsigned n = static_cast<unsigned>(ranking_.ranks.size());
    unsigned r = ranking_.me.rank;
    if (idx == 0) {
        row.name = text("me");
        if (pageReceived()) {
            row.score = number(ranking_.me.score);
            switch (r) {
                case 101:
                    row.rank = "100+";
                    break;
                case 201:
                    row.rank = "200+";
                    break;
                case 301:
                    row.rank = "300+";
                    break;
                case 501:
                    row.rank = "500+";
                    break;
                default:
                    // A rank of 0 means none has been worked out, and is shown as 1.
                    row.rank = r == 0 ? "1" : number(r);
            }
        } else {
            // Until a page is received, the row shows the local high score and a provisional first
            // place.
            row.rank = "1";
            row.score = number(CNInfo::loadHighScoreOfLevel(levelIndex_, sceneIndex_));
        }
        return row;
    }
    // Skips the player's own entry, which is already row 0. With rank 3, rows 1 and 2 show entries
    // 0 and 1, while row 3 shows entry 3 as rank 4; entry 2 is the player.
    unsigned listIndex = idx < r ? idx - 1 : idx;
    if (listIndex >= n) return row;
    const BKDataRankWithin100& entry = ranking_.ranks[listIndex];
    row.rank = number(idx < r ? idx : idx + 1);
    row.name = entry.game.nick;
    row.score = number(entry.score);
    return row;
}

engine::TableViewCell* CNRankLayer::tableCellAtIndex(engine::TableView* table, unsigned int idx) {
    unsigned n = static_cast<unsigned>(ranking_.ranks.size());
    bool more = ranking_.hasMore;
    // The test for n above 0 keeps row 0 of an empty list from being taken for the "More" row.
    bool isMore = more && idx == n && n > 0;
    bool isInvite = (more && idx == n + 1) || (!more && idx == n && n > 0) || (n == 0 && idx == 1);
    if (isMore || isInvite) {
        const char* identifier = isMore ? "more" : "invite";
        // Each kind of row has its own identifier, so a reused cell has the right type and
        // pictures. With nothing to reuse, the cast gives null and a new cell is built.
        auto* cell = dynamic_cast<BRLoadMoreCell*>(table->dequeueCellWithIdentifier(identifier));
        if (!cell) {
            SHLanguages* languages = SHLanguages::curLanguages();
            cell = isMore ? BRLoadMoreCell::create(text("More"), languages->valueForFile("ranking/p_5.png"),
                                                   languages->valueForFile("ranking/p_6.png"))
                          : BRLoadMoreCell::create(text("Invite friends"),
                                                   languages->valueForFile("ranking/p_3.png"),
                                                   languages->valueForFile("ranking/p_4.png"));
            if (!cell) return engine::TableViewCell::create();
            cell->setIdentifier(identifier);
        }
        cell->setDelegate(this);
        cell->setContentSize(kCellSize);
        (isMore ? loadMoreCell_ : inviteCell_) = cell;
        return cell;
    }

    auto* cell = dynamic_cast<CNRankCell*>(table->dequeueCellWithIdentifier("normal"));
    if (!cell) {
        cell = CNRankCell::create();
        cell->setIdentifier("normal");
    }
    cell->setContentSize(kCellSize);
    RowTexts row = rowTexts(idx);
    cell->getRankLabel()->setString(row.rank);
    cell->getNameLabel()->setString(row.name);
    cell->getScoreLabel()->setString(row.score);
    if (idx == 0) {
        cell->setBackgroundImage("ranking/p_7.png");
        std::string head =
            engine::UserDefault::getInstance()->getStringForKey("SANDBOX_FACEBOOK_HEADURL", "");
        if (auto* avatar = cell->getAvatar())
            avatar->setImage(head, GetPicture(BKDataGame::shareGame()->characterID));
    } else {
        // Set on this branch too, because a reused cell may have last shown the player's row with
        // its different background.
        cell->setBackgroundImage("ranking/p_1.png");
        unsigned r = ranking_.me.rank;
        // The same mapping as in rowTexts. Change both together, or pictures will stand beside the
        // wrong names.
        unsigned listIndex = idx < r ? idx - 1 : idx;
        if (listIndex < n) {
            const BKDataRankWithin100& entry = ranking_.ranks[listIndex];
            if (auto* avatar = cell->getAvatar()) {
                avatar->setImage(pictureUrl(entry.facebookUid), GetPicture(entry.game.characterID));
            }
        }
    }
    return cell;
}

void CNRankLayer::tableCellTouched(engine::TableView*, engine::TableViewCell*) {}

// Both special rows report here and are told apart by identifier. The animation runs until the
// answer leads to reloadNextFrame.
void CNRankLayer::loadMore(BRLoadMoreCell* cell) {
    if (cell && cell->getIdentifier() == "more") {
        cell->setIsAnimating(true);
        requestPage(pagesLoaded_);
        return;
    }
    invite();
}

void CNRankLayer::invite() {
    // Without an open session and a bound account, the login runs first and
    // facebookConnectDidFinish sends the invitation.
    if (MXFacebook::isSessionOpen() && CNFacebookConnect::isBound()) {
        sendInvitation();
        return;
    }
    BRUtility::showActivity(true, text("Please wait a moment..."), true);
    // A replaced login attempt must no longer report here, or two invitations could open.
    if (connect_) connect_->setListener(nullptr);
    connect_ = engine::RefPtr<CNFacebookConnect>::adopt(new CNFacebookConnect(this));
    connect_->start();
}

void CNRankLayer::sendInvitation() {
    MXFacebook::sendRequest("", "", "", text("Vexmoor is awesome, do you want to try it now?"), "", this);
}

void CNRankLayer::facebookConnectDidFinish() {
    scheduleOnce(
        [this](float) {
            BRUtility::hideActivity();
            engine::NotificationCenter::getInstance()->postNotification(
                CNNotificationNames::FACEBOOK_LOGGED_IN);
            sendInvitation();
        },
        0, "CNRankLayer::connected");
}

void CNRankLayer::facebookConnectDidFail() {
    scheduleOnce([this](float) { showError("Error occurs while facebook's authorization, please retry."); },
                 0, "CNRankLayer::loginError");
}

void CNRankLayer::fbSendRequstDidFinish(const std::string&) {
    // The layer is reached through the relay's pointer instead of a captured this, and the list of
    // recipients isn't needed.
    relay_.post([](CNRankLayer* layer) {
        CNDlgLayer* sent =
            CNDlgLayer::create(text("Tips"), text("Request has been sent"), CNDlgButtonOK, layer, true);
        layer->sentDialog_ = sent;
        SHUI::SHDialogQueue::shareQueue()->insertDialog(sent, 0);
    });
}

void CNRankLayer::fbSendRequstDidFailed(const std::string&) {
    relay_.post([](CNRankLayer* layer) { layer->showError("Send request failed, please retry."); });
}

void CNRankLayer::showError(const char* key) {
    // The indicator shown by invite may still be up when an error arrives, so it is hidden before
    // the dialog is queued.
    BRUtility::hideActivity();
    CNDlgLayer* error = CNDlgLayer::create(text("Tips"), text(key), CNDlgButtonOKCancel, this, true);
    errorDialog_ = error;
    SHUI::SHDialogQueue::shareQueue()->insertDialog(error, 0);
}

void CNRankLayer::dialogWillCloseWithButton(SHUI::SHDialogBase* dialog, CNDlgButton button) {
    if (dialog == errorDialog_ && button == CNDlgButtonOK) {
        // Forgotten before the retry, so that an error raised during invite can store its own
        // dialog. Only OK retries, and invite checks the session afresh to decide between login
        // and request.
        errorDialog_ = nullptr;
        invite();
    }
}
