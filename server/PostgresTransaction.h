#pragma once

#include <functional>
#include <memory>

#include "PostgresConnection.h"
#include "StorageTransaction.h"

namespace gameserver {

// A transaction on a pooled PostgreSQL connection it holds until it ends; `giveBack` takes the
// connection back afterwards (or drops it when the server went away). Runs at read committed:
// the writes that race (a device's first login, a best score, a Facebook id changing hands, a
// life request answered, gifts accepted) are single statements whose conditions the database
// checks row by row, so two requests at once can neither both win nor both lose.
class PostgresTransaction : public StorageTransaction {
public:
    using GiveBack = std::function<void(std::unique_ptr<PostgresConnection>)>;

    // readOnly: nothing waits for the end of the transaction, which changes nothing.
    PostgresTransaction(std::unique_ptr<PostgresConnection> connection, bool readOnly, GiveBack giveBack);
    ~PostgresTransaction() override;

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
    PostgresConnection& db() { return *connection_; }
    std::vector<UserRecord> users(const PostgresResult& rows) const;
    void dropLinks(uint32_t uid);
    void linkFriends(uint32_t uid);
    void end(const char* sql, bool wait);

    std::unique_ptr<PostgresConnection> connection_;
    bool readOnly_;
    GiveBack giveBack_;
};

}  // namespace gameserver
