#pragma once

#include <functional>

#include "SqliteDatabase.h"
#include "StorageTransaction.h"

namespace gameserver {

class SqliteStatement;

// A transaction on a connection it holds until it ends. `finish` ends it, committing (true) or
// rolling back (false), and gives the connection back; it runs once.
class SqliteTransaction : public StorageTransaction {
public:
    using Finish = std::function<void(bool commit)>;

    SqliteTransaction(SqliteDatabase& db, Finish finish);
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
                      bool verified, int64_t now) override;
    void setFacebookFriends(uint32_t uid, const std::vector<uint64_t>& friendFacebookUids) override;
    std::vector<UserRecord> friendsOf(uint32_t uid) override;
    bool areFriends(uint32_t uid, uint32_t otherUid) override;

    std::optional<uint32_t> bestScore(uint32_t uid, uint32_t level) override;
    void setBestScore(uint32_t uid, uint32_t level, uint32_t score, int64_t now) override;
    RankingPage rankingPage(uint32_t uid, uint32_t level, uint64_t first, uint64_t count,
                            const std::vector<uint64_t>& marks) override;

    void addLifeRequest(uint32_t fromUid, uint32_t toUid, int64_t now) override;
    bool removeLifeRequest(uint32_t fromUid, uint32_t toUid) override;
    std::vector<UserRecord> lifeRequestsTo(uint32_t uid) override;

    void addLifeGift(uint32_t fromUid, uint32_t toUid, int64_t now) override;
    std::vector<UserRecord> giversTo(uint32_t uid) override;
    uint32_t acceptLifeGifts(uint32_t fromUid, uint32_t toUid) override;

private:
    std::optional<UserRecord> oneUser(SqliteStatement& query);
    std::vector<UserRecord> users(SqliteStatement& query);
    // Drops uid's friend links in both directions.
    void dropLinks(uint32_t uid);
    // Links uid with every bound player whose Facebook id uid listed and every bound player who
    // listed uid's Facebook id; only looks at those lists, never at all players.
    void linkFriends(uint32_t uid);

    SqliteDatabase& db_;
    Finish finish_;
    bool done_ = false;
};

}  // namespace gameserver
