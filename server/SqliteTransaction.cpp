/*
 * Carries out the game's reads and writes of players, sessions, friendships, scores and lives as
 * SQL on one connection, all inside a transaction that was opened before this object was made.
 * Friendship is derived data: bindFacebook() and setFacebookFriends() rebuild a player's rows in
 * friend_links from the stored Facebook lists, and friendsOf(), areFriends() and rankingPage()
 * read only those links. The links are kept in both directions, and the readers as well as
 * dropLinks() depend on that. Changes last only if commit() is called; otherwise the destructor
 * rolls them back.
 */
#include "SqliteTransaction.h"

#include <algorithm>

#include "RankingCut.h"
#include "SqliteStatement.h"

namespace gameserver {

namespace {

// The user columns, in the order readUser() expects them.
#define USER_COLUMNS \
    "u.uid, u.nickname, u.character_id, u.facebook_uid, u.device_id, u.country, u.facebook_verified"

// Ids above the signed range turn negative: 18446744073709551615 is stored as -1 and comes back
// unchanged. Equality in SQL works on the stored form, but its order is not that of the ids, so
// each query by Facebook id must bind the converted value.
int64_t storedFacebookId(uint64_t id) {
    return static_cast<int64_t>(id);
}

uint64_t facebookIdFromStore(int64_t value) {
    return static_cast<uint64_t>(value);
}

// `first` is the index of u.uid in the row; the other columns follow in the order of USER_COLUMNS,
// so the two must change together. An unbound player has NULL as its Facebook id, which becomes 0
// here, and linkFriends() tests for that 0.
UserRecord readUser(const SqliteStatement& row, int first = 0) {
    UserRecord user;
    user.uid = static_cast<uint32_t>(row.columnInt(first));
    user.nickname = row.columnText(first + 1);
    user.characterId = static_cast<uint32_t>(row.columnInt(first + 2));
    user.facebookUid = row.columnIsNull(first + 3) ? 0 : facebookIdFromStore(row.columnInt(first + 3));
    user.deviceId = row.columnText(first + 4);
    user.country = row.columnText(first + 5);
    user.facebookVerified = row.columnInt(first + 6) != 0;
    return user;
}

}  // namespace

SqliteTransaction::SqliteTransaction(SqliteDatabase& db, Finish finish)
    : db_(db), finish_(std::move(finish)) {}

// Ending the object without commit() means rollback, so an exception thrown halfway through a
// request undoes its changes. Nothing may escape from here, since a destructor that throws ends
// the program.
SqliteTransaction::~SqliteTransaction() {
    if (done_) return;
    done_ = true;
    try {
        finish_(false);
    } catch (...) {
        // SQLite may already have rolled back by itself after an I/O error; nothing is left to undo.
    }
}

void SqliteTransaction::commit() {
    // Set before finish_ runs: finish_ may throw after it has given the connection back, and the
    // destructor must not then call it a second time.
    done_ = true;
    finish_(true);
}

// Reads the first row only, which is enough because the callers search by uid, device_id or
// facebook_uid, and each of these is unique in users.
std::optional<UserRecord> SqliteTransaction::oneUser(SqliteStatement& query) {
    if (!query.step()) return std::nullopt;
    return readUser(query);
}

std::vector<UserRecord> SqliteTransaction::users(SqliteStatement& query) {
    std::vector<UserRecord> result;
    while (query.step()) result.push_back(readUser(query));
    return result;
}

std::optional<UserRecord> SqliteTransaction::userByDevice(const std::string& deviceId) {
    SqliteStatement query(db_, "SELECT " USER_COLUMNS " FROM users u WHERE u.device_id = ?1");
    query.bind(1, deviceId);
    return oneUser(query);
}

std::optional<UserRecord> SqliteTransaction::userById(uint32_t uid) {
    SqliteStatement query(db_, "SELECT " USER_COLUMNS " FROM users u WHERE u.uid = ?1");
    // The cast picks the int64_t overload of bind(); a plain uint32_t converts equally well to
    // int64_t and double, so the call would be ambiguous.
    query.bind(1, static_cast<int64_t>(uid));
    return oneUser(query);
}

std::optional<UserRecord> SqliteTransaction::userByFacebookId(uint64_t facebookUid) {
    SqliteStatement query(db_, "SELECT " USER_COLUMNS " FROM users u WHERE u.facebook_uid = ?1");
    query.bind(1, storedFacebookId(facebookUid));
    return oneUser(query);
}

uint32_t SqliteTransaction::createUser(const std::string& deviceId, const std::string& nickname,
                                       const std::string& country, int64_t now) {
    // ?4 is used twice, so a new player's last login equals its creation time. A device id that
    // already exists breaks the UNIQUE rule and run() throws.
    SqliteStatement insert(db_,
                           "INSERT INTO users (device_id, nickname, country, created_at, last_login)"
                           " VALUES (?1, ?2, ?3, ?4, ?4)");
    insert.bind(1, deviceId).bind(2, nickname).bind(3, country).bind(4, now).run();
    // users.uid is the table's rowid, so the last insert id is the new uid. No other insert can
    // come between, as this transaction holds the connection.
    return static_cast<uint32_t>(db_.lastInsertId());
}

void SqliteTransaction::updateLogin(uint32_t uid, const std::string& nickname, const std::string& country,
                                    int64_t now) {
    // An unknown uid matches no row and passes without an error.
    SqliteStatement update(db_,
                           "UPDATE users SET nickname = ?2, country = ?3, last_login = ?4 WHERE uid = ?1");
    update.bind(1, static_cast<int64_t>(uid)).bind(2, nickname).bind(3, country).bind(4, now).run();
}

void SqliteTransaction::setSession(uint32_t uid, const SessionRecord& session) {
    // A player has one session row, so a new login replaces the digest of the earlier one, whose
    // token then no longer matches.
    SqliteStatement upsert(db_,
                           "INSERT INTO sessions (uid, token_digest, expires_at) VALUES (?1, ?2, ?3)"
                           " ON CONFLICT(uid) DO UPDATE SET token_digest = ?2, expires_at = ?3");
    upsert.bind(1, static_cast<int64_t>(uid)).bind(2, session.tokenDigest).bind(3, session.expiresAt).run();
}

std::optional<SessionRecord> SqliteTransaction::session(uint32_t uid) {
    SqliteStatement query(db_, "SELECT token_digest, expires_at FROM sessions WHERE uid = ?1");
    query.bind(1, static_cast<int64_t>(uid));
    if (!query.step()) return std::nullopt;
    // The expiry time is returned as stored; comparing it with the current time is left to the
    // caller.
    return SessionRecord{query.columnText(0), query.columnInt(1)};
}

void SqliteTransaction::setPushToken(uint32_t uid, const std::string& token, const std::string& deviceId,
                                     int64_t now) {
    // uid is the key, so a player has one push token and the latest registration wins, even from
    // another device.
    SqliteStatement upsert(
        db_,
        "INSERT INTO push_tokens (uid, token, device_id, updated_at) VALUES (?1, ?2, ?3, ?4)"
        " ON CONFLICT(uid) DO UPDATE SET token = ?2, device_id = ?3, updated_at = ?4");
    upsert.bind(1, static_cast<int64_t>(uid)).bind(2, token).bind(3, deviceId).bind(4, now).run();
}

void SqliteTransaction::bindFacebook(uint32_t uid, uint64_t facebookUid, const std::string& nickname,
                                     double expirationDate, bool verified, int64_t now) {
    // Must be read before the update below, which overwrites the account it is compared with.
    std::optional<UserRecord> before = userById(uid);
    bool sameAccount = before && before->facebookUid == facebookUid;
    // The Facebook account now belongs to this player; whoever held it before loses it and the
    // friends it brought.
    SqliteStatement holder(db_, "SELECT uid FROM users WHERE facebook_uid = ?1 AND uid != ?2");
    holder.bind(1, storedFacebookId(facebookUid)).bind(2, static_cast<int64_t>(uid));
    // facebook_uid is UNIQUE, so the previous holder has to be cleared before the account is given
    // to this player, or the update would fail. If player 3 holds the account and player 7 binds
    // it, 3 becomes unbound and loses its links, then 7 gets the account and is linked anew. At
    // most one holder can exist.
    if (holder.step()) {
        uint32_t previous = static_cast<uint32_t>(holder.columnInt(0));
        SqliteStatement release(db_,
                                "UPDATE users SET facebook_uid = NULL, facebook_expires = NULL,"
                                " facebook_verified = 0 WHERE uid = ?1");
        release.bind(1, static_cast<int64_t>(previous)).run();
        // Only the links go; the holder's own rows in facebook_friends stay, and linkFriends()
        // uses them again if it later binds another account.
        dropLinks(previous);
    }

    // An empty nickname keeps the one the player has. This update also runs when the account is
    // unchanged, to refresh the expiry, the login time and the verified flag.
    SqliteStatement bind(db_,
                         "UPDATE users SET facebook_uid = ?2, facebook_expires = ?3, last_login = ?4,"
                         " nickname = CASE WHEN ?5 = '' THEN nickname ELSE ?5 END, facebook_verified = ?6"
                         " WHERE uid = ?1");
    bind.bind(1, static_cast<int64_t>(uid))
        .bind(2, storedFacebookId(facebookUid))
        .bind(3, expirationDate)
        .bind(4, now)
        .bind(5, nickname)
        .bind(6, static_cast<int64_t>(verified ? 1 : 0))
        .run();
    // Binding the account held already (every Facebook login does) changes no friendship.
    if (sameAccount) return;
    // Players who listed the old account are no longer friends through it, so the links are
    // removed first and then rebuilt for the new account.
    dropLinks(uid);
    linkFriends(uid);
}

void SqliteTransaction::setFacebookFriends(uint32_t uid, const std::vector<uint64_t>& friendFacebookUids) {
    // The same list again (the usual case: it is sent at every Facebook login) changes nothing.
    std::vector<int64_t> stored;
    {
        SqliteStatement query(db_, "SELECT friend_facebook_uid FROM facebook_friends WHERE uid = ?1");
        query.bind(1, static_cast<int64_t>(uid));
        while (query.step()) stored.push_back(query.columnInt(0));
    }
    std::vector<int64_t> wanted;
    for (uint64_t id : friendFacebookUids) wanted.push_back(storedFacebookId(id));
    std::sort(stored.begin(), stored.end());
    std::sort(wanted.begin(), wanted.end());
    // The primary key already keeps the stored list free of duplicates, so only the incoming one
    // needs this. With 3 and 5 stored, an incoming 5, 3, 5 sorts to 3, 5, 5 and shrinks to 3, 5,
    // which counts as the same list.
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    if (stored == wanted) return;

    SqliteStatement clear(db_, "DELETE FROM facebook_friends WHERE uid = ?1");
    clear.bind(1, static_cast<int64_t>(uid)).run();
    for (uint64_t id : friendFacebookUids) {
        // Made anew in each round so that its destructor resets the cached statement for the next
        // id. OR IGNORE skips ids repeated in the incoming list, which is not the deduplicated
        // one.
        SqliteStatement insert(
            db_, "INSERT OR IGNORE INTO facebook_friends (uid, friend_facebook_uid) VALUES (?1, ?2)");
        insert.bind(1, static_cast<int64_t>(uid)).bind(2, storedFacebookId(id)).run();
    }
    // Dropping everything loses no valid link: if player 4 listed this player but is missing from
    // the new list, linkFriends() finds 4 again through 4's own list.
    dropLinks(uid);
    linkFriends(uid);
}

void SqliteTransaction::dropLinks(uint32_t uid) {
    // The friends are collected first for two reasons: rows must not be deleted from a table while
    // a query is still walking it, and each reverse row can then be found by its full key.
    // friend_links has no index on friend_uid alone, so deleting by that column would scan the
    // whole table.
    std::vector<int64_t> friends;
    {
        SqliteStatement query(db_, "SELECT friend_uid FROM friend_links WHERE uid = ?1");
        query.bind(1, static_cast<int64_t>(uid));
        while (query.step()) friends.push_back(query.columnInt(0));
    }
    for (int64_t other : friends) {
        SqliteStatement remove(db_, "DELETE FROM friend_links WHERE uid = ?1 AND friend_uid = ?2");
        remove.bind(1, other).bind(2, static_cast<int64_t>(uid)).run();
    }
    SqliteStatement remove(db_, "DELETE FROM friend_links WHERE uid = ?1");
    remove.bind(1, static_cast<int64_t>(uid)).run();
}

void SqliteTransaction::linkFriends(uint32_t uid) {
    std::optional<UserRecord> me = userById(uid);
    // Without a bound account a player has no links, even if it has a stored list; they are made
    // once it binds.
    if (!me || me->facebookUid == 0) return;
    std::vector<int64_t> friends;
    {
        // First direction: the ids this player listed. The join keeps those that some player has
        // bound, and the last condition prevents a link to oneself.
        SqliteStatement listed(db_,
                               "SELECT f.uid FROM facebook_friends l JOIN users f"
                               " ON f.facebook_uid = l.friend_facebook_uid WHERE l.uid = ?1 AND f.uid != ?1");
        listed.bind(1, static_cast<int64_t>(uid));
        while (listed.step()) friends.push_back(listed.columnInt(0));
    }
    {
        // Second direction: the players who listed this one, found through the index on
        // friend_facebook_uid. They must be bound themselves to count.
        SqliteStatement listing(
            db_,
            "SELECT l.uid FROM facebook_friends l JOIN users f ON f.uid = l.uid"
            " WHERE l.friend_facebook_uid = ?1 AND f.facebook_uid IS NOT NULL AND l.uid != ?2");
        listing.bind(1, storedFacebookId(me->facebookUid)).bind(2, static_cast<int64_t>(uid));
        while (listing.step()) friends.push_back(listing.columnInt(0));
    }
    for (int64_t other : friends) {
        // Writes both directions at once: for players 7 and 3 the rows (7, 3) and (3, 7). Two
        // players who listed each other appear twice in `friends`, and OR IGNORE makes the second
        // round harmless.
        SqliteStatement link(
            db_, "INSERT OR IGNORE INTO friend_links (uid, friend_uid) VALUES (?1, ?2), (?2, ?1)");
        link.bind(1, static_cast<int64_t>(uid)).bind(2, other).run();
    }
}

std::vector<UserRecord> SqliteTransaction::friendsOf(uint32_t uid) {
    SqliteStatement query(db_, "SELECT " USER_COLUMNS
                               " FROM friend_links l JOIN users u ON u.uid = l.friend_uid"
                               " WHERE l.uid = ?1 ORDER BY l.friend_uid");
    query.bind(1, static_cast<int64_t>(uid));
    return users(query);
}

bool SqliteTransaction::areFriends(uint32_t uid, uint32_t otherUid) {
    // One direction is enough to ask for, since links are written and dropped in pairs.
    SqliteStatement query(db_, "SELECT 1 FROM friend_links WHERE uid = ?1 AND friend_uid = ?2");
    query.bind(1, static_cast<int64_t>(uid)).bind(2, static_cast<int64_t>(otherUid));
    return query.step();
}

std::optional<uint32_t> SqliteTransaction::bestScore(uint32_t uid, uint32_t level) {
    SqliteStatement query(db_, "SELECT score FROM scores WHERE level = ?1 AND uid = ?2");
    query.bind(1, static_cast<int64_t>(level)).bind(2, static_cast<int64_t>(uid));
    // No value means the level has no score yet, which differs from a stored score of 0.
    if (!query.step()) return std::nullopt;
    return static_cast<uint32_t>(query.columnInt(0));
}

void SqliteTransaction::setBestScore(uint32_t uid, uint32_t level, uint32_t score, int64_t now) {
    // Only a higher score replaces the stored one. With 500 stored, another 500 changes nothing
    // and keeps its earlier time, which decides ties in rankingPage(); 600 replaces both score and
    // time.
    SqliteStatement upsert(db_,
                           "INSERT INTO scores (level, uid, score, achieved_at) VALUES (?1, ?2, ?3, ?4)"
                           " ON CONFLICT(level, uid) DO UPDATE SET score = ?3, achieved_at = ?4"
                           " WHERE scores.score < ?3");
    upsert.bind(1, static_cast<int64_t>(level))
        .bind(2, static_cast<int64_t>(uid))
        .bind(3, static_cast<int64_t>(score))
        .bind(4, now)
        .run();
}

RankingPage SqliteTransaction::rankingPage(uint32_t uid, uint32_t level, uint64_t first, uint64_t count,
                                           const std::vector<uint64_t>& marks) {
    // Only the player and its friends are ranked: each found through the links, its score through
    // the (level, uid) key. Only the entries that are shown are then looked up as players.
    std::vector<ScoredPlayer> scored;
    {
        // The second SELECT adds the player itself, who is never among its own links, so UNION ALL
        // yields no duplicate. Friends without a score on this level are left out. The order is
        // score downwards, then earlier time, then lower uid: 900 at time 20 comes before 800 at
        // time 5, and of two scores of 800 the older one leads.
        SqliteStatement query(
            db_,
            "SELECT s.uid, s.score, s.achieved_at FROM friend_links l"
            " JOIN scores s ON s.level = ?2 AND s.uid = l.friend_uid WHERE l.uid = ?1"
            " UNION ALL SELECT uid, score, achieved_at FROM scores WHERE level = ?2 AND uid = ?1"
            " ORDER BY 2 DESC, 3, 1");
        query.bind(1, static_cast<int64_t>(uid)).bind(2, static_cast<int64_t>(level));
        while (query.step()) {
            scored.push_back(
                {static_cast<uint32_t>(query.columnInt(0)), static_cast<uint32_t>(query.columnInt(1))});
        }
    }
    // The vector's order is the ranking, so it must reach cutRanking() unsorted by anything else.
    // The callback reads players within this same transaction.
    return cutRanking(scored, uid, first, count, marks, [this](uint32_t id) { return userById(id); });
}

void SqliteTransaction::addLifeRequest(uint32_t fromUid, uint32_t toUid, int64_t now) {
    // Asking the same player again keeps one row but renews its time, which moves the request to
    // the end of lifeRequestsTo().
    SqliteStatement upsert(db_,
                           "INSERT INTO life_requests (to_uid, from_uid, asked_at) VALUES (?1, ?2, ?3)"
                           " ON CONFLICT(to_uid, from_uid) DO UPDATE SET asked_at = ?3");
    upsert.bind(1, static_cast<int64_t>(toUid)).bind(2, static_cast<int64_t>(fromUid)).bind(3, now).run();
}

bool SqliteTransaction::removeLifeRequest(uint32_t fromUid, uint32_t toUid) {
    SqliteStatement remove(db_, "DELETE FROM life_requests WHERE to_uid = ?1 AND from_uid = ?2");
    remove.bind(1, static_cast<int64_t>(toUid)).bind(2, static_cast<int64_t>(fromUid)).run();
    // changes() counts the rows of the latest write on the connection, so it has to be read before
    // another write runs. False means there was no such request.
    return db_.changes() > 0;
}

std::vector<UserRecord> SqliteTransaction::lifeRequestsTo(uint32_t uid) {
    SqliteStatement query(db_, "SELECT " USER_COLUMNS
                               " FROM life_requests r JOIN users u ON u.uid = r.from_uid"
                               " WHERE r.to_uid = ?1 ORDER BY r.asked_at, r.from_uid");
    query.bind(1, static_cast<int64_t>(uid));
    return users(query);
}

void SqliteTransaction::addLifeGift(uint32_t fromUid, uint32_t toUid, int64_t now) {
    // Unlike requests, gifts are not merged: each is a row of its own, so that acceptLifeGifts()
    // can count them.
    SqliteStatement insert(db_, "INSERT INTO life_gifts (to_uid, from_uid, given_at) VALUES (?1, ?2, ?3)");
    insert.bind(1, static_cast<int64_t>(toUid)).bind(2, static_cast<int64_t>(fromUid)).bind(3, now).run();
}

std::vector<UserRecord> SqliteTransaction::giversTo(uint32_t uid) {
    // Grouping lists a giver once however many gifts wait, ordered by its oldest one. Gifts 1 from
    // player 5, 2 from player 3 and 3 from player 5 give 5, then 3.
    SqliteStatement query(db_, "SELECT " USER_COLUMNS
                               " FROM life_gifts g JOIN users u ON u.uid = g.from_uid"
                               " WHERE g.to_uid = ?1 GROUP BY u.uid ORDER BY MIN(g.id)");
    query.bind(1, static_cast<int64_t>(uid));
    return users(query);
}

uint32_t SqliteTransaction::acceptLifeGifts(uint32_t fromUid, uint32_t toUid) {
    SqliteStatement remove(db_, "DELETE FROM life_gifts WHERE to_uid = ?1 AND from_uid = ?2");
    remove.bind(1, static_cast<int64_t>(toUid)).bind(2, static_cast<int64_t>(fromUid)).run();
    // The number of deleted rows is the number of gifts accepted: three waiting gifts from this
    // giver return 3, and a second call returns 0.
    return static_cast<uint32_t>(db_.changes());
}

}  // namespace gameserver
