#include "PostgresTransaction.h"

#include <algorithm>
#include <cstdio>

#include "StorageError.h"

namespace gameserver {

namespace {

using Values = std::vector<std::optional<std::string>>;

// The user columns, in the order readUser() expects them.
#define USER_COLUMNS \
    "u.uid, u.nickname, u.character_id, u.facebook_uid, u.device_id, u.country, u.facebook_verified"

std::string number(int64_t value) {
    return std::to_string(value);
}

// Facebook ids are unsigned 64-bit; they are kept in PostgreSQL's signed bigint bit for bit.
std::string facebookId(uint64_t id) {
    return std::to_string(static_cast<int64_t>(id));
}

std::string decimal(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

UserRecord readUser(const PostgresResult& rows, int row) {
    UserRecord user;
    user.uid = static_cast<uint32_t>(rows.integer(row, 0));
    user.nickname = rows.text(row, 1);
    user.characterId = static_cast<uint32_t>(rows.integer(row, 2));
    user.facebookUid = rows.isNull(row, 3) ? 0 : static_cast<uint64_t>(rows.integer(row, 3));
    user.deviceId = rows.text(row, 4);
    user.country = rows.text(row, 5);
    user.facebookVerified = rows.text(row, 6) == "t";
    return user;
}

std::optional<UserRecord> oneUser(const PostgresResult& rows) {
    if (rows.rows() == 0) return std::nullopt;
    return readUser(rows, 0);
}

}  // namespace

PostgresTransaction::PostgresTransaction(std::unique_ptr<PostgresConnection> connection, bool readOnly,
                                         GiveBack giveBack)
    : connection_(std::move(connection)), readOnly_(readOnly), giveBack_(std::move(giveBack)) {}

PostgresTransaction::~PostgresTransaction() {
    if (!connection_) return;
    try {
        // Nobody waits for a rollback: the database has undone everything once it reads it.
        end("ROLLBACK", false);
    } catch (const StorageError&) {
        // The connection broke; it is dropped, and the server rolled the transaction back itself.
    }
}

void PostgresTransaction::end(const char* sql, bool wait) {
    std::unique_ptr<PostgresConnection> connection = std::move(connection_);
    try {
        connection->end(sql, wait);
    } catch (const StorageError&) {
        giveBack_(std::move(connection));
        throw;
    }
    giveBack_(std::move(connection));
}

void PostgresTransaction::commit() {
    // A writer is answered only once its commit is; a reader's commit changes nothing.
    end("COMMIT", !readOnly_);
}

std::vector<UserRecord> PostgresTransaction::users(const PostgresResult& rows) const {
    std::vector<UserRecord> result;
    for (int row = 0; row < rows.rows(); ++row) result.push_back(readUser(rows, row));
    return result;
}

std::optional<UserRecord> PostgresTransaction::userByDevice(const std::string& deviceId) {
    return oneUser(db().run("SELECT " USER_COLUMNS " FROM users u WHERE u.device_id = $1", {deviceId}));
}

std::optional<UserRecord> PostgresTransaction::userById(uint32_t uid) {
    return oneUser(db().run("SELECT " USER_COLUMNS " FROM users u WHERE u.uid = $1", {number(uid)}));
}

std::optional<UserRecord> PostgresTransaction::userByFacebookId(uint64_t facebookUid) {
    return oneUser(db().run("SELECT " USER_COLUMNS " FROM users u WHERE u.facebook_uid = $1",
                            {facebookId(facebookUid)}));
}

uint32_t PostgresTransaction::createUser(const std::string& deviceId, const std::string& nickname,
                                         const std::string& country, int64_t now) {
    // Two first logins of one device at once: the second waits for the first and takes its player.
    PostgresResult created = db().run(
        "INSERT INTO users (device_id, nickname, country, created_at, last_login) VALUES ($1, $2, $3, $4, $4)"
        " ON CONFLICT (device_id) DO NOTHING RETURNING uid",
        {deviceId, nickname, country, number(now)});
    if (created.rows() == 1) return static_cast<uint32_t>(created.integer(0, 0));
    PostgresResult existing = db().run("SELECT uid FROM users WHERE device_id = $1", {deviceId});
    if (existing.rows() != 1) throw StorageError("postgresql: the device's player vanished");
    return static_cast<uint32_t>(existing.integer(0, 0));
}

void PostgresTransaction::updateLogin(uint32_t uid, const std::string& nickname, const std::string& country,
                                      int64_t now) {
    db().run("UPDATE users SET nickname = $2, country = $3, last_login = $4 WHERE uid = $1",
             {number(uid), nickname, country, number(now)});
}

void PostgresTransaction::setSession(uint32_t uid, const SessionRecord& session) {
    db().run(
        "INSERT INTO sessions (uid, token_digest, expires_at) VALUES ($1, $2, $3)"
        " ON CONFLICT (uid) DO UPDATE SET token_digest = EXCLUDED.token_digest, expires_at = "
        "EXCLUDED.expires_at",
        {number(uid), session.tokenDigest, number(session.expiresAt)});
}

std::optional<SessionRecord> PostgresTransaction::session(uint32_t uid) {
    PostgresResult rows =
        db().run("SELECT token_digest, expires_at FROM sessions WHERE uid = $1", {number(uid)});
    if (rows.rows() == 0) return std::nullopt;
    return SessionRecord{rows.text(0, 0), rows.integer(0, 1)};
}

void PostgresTransaction::setPushToken(uint32_t uid, const std::string& token, const std::string& deviceId,
                                       int64_t now) {
    db().run(
        "INSERT INTO push_tokens (uid, token, device_id, updated_at) VALUES ($1, $2, $3, $4)"
        " ON CONFLICT (uid) DO UPDATE SET token = EXCLUDED.token, device_id = EXCLUDED.device_id,"
        " updated_at = EXCLUDED.updated_at",
        {number(uid), token, deviceId, number(now)});
}

void PostgresTransaction::bindFacebook(uint32_t uid, uint64_t facebookUid, const std::string& nickname,
                                       double expirationDate, bool verified, int64_t now) {
    std::optional<UserRecord> before = userById(uid);
    bool sameAccount = before && before->facebookUid == facebookUid;
    // Whoever held the account before loses it and the friends it brought. A verified holder keeps
    // it: the binding below then meets the unique key, and the request runs again and is refused.
    PostgresResult released = db().run(
        "UPDATE users SET facebook_uid = NULL, facebook_expires = NULL, facebook_verified = false"
        " WHERE facebook_uid = $1 AND uid <> $2 AND NOT facebook_verified RETURNING uid",
        {facebookId(facebookUid), number(uid)});
    for (int row = 0; row < released.rows(); ++row)
        dropLinks(static_cast<uint32_t>(released.integer(row, 0)));

    db().run(
        "UPDATE users SET facebook_uid = $2, facebook_expires = $3, last_login = $4,"
        " nickname = CASE WHEN $5 = '' THEN nickname ELSE $5 END, facebook_verified = $6 WHERE uid = $1",
        {number(uid), facebookId(facebookUid), decimal(expirationDate), number(now), nickname,
         std::string(verified ? "true" : "false")});
    // Binding the account held already (every Facebook login does) changes no friendship.
    if (sameAccount) return;
    dropLinks(uid);
    linkFriends(uid);
}

void PostgresTransaction::setFacebookFriends(uint32_t uid, const std::vector<uint64_t>& friendFacebookUids) {
    // The same list again (the usual case: it is sent at every Facebook login) changes nothing.
    std::vector<int64_t> stored;
    {
        PostgresResult rows =
            db().run("SELECT friend_facebook_uid FROM facebook_friends WHERE uid = $1", {number(uid)});
        for (int row = 0; row < rows.rows(); ++row) stored.push_back(rows.integer(row, 0));
    }
    std::vector<int64_t> wanted;
    for (uint64_t id : friendFacebookUids) wanted.push_back(static_cast<int64_t>(id));
    std::sort(stored.begin(), stored.end());
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    if (stored == wanted) return;

    db().run("DELETE FROM facebook_friends WHERE uid = $1", {number(uid)});
    if (!wanted.empty()) {
        // The list travels as one bound array of numbers.
        std::string array = "{";
        for (size_t i = 0; i < wanted.size(); ++i) array += (i ? "," : "") + std::to_string(wanted[i]);
        array += "}";
        db().run(
            "INSERT INTO facebook_friends (uid, friend_facebook_uid) SELECT $1, unnest($2::bigint[])"
            " ON CONFLICT DO NOTHING",
            {number(uid), array});
    }
    dropLinks(uid);
    linkFriends(uid);
}

void PostgresTransaction::dropLinks(uint32_t uid) {
    // Links run both ways, so the other side's rows are found through uid's own.
    db().run(
        "DELETE FROM friend_links WHERE friend_uid = $1"
        " AND uid IN (SELECT friend_uid FROM friend_links WHERE uid = $1)",
        {number(uid)});
    db().run("DELETE FROM friend_links WHERE uid = $1", {number(uid)});
}

void PostgresTransaction::linkFriends(uint32_t uid) {
    std::optional<UserRecord> me = userById(uid);
    if (!me || me->facebookUid == 0) return;
    // Every bound player uid listed and every bound player who listed uid, found through the lists'
    // indexes, never by looking at all players.
    db().run(
        "INSERT INTO friend_links (uid, friend_uid)"
        " SELECT $1::integer, f.uid FROM facebook_friends l JOIN users f ON f.facebook_uid = "
        "l.friend_facebook_uid"
        " WHERE l.uid = $1 AND f.uid <> $1"
        " UNION SELECT $1::integer, l.uid FROM facebook_friends l JOIN users f ON f.uid = l.uid"
        " WHERE l.friend_facebook_uid = $2 AND f.facebook_uid IS NOT NULL AND l.uid <> $1"
        " ON CONFLICT DO NOTHING",
        {number(uid), facebookId(me->facebookUid)});
    db().run(
        "INSERT INTO friend_links (uid, friend_uid) SELECT friend_uid, uid FROM friend_links WHERE uid = $1"
        " ON CONFLICT DO NOTHING",
        {number(uid)});
}

std::vector<UserRecord> PostgresTransaction::friendsOf(uint32_t uid) {
    return users(db().run("SELECT " USER_COLUMNS " FROM friend_links l JOIN users u ON u.uid = l.friend_uid"
                          " WHERE l.uid = $1 ORDER BY l.friend_uid",
                          {number(uid)}));
}

bool PostgresTransaction::areFriends(uint32_t uid, uint32_t otherUid) {
    return db().run("SELECT 1 FROM friend_links WHERE uid = $1 AND friend_uid = $2",
                    {number(uid), number(otherUid)})
               .rows() > 0;
}

std::optional<uint32_t> PostgresTransaction::bestScore(uint32_t uid, uint32_t level) {
    PostgresResult rows =
        db().run("SELECT score FROM scores WHERE level = $1 AND uid = $2", {number(level), number(uid)});
    if (rows.rows() == 0) return std::nullopt;
    return static_cast<uint32_t>(rows.integer(0, 0));
}

void PostgresTransaction::setBestScore(uint32_t uid, uint32_t level, uint32_t score, int64_t now) {
    // The comparison is the database's, row-locked: of two uploads at once the higher one stays.
    db().run(
        "INSERT INTO scores (level, uid, score, achieved_at) VALUES ($1, $2, $3, $4)"
        " ON CONFLICT (level, uid) DO UPDATE SET score = EXCLUDED.score, achieved_at = EXCLUDED.achieved_at"
        " WHERE scores.score < EXCLUDED.score",
        {number(level), number(uid), number(score), number(now)});
}

RankingPage PostgresTransaction::rankingPage(uint32_t uid, uint32_t level, uint64_t first, uint64_t count,
                                             const std::vector<uint64_t>& marks) {
    // Only the player and its friends are ranked: each found through the links, its score through
    // the (level, uid) key. The database ranks them and sends back only the entries one answer
    // shows, each with its player, in one round trip: the cost follows the page, not the circle.
    // Ranks and places are those of cutRanking(): equal scores share a rank, the earlier score and
    // then the lower uid come first. The one row without a player carries the total of an empty cut.
    std::string wanted = "{";
    for (size_t i = 0; i < marks.size(); ++i) wanted += (i ? "," : "") + std::to_string(marks[i]);
    wanted += "}";
    PostgresResult rows = db().run(
        "WITH circle AS (SELECT s.uid, s.score, s.achieved_at FROM friend_links l"
        " JOIN scores s ON s.level = $2 AND s.uid = l.friend_uid WHERE l.uid = $1"
        " UNION ALL SELECT uid, score, achieved_at FROM scores WHERE level = $2 AND uid = $1),"
        " ranked AS (SELECT uid, score, rank() OVER (ORDER BY score DESC) AS rank,"
        " row_number() OVER (ORDER BY score DESC, achieved_at, uid) AS place FROM circle)"
        " SELECT " USER_COLUMNS
        ", c.score, c.rank, c.place, t.total"
        " FROM (SELECT count(*) AS total FROM circle) t LEFT JOIN"
        " (SELECT r.score, r.rank, r.place, r.uid FROM ranked r"
        " WHERE (r.place > $3 AND r.place <= $3 + $4) OR r.uid = $1 OR r.place = ANY($5::bigint[])) c"
        " ON true LEFT JOIN users u ON u.uid = c.uid ORDER BY c.place",
        {number(uid), number(level), std::to_string(first), std::to_string(count), wanted});
    RankingPage page;
    for (int row = 0; row < rows.rows(); ++row) {
        page.total = static_cast<uint64_t>(rows.integer(row, 10));
        if (rows.isNull(row, 0)) continue;  // no entry in the cut, or its player is gone
        RankedScore entry{readUser(rows, row), static_cast<uint32_t>(rows.integer(row, 7)),
                          static_cast<uint32_t>(rows.integer(row, 8)),
                          static_cast<uint64_t>(rows.integer(row, 9))};
        if (entry.place > first && entry.place <= first + count) page.rows.push_back(entry);
        if (entry.user.uid == uid) page.me = entry;
        if (std::find(marks.begin(), marks.end(), entry.place) != marks.end())
            page.marks[entry.place] = entry;
    }
    return page;
}

void PostgresTransaction::addLifeRequest(uint32_t fromUid, uint32_t toUid, int64_t now) {
    db().run(
        "INSERT INTO life_requests (to_uid, from_uid, asked_at) VALUES ($1, $2, $3)"
        " ON CONFLICT (to_uid, from_uid) DO UPDATE SET asked_at = EXCLUDED.asked_at",
        {number(toUid), number(fromUid), number(now)});
}

bool PostgresTransaction::removeLifeRequest(uint32_t fromUid, uint32_t toUid) {
    // Of two gives answering one request at once, the second finds the row gone and gives nothing.
    return db().run("DELETE FROM life_requests WHERE to_uid = $1 AND from_uid = $2",
                    {number(toUid), number(fromUid)})
               .changed() > 0;
}

std::vector<UserRecord> PostgresTransaction::lifeRequestsTo(uint32_t uid) {
    return users(db().run("SELECT " USER_COLUMNS " FROM life_requests r JOIN users u ON u.uid = r.from_uid"
                          " WHERE r.to_uid = $1 ORDER BY r.asked_at, r.from_uid",
                          {number(uid)}));
}

void PostgresTransaction::addLifeGift(uint32_t fromUid, uint32_t toUid, int64_t now) {
    db().run("INSERT INTO life_gifts (to_uid, from_uid, given_at) VALUES ($1, $2, $3)",
             {number(toUid), number(fromUid), number(now)});
}

std::vector<UserRecord> PostgresTransaction::giversTo(uint32_t uid) {
    return users(db().run("SELECT " USER_COLUMNS " FROM life_gifts g JOIN users u ON u.uid = g.from_uid"
                          " WHERE g.to_uid = $1 GROUP BY u.uid ORDER BY MIN(g.id)",
                          {number(uid)}));
}

uint32_t PostgresTransaction::acceptLifeGifts(uint32_t fromUid, uint32_t toUid) {
    // Two accepts at once: the second waits for the first's deletions and counts nothing twice.
    return static_cast<uint32_t>(db().run("DELETE FROM life_gifts WHERE to_uid = $1 AND from_uid = $2",
                                          {number(toUid), number(fromUid)})
                                     .changed());
}

}  // namespace gameserver
