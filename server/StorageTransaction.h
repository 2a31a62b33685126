#pragma once

#include <optional>
#include <string>
#include <vector>

#include "StorageRecords.h"

namespace gameserver {

// Everything one request reads and writes, inside one transaction. Dropping the object without
// commit() rolls every change back, so a request that fails half way leaves nothing behind.
// Failures of the store itself throw StorageError. Times are milliseconds since the epoch.
class StorageTransaction {
public:
    virtual ~StorageTransaction() = default;

    virtual void commit() = 0;

    // Players.
    virtual std::optional<UserRecord> userByDevice(const std::string& deviceId) = 0;
    virtual std::optional<UserRecord> userById(uint32_t uid) = 0;
    virtual std::optional<UserRecord> userByFacebookId(uint64_t facebookUid) = 0;
    // The new player's uid; the existing player's when the device was created meanwhile.
    virtual uint32_t createUser(const std::string& deviceId, const std::string& nickname,
                                const std::string& country, int64_t now) = 0;
    virtual void updateLogin(uint32_t uid, const std::string& nickname, const std::string& country,
                             int64_t now) = 0;

    // Sessions: one per player; a new login replaces the old one.
    virtual void setSession(uint32_t uid, const SessionRecord& session) = 0;
    virtual std::optional<SessionRecord> session(uint32_t uid) = 0;

    virtual void setPushToken(uint32_t uid, const std::string& token, const std::string& deviceId,
                              int64_t now) = 0;

    // Facebook: binding an id takes it away from any other player holding it (callers check first
    // that the holder's binding is not a verified one). Friendship is kept as player-to-player
    // links brought up to date here and in setFacebookFriends(), so reading friends never looks at
    // other players' lists.
    virtual void bindFacebook(uint32_t uid, uint64_t facebookUid, const std::string& nickname,
                              double expirationDate, bool verified, int64_t now) = 0;
    virtual void setFacebookFriends(uint32_t uid, const std::vector<uint64_t>& friendFacebookUids) = 0;
    // Game players who are Facebook friends of uid: both bound, and either side listed the other's
    // Facebook id (a friend who joined later only appears in the newer list). Ordered by uid.
    virtual std::vector<UserRecord> friendsOf(uint32_t uid) = 0;
    // Whether the two players are friends (as friendsOf() counts them).
    virtual bool areFriends(uint32_t uid, uint32_t otherUid) = 0;

    // Scores: the best score per player and level.
    virtual std::optional<uint32_t> bestScore(uint32_t uid, uint32_t level) = 0;
    // Keeps the score only when it beats the stored one, decided by the store itself so that two
    // uploads racing each other keep the higher.
    virtual void setBestScore(uint32_t uid, uint32_t level, uint32_t score, int64_t now) = 0;
    // The ranking of uid and its friends on a level (highest first, an earlier score first on a
    // tie, then the lower uid), cut to the places after `first` up to `first + count`, uid's own
    // entry and the entries at the marked places.
    virtual RankingPage rankingPage(uint32_t uid, uint32_t level, uint64_t first, uint64_t count,
                                    const std::vector<uint64_t>& marks) = 0;

    // Life requests (asker -> asked), at most one pending per pair.
    virtual void addLifeRequest(uint32_t fromUid, uint32_t toUid, int64_t now) = 0;
    virtual bool removeLifeRequest(uint32_t fromUid, uint32_t toUid) = 0;
    virtual std::vector<UserRecord> lifeRequestsTo(uint32_t uid) = 0;

    // Given lives (giver -> receiver), each row one life until accepted.
    virtual void addLifeGift(uint32_t fromUid, uint32_t toUid, int64_t now) = 0;
    virtual std::vector<UserRecord> giversTo(uint32_t uid) = 0;
    virtual uint32_t acceptLifeGifts(uint32_t fromUid, uint32_t toUid) = 0;
};

}  // namespace gameserver
