// Game-server data sets for the load benchmark: N players, each bound to Facebook with 100
// friends (the 50 players on either side of it in a ring) and a best score on levels 1001..1010.
// Sets are built once into a cache folder outside the repository ($VEXMOOR_BENCH_CACHE, else
// ~/.cache/vexmoor-bench) and reused; a set half built is never used (it is renamed into place
// when complete).
#pragma once

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "SessionToken.h"
#include "SqliteStorage.h"

// Builds and finds SQLite files full of made-up players whose ids, device names, session texts and
// friends all follow from the uid by fixed formulas, so a load script can name them without
// reading the database. prepare() is the entry: it returns the cached file, or has build() fill a
// temporary one and renames it. build() lets SqliteStorage create the schema, then inserts rows
// through the small Db wrapper. The file name carries only the player count and schema version, so
// after a change to the rows written here the cached file must be deleted.
class ServerDataset {
public:
    static constexpr uint32_t kFriends = 100;
    // Must stay even, as friendsOf() takes half from each side; 100 distinct friends need at least
    // 101 players.
    static constexpr uint32_t kLevels = 10;
    // The Lua text in ServerMix spells out 1001 and the ten levels by hand; change them together.
    static constexpr uint32_t kFirstLevel = 1001;
    static constexpr uint64_t kFacebookBase = 100000000000000ull;
    // Players from here on are only ever logged in by the load (a login replaces the session).
    static uint32_t firstLoginPlayer(uint32_t players) { return players - players / 100 + 1; }

    // Player 42 is 100000000000042. ServerMix builds the same digits from a prefix and the uid
    // padded to eight places.
    static uint64_t facebookId(uint32_t uid) { return kFacebookBase + uid; }
    static std::string deviceId(uint32_t uid) {
        char text[32];
        std::snprintf(text, sizeof text, "bench-device-%08u", uid);
        return text;
    }
    // The client sends this text; the database gets only its digest.
    static std::string session(uint32_t uid) { return "bench-" + std::to_string(uid) + "-session"; }

    // The ring's friends of uid, in uid order.
    static std::vector<uint32_t> friendsOf(uint32_t uid, uint32_t players) {
        std::vector<uint32_t> friends;
        for (int64_t offset = -static_cast<int64_t>(kFriends / 2);
             offset <= static_cast<int64_t>(kFriends / 2); ++offset) {
            if (offset == 0) continue;
            // Adding `players` keeps the sum from going negative before the remainder: of 1000
            // players, uid 1 with offset -1 gives 999 % 1000 + 1 = 1000.
            int64_t other = (static_cast<int64_t>(uid) - 1 + offset + players) % players + 1;
            friends.push_back(static_cast<uint32_t>(other));
        }
        // Near the ends the ring wraps: uid 1 of 1000 collects 951..1000 before 2..51. Sorting
        // restores the key order build() inserts in.
        std::sort(friends.begin(), friends.end());
        return friends;
    }

    static std::string cacheFolder() {
        const char* set = std::getenv("VEXMOOR_BENCH_CACHE");
        // A variable set to nothing counts as unset.
        if (set != nullptr && *set != '\0') return set;
        const char* home = std::getenv("HOME");
        return std::string(home ? home : "/tmp") + "/.cache/vexmoor-bench";
    }

