#pragma once

#include <mutex>

#include "SqliteDatabase.h"
#include "StorageTransaction.h"

namespace gameserver {

class SqliteStatement;

// A transaction on the shared connection; it holds the connection's lock until it ends.
class SqliteTransaction : public StorageTransaction {
public:
    SqliteTransaction(SqliteDatabase& db, std::unique_lock<std::mutex> lock);
    ~SqliteTransaction() override;

    void commit() override;

    std::optional<UserRecord> userByDevice(const std::string& deviceId) override;
    std::optional<UserRecord> userById(uint32_t uid) override;
    std::optional<UserRecord> userByFacebookId(uint64_t facebookUid) override;
    uint32_t createUser(const std::string& deviceId, const std::string& nickname, const std::string& country,
                        int64_t now) override;
    void updateLogin(uint32_t uid, const std::string& nickname, const std::string& country,
                     int64_t now) override;

    void setSession(uint32_t uid, const SessionRecord& session) override;
    std::optional<SessionRecord> session(uint32_t uid) override;

    void setPushToken(uint32_t uid, const std::string& token, const std::string& deviceId,
                      int64_t now) override;

    void bindFacebook(uint32_t uid, uint64_t facebookUid, const std::string& nickname, double expirationDate,
                      int64_t now) override;
    void setFacebookFriends(uint32_t uid, const std::vector<uint64_t>& friendFacebookUids) override;
    std::vector<UserRecord> friendsOf(uint32_t uid) override;

    std::optional<uint32_t> bestScore(uint32_t uid, uint32_t level) override;
    void setBestScore(uint32_t uid, uint32_t level, uint32_t score, int64_t now) override;
    std::vector<ScoreEntry> friendScores(uint32_t uid, uint32_t level) override;

    void addLifeRequest(uint32_t fromUid, uint32_t toUid, int64_t now) override;
    bool removeLifeRequest(uint32_t fromUid, uint32_t toUid) override;
    std::vector<UserRecord> lifeRequestsTo(uint32_t uid) override;

    void addLifeGift(uint32_t fromUid, uint32_t toUid, int64_t now) override;
    std::vector<UserRecord> giversTo(uint32_t uid) override;
    uint32_t acceptLifeGifts(uint32_t fromUid, uint32_t toUid) override;

private:
    std::optional<UserRecord> oneUser(SqliteStatement& query);
    std::vector<UserRecord> users(SqliteStatement& query);

    SqliteDatabase& db_;
    std::unique_lock<std::mutex> lock_;
    bool done_ = false;
};

}  // namespace gameserver
