/*
 * Fills a table with friends from the shared life data and tracks which of them are selected. init
 * copies either the received lives or the requests into parallel vectors, then builds the table,
 * which calls back for sizes, counts and cells. A tap flips one entry, adjusts the count and posts
 * a notification. One index addresses the same friend in all the vectors, so they must stay equal
 * in length.
 */
#include "dialogs/CNLiveTableLayer.h"

#include <cstdio>

#include "BKDataShare.h"
#include "CNNotificationNames.h"
#include "dialogs/CNLiveCell.h"
#include "dialogs/CNRankLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/RefPtr.h"
#include "engine/runtime/NotificationCenter.h"
#include "supports/SHLanguages.h"

namespace {
const engine::Size kCellSize(270, 35);
}  // namespace

CNLiveTableLayer* CNLiveTableLayer::create() {
    return engine::createAutoreleased<CNLiveTableLayer>([](CNLiveTableLayer& l) { return l.init(); });
}

bool CNLiveTableLayer::init() {
    if (!engine::Layer::init()) return false;
    BKDataShare* share = BKDataShare::shareData();
    // Received lives take precedence: requests are listed only when nobody has sent a life. The
    // mode is fixed here and also picks the row text.
    acceptMode_ = !share->getLifeReceives().friends.empty();
    const auto& friends = acceptMode_ ? share->getLifeReceives().friends : share->getLifeRequests().friends;
    for (const BKDataLifeMessage& message : friends) {
        userIds_.push_back(message.uid);
        nicknames_.push_back(message.nick);
        characterIds_.push_back(message.characterID);
        facebookIds_.push_back(message.facebookUid);
        selected_.push_back(true);
    }
    selectedCount_ = static_cast<int>(userIds_.size());
    setContentSize(engine::Size(0, 0));
    table_ = engine::TableView::create(this, engine::Size(270, 143));
    if (!table_) return false;
    table_->setDirection(engine::ScrollView::Direction::VERTICAL);
    table_->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
    table_->setDelegate(this);
    table_->setTouchPriority(-128);
    table_->setPosition(25, 30);
    addChild(table_);
    // The vectors are filled before this point because the reload takes its row count from
    // userIds_.
    table_->reloadData();
    return true;
}

engine::Size CNLiveTableLayer::cellSizeForTable(engine::TableView*) {
    return kCellSize;
}

unsigned int CNLiveTableLayer::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<unsigned>(userIds_.size());
}

engine::TableViewCell* CNLiveTableLayer::tableCellAtIndex(engine::TableView* table, unsigned int idx) {
    auto* cell = dynamic_cast<CNLiveCell*>(table->dequeueCell());
    if (!cell) cell = CNLiveCell::create();
    cell->setContentSize(kCellSize);
    // An index past the data still yields a cell, but its content is left as it was.
    if (idx >= userIds_.size()) return cell;
    const std::string& format = SHLanguages::curLanguages()->valueForString(
        acceptMode_ ? "%s Give you an extra life" : "Send an extra life to %s");
    // The nickname comes from the server: it is inserted as text, never used as a format.
    std::string text = format;
    std::size_t at = text.find("%s");
    // Only the first %s is replaced, so "Send an extra life to %s" with Ann gives "Send an extra
    // life to Ann". A translation without %s is shown unchanged, with no name.
    if (at != std::string::npos) text.replace(at, 2, nicknames_[idx]);
    cell->setText(text);
    if (auto* avatar = cell->getAvatar()) {
        std::string url;
        if (facebookIds_[idx] != 0) {
            char buffer[96];
            // The longest 64-bit id has 20 digits, making 55 characters plus the terminator, which
            // fits the buffer.
            std::snprintf(buffer, sizeof buffer, "https://graph.facebook.com/%llu/picture",
                          static_cast<unsigned long long>(facebookIds_[idx]));
            url = buffer;
        }
        avatar->setImage(url, GetPicture(characterIds_[idx]));
    }
    cell->setChecked(selected_[idx]);
    return cell;
}

void CNLiveTableLayer::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    engine::AudioEngine::getInstance()->playEffect("anniujihuo2.wav");
    unsigned idx = cell->getIdx();
    if (idx >= selected_.size()) return;
    selected_[idx] = !selected_[idx];
    // Keeps selectedCount_ equal to the number of true entries without recounting. It changes
    // before the notification goes out, so an observer reads the new count.
    selectedCount_ += selected_[idx] ? 1 : -1;
    if (auto* live = dynamic_cast<CNLiveCell*>(cell)) live->setChecked(selected_[idx]);
    engine::NotificationCenter::getInstance()->postNotification(CNNotificationNames::LIFE_SELECTED);
}

void CNLiveTableLayer::selectAll() {
    // Sets the flags and the count together, then reloads so visible check marks follow. Unlike a
    // tap, this posts no notification.
    selected_.assign(selected_.size(), true);
    selectedCount_ = static_cast<int>(selected_.size());
    table_->reloadData();
}

std::vector<uint32_t> CNLiveTableLayer::selectedUserIds() const {
    std::vector<uint32_t> ids;
    for (std::size_t i = 0; i < userIds_.size(); ++i) {
        if (selected_[i]) ids.push_back(userIds_[i]);
    }
    return ids;
}