    // The database file of a set with this many players, built first if the cache lacks it.
    static std::string prepare(uint32_t players, const std::map<uint32_t, uint32_t>& maxima) {
        std::string folder = cacheFolder();
        std::filesystem::create_directories(folder);
        std::string path = folder + "/players-" + std::to_string(players) + "-v" +
                           std::to_string(gameserver::SqliteStorage::kSchemaVersion) + ".db";
        if (std::filesystem::exists(path)) return path;
        std::string partial = path + ".building";
        // Leftovers of an interrupted build; an old -wal file must not be taken for part of the
        // new database.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(partial + suffix);
        build(partial, players, maxima);
        // build() has closed its connection by now, so the database is whole in this one file.
        // Within one folder the rename is a single step, and a build that threw never gets here.
        std::filesystem::rename(partial, path);
        return path;
    }

private:
    class Db {
    public:
        explicit Db(const std::string& path) {
            if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK)
                throw std::runtime_error("cannot open " + path);
        }
        ~Db() {
            // sqlite3_close() refuses to close while statements are open, so they go first. Db
            // owns them; callers must not finalize what prepare() returns.
            for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
            sqlite3_close(db_);
        }
        void exec(const char* sql) {
            if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
                throw std::runtime_error(std::string(sql) + ": " + sqlite3_errmsg(db_));
        }
        sqlite3_stmt* prepare(const char* sql) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK)
                throw std::runtime_error(std::string(sql) + ": " + sqlite3_errmsg(db_));
            statements_.push_back(s);
            return s;
        }
        void run(sqlite3_stmt* s) {
            if (sqlite3_step(s) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
            // Without the reset, binding the next row's values would fail.
            sqlite3_reset(s);
        }

    private:
        sqlite3* db_ = nullptr;
        std::vector<sqlite3_stmt*> statements_;
    };

    static void progress(const char* what, uint64_t done, uint64_t total) {
        // Every 5 %, and every step of a short count.
        if (total >= 20 && done % (total / 20) != 0 && done != total) return;
        std::fprintf(stderr, "\rdata set: %s %3u%%", what, static_cast<unsigned>(done * 100 / total));
        if (done == total) std::fprintf(stderr, "\n");
    }

    static void build(const std::string& path, uint32_t players, const std::map<uint32_t, uint32_t>& maxima) {
        std::fprintf(stderr, "data set: building %u players into %s\n", players, path.c_str());
        { gameserver::SqliteStorage schema(path); }
        Db db(path);
        // Written once in key order and checked only when complete: no journal needed.
        db.exec("PRAGMA journal_mode = OFF");
        db.exec("PRAGMA synchronous = OFF");
        // A negative size counts KiB, not pages: about 1 GB.
        db.exec("PRAGMA cache_size = -1000000");
        // Friend ids arrive out of order for this index, so it is built in one go after the
        // inserts. The name and column must match the CREATE INDEX below.
        db.exec("DROP INDEX facebook_friends_by_friend");
        // One transaction for all rows; a commit per row would be far slower.
        db.exec("BEGIN");
        sqlite3_stmt* user = db.prepare(
            "INSERT INTO users (uid, device_id, nickname, country, character_id, facebook_uid, "
            "facebook_expires,"
            " created_at, last_login, facebook_verified) VALUES (?1, ?2, ?3, 'US', 1, ?4, 0, 1, 1, 0)");
        sqlite3_stmt* session =
            db.prepare("INSERT INTO sessions (uid, token_digest, expires_at) VALUES (?1, ?2, 4102444800000)");
        sqlite3_stmt* listed =
            db.prepare("INSERT INTO facebook_friends (uid, friend_facebook_uid) VALUES (?1, ?2)");
        sqlite3_stmt* link = db.prepare("INSERT INTO friend_links (uid, friend_uid) VALUES (?1, ?2)");
        sqlite3_stmt* score =
            db.prepare("INSERT INTO scores (level, uid, score, achieved_at) VALUES (?1, ?2, ?3, ?4)");
        for (uint32_t uid = 1; uid <= players; ++uid) {
            std::string device = deviceId(uid);
            std::string nickname = "Player " + std::to_string(uid);
            sqlite3_bind_int64(user, 1, uid);
            sqlite3_bind_text(user, 2, device.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(user, 3, nickname.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(user, 4, static_cast<int64_t>(facebookId(uid)));
            db.run(user);
            // Qualified because the local statement `session` hides the method of that name.
            std::string digest = gameserver::SessionToken::digest(ServerDataset::session(uid));
            sqlite3_bind_int64(session, 1, uid);
            sqlite3_bind_text(session, 2, digest.c_str(), -1, SQLITE_TRANSIENT);
            db.run(session);
            // Each friend is stored twice: by Facebook id in the listed table, by uid in the
            // links.
            for (uint32_t other : friendsOf(uid, players)) {
                sqlite3_bind_int64(listed, 1, uid);
                sqlite3_bind_int64(listed, 2, static_cast<int64_t>(facebookId(other)));
                db.run(listed);
                sqlite3_bind_int64(link, 1, uid);
                sqlite3_bind_int64(link, 2, other);
                db.run(link);
            }
            progress("players and friends", uid, players);
        }
        for (uint32_t level = kFirstLevel; level < kFirstLevel + kLevels; ++level) {
            auto maximum = maxima.find(level);
            // A given maximum must be at least 1, as it divides below.
            uint32_t top = maximum == maxima.end() ? 1000 : maximum->second;
            for (uint32_t uid = 1; uid <= players; ++uid) {
                sqlite3_bind_int64(score, 1, level);
                sqlite3_bind_int64(score, 2, uid);
                // Spreads scores over 1..top, the same in each build: uid 1 on level 1001 with top
                // 1000 gives (7919 + 1001) % 1000 + 1 = 921. In 32 bits the product would overflow
                // beyond some 542,000 players.
                sqlite3_bind_int64(score, 3, (static_cast<uint64_t>(uid) * 7919 + level) % top + 1);
                sqlite3_bind_int64(score, 4, 1767225600000 + uid);
                db.run(score);
            }
            progress("scores", level - kFirstLevel + 1, kLevels);
        }
        db.exec("COMMIT");
        std::fprintf(stderr, "data set: indexing who listed whom\n");
        db.exec("CREATE INDEX facebook_friends_by_friend ON facebook_friends(friend_facebook_uid)");
        // After the index exists, so that the query planner's statistics cover it.
        db.exec("ANALYZE");
        // Must follow COMMIT, as the mode cannot change to WAL inside a transaction. It is stored
        // in the file, so later connections open it in WAL mode.
        db.exec("PRAGMA journal_mode = WAL");
    }
};
