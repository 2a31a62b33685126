/*
 * Runs one set of storage tests against both SQLite and PostgreSQL, and adds tests for behaviour
 * that belongs to one of them. StorageTest picks a Backend from the test parameter before each
 * test, and that backend opens storages on one database, so a test can close a store and open the
 * same data again. Tests then work through transactions: begin to write, beginRead to read, commit
 * to keep what was written, while dropping a transaction uncommitted rolls it back. The backend
 * reads and sets the schema version over a connection of its own, beside the storage under test.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "PostgresCluster.h"
#include "PostgresStorage.h"
#include "SqliteStorage.h"
#include "StorageError.h"
#include "server/TempDirectory.h"

using namespace gameserver;

namespace {

// One store under test: a fresh, empty one per test, and its schema version seen from outside.
class Backend {
public:
    // The fixture deletes backends through a pointer to this class, so the destructor must be
    // virtual for the members of the derived backend to be destroyed.
    virtual ~Backend() = default;
    // May be called more than once in a test; each call gives a new storage on the same database.
    virtual std::unique_ptr<Storage> open() = 0;
    virtual int schemaVersion() = 0;
    virtual void setSchemaVersion(int version) = 0;
    virtual int currentVersion() const = 0;
};

class SqliteBackend : public Backend {
public:
    std::unique_ptr<Storage> open() override { return std::make_unique<SqliteStorage>(path_); }
    // Opens a second handle on the same file, so the version comes from the database itself and
    // not from what the storage reports. The result is -1 when the query gives no row.
    int schemaVersion() override {
        sqlite3* db = nullptr;
        sqlite3_open(path_.c_str(), &db);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr);
        int version = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
        // The statement has to go before the handle: sqlite3_close refuses to close a connection
        // that still has one.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return version;
    }
    void setSchemaVersion(int version) override {
        sqlite3* db = nullptr;
        sqlite3_open(path_.c_str(), &db);
        sqlite3_exec(db, ("PRAGMA user_version = " + std::to_string(version)).c_str(), nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
    }
    int currentVersion() const override { return SqliteStorage::kSchemaVersion; }
    // The reference is good for as long as the backend lives.
    const std::string& path() const { return path_; }

private:
    TempDirectory dir_;
    // Built from dir_, which must therefore stay declared above it, since members are initialised
    // in the order of declaration.
    std::string path_ = dir_.file("game.db");
};

class PostgresBackend : public Backend {
public:
    // The database is made once per backend; storages and version queries then share its address,
    // which is what lets a test reopen its data.
    PostgresBackend() : address_(PostgresCluster::shared().freshDatabase()) {}
    std::unique_ptr<Storage> open() override { return std::make_unique<PostgresStorage>(address_); }
    int schemaVersion() override {
        PostgresConnection db(address_);
        // Expects the version in the first column of the first row.
        return static_cast<int>(db.run("SELECT version FROM schema_version", {}).integer(0, 0));
    }
    void setSchemaVersion(int version) override {
        PostgresConnection db(address_);
        db.run("UPDATE schema_version SET version = $1", {std::to_string(version)});
    }
    int currentVersion() const override { return PostgresStorage::kSchemaVersion; }

private:
    std::string address_;
};

// The parameter names the database. "postgresql" selects the cluster, and any other value falls to
// SQLite.
class StorageTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "postgresql") {
            // A fatal failure in SetUp makes GoogleTest skip the test body, so backend_ is never
            // used while it is still null.
            if (PostgresCluster::shared().address().empty())
                GTEST_FAIL() << "the PostgreSQL cluster did not start";
            backend_ = std::make_unique<PostgresBackend>();
        } else {
            backend_ = std::make_unique<SqliteBackend>();
        }
    }

    Backend& backend() { return *backend_; }

    // A bound player with the given Facebook friends.
    uint32_t player(StorageTransaction& tx, const std::string& device, uint64_t facebookUid,
                    const std::vector<uint64_t>& friends = {}) {
        // The device name serves as nickname too. A facebookUid of 0 leaves the player unbound,
        // though the friends list is still stored, which the tests use for players who list others
        // without being linked.
        uint32_t uid = tx.createUser(device, device, "US", 1);
        if (facebookUid != 0) tx.bindFacebook(uid, facebookUid, "", 0, false, 1);
        tx.setFacebookFriends(uid, friends);
        return uid;
    }

public:
    // Public and static so that a plain TEST outside this fixture can call it. The order of the
    // users is kept, so comparisons also check sorting.
    static std::vector<uint32_t> uids(const std::vector<UserRecord>& users) {
        std::vector<uint32_t> result;
        for (const UserRecord& user : users) result.push_back(user.uid);
        return result;
    }

protected:
    std::unique_ptr<Backend> backend_;
};

}  // namespace

// The parameter itself ends the test name, as in Backends/StorageTest.Name/sqlite. GoogleTest
// allows only letters, digits and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Backends, StorageTest, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST_P(StorageTest, CreatesAVersionedSchemaAndKeepsDataAcrossOpens) {
    {
        // The block destroys the transaction and then its storage, so the second open below has to
        // find the data in the database and not in memory.
        std::unique_ptr<Storage> storage = backend().open();
        auto tx = storage->begin();
        tx->createUser("device-1", "Ann", "US", 100);
        tx->commit();
    }
    EXPECT_EQ(backend().schemaVersion(), backend().currentVersion());
    std::unique_ptr<Storage> reopened = backend().open();
    auto tx = reopened->begin();
    std::optional<UserRecord> user = tx->userByDevice("device-1");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->nickname, "Ann");
    // A new player starts with character 1, and a facebookUid of 0 stands for not bound.
    EXPECT_EQ(user->characterId, 1u);
    EXPECT_EQ(user->facebookUid, 0u);
}

TEST_P(StorageTest, RefusesADatabaseOfANewerServer) {
    // The first open creates the schema, so that there is a stored version to raise; its storage
    // is dropped at once.
    backend().open();
    backend().setSchemaVersion(backend().currentVersion() + 1);
    EXPECT_THROW(backend().open(), StorageError);
}

// SQLite opens such a file without complaint and looks at the header only on first use, so the
// constructor has to touch the database to notice.
TEST(SqliteStorage, RefusesAFileThatIsNotADatabase) {
    TempDirectory dir;
    std::string path = dir.file("game.db");
    FILE* file = fopen(path.c_str(), "wb");
    fputs("this is not an SQLite database, just some text that is long enough to be a header.....", file);
    fclose(file);
    EXPECT_THROW(SqliteStorage storage(path), StorageError);
}

TEST(PostgresStorage, RefusesAnAddressWhereNothingAnswersAtOnce) {
    // Port 1 on loopback: refused at once, never a wait for a time-out.
    EXPECT_THROW(PostgresStorage storage("postgresql://vexmoor@127.0.0.1:1/vexmoor"), StorageError);
    EXPECT_TRUE(PostgresStorage::isAddress("postgres://u@h:5432/db"));
    EXPECT_FALSE(PostgresStorage::isAddress("/var/lib/vexmoor/postgresql.db"));
}

// Leaves two idle connections in the pool, restarts the server under them, and then needs both
// again at the same time.
TEST(PostgresStorage, ConnectionsCutByARestartAreReplacedWithoutFailingARequest) {
    PostgresCluster& cluster = PostgresCluster::shared();
    ASSERT_FALSE(cluster.address().empty()) << "the PostgreSQL cluster did not start";
    PostgresStorage storage(cluster.freshDatabase());
    {
        // Two connections in the pool, the reader's with an end nobody waited for.
        auto writer = storage.begin();
        uint32_t ann = writer->createUser("ann", "Ann", "US", 1);
        auto reader = storage.beginRead();
        // The writer has not committed, so the reader finds nobody. The two transactions are open
        // together, which is what takes two connections.
        EXPECT_FALSE(reader->userById(ann));
        writer->commit();
        reader->commit();
    }
    ASSERT_TRUE(cluster.control("restart"));
    auto reader = storage.beginRead();
    EXPECT_TRUE(reader->userByDevice("ann"));
    // The reader is still open, so the writer cannot share its connection and the second cut one
    // must be replaced as well.
    auto writer = storage.begin();
    writer->createUser("bob", "Bob", "US", 2);
    writer->commit();
    reader->commit();
    EXPECT_TRUE(storage.answers());
    EXPECT_TRUE(storage.beginRead()->userByDevice("bob"));
}

TEST(PostgresStorage, KeepsTheIdleConnectionsItIsToldTo) {
    PostgresCluster& cluster = PostgresCluster::shared();
    ASSERT_FALSE(cluster.address().empty()) << "the PostgreSQL cluster did not start";
    std::string address = cluster.freshDatabase();
    // The database name is what follows the last slash of the address; pg_stat_activity is
    // filtered by it below.
    std::string name = address.substr(address.rfind('/') + 1);
    PostgresConnection watcher(address);
    // A closed connection's backend ends a moment after it: the count is read until it settles.
    auto connections = [&](int64_t expected) {
        // No real count is -1, so at least one query runs. The loop then waits 10 ms between
        // tries, about 2 seconds in all, and leaves as soon as the count fits. The query leaves
        // out the watcher's own connection.
        int64_t count = -1;
        for (int attempt = 0; attempt < 200 && count != expected; ++attempt) {
            if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            count = watcher
                        .run(
                            "SELECT count(*) FROM pg_stat_activity WHERE datname = $1 AND pid <> "
                            "pg_backend_pid()",
                            {name})
                        .integer(0, 0);
        }
        // Also returned when the count never settled, so the failing check shows the number that
        // was really there.
        return count;
    };
    // One limit lies below the four transactions opened here and one above.
    for (size_t keep : {size_t{2}, size_t{5}}) {
        PostgresStorage storage(address, keep);
        std::vector<std::unique_ptr<StorageTransaction>> running;
        for (int i = 0; i < 4; ++i) {
            running.push_back(storage.beginRead());
            // A query in each makes sure the transaction is really using its connection before the
            // next one begins.
            running.back()->userById(1);
        }
        // Ends all four together, so the storage has to decide which connections to keep.
        running.clear();
        // Every connection beyond what is kept is closed; the rest wait for the next requests.
        int64_t kept = static_cast<int64_t>(std::min<size_t>(keep, 4));
        // Keeping 2 leaves 2 of the four; keeping 5 leaves 4, as no more were needed.
        EXPECT_EQ(connections(kept), kept) << keep;
    }
}

TEST_P(StorageTest, ATransactionWithoutCommitLeavesNothing) {
    std::unique_ptr<Storage> opened = backend().open();
    Storage& storage = *opened;
    {
        auto tx = storage.begin();
        // The transaction is destroyed at the end of this block without a commit.
        tx->createUser("device-1", "Ann", "US", 100);
    }
    EXPECT_FALSE(storage.begin()->userByDevice("device-1"));
}

TEST_P(StorageTest, StoresSqlLookingTextAsPlainText) {
    std::unique_ptr<Storage> opened = backend().open();
    Storage& storage = *opened;
    // Holds a quote, a statement end, a comment, a double quote, the wildcards % and _, and a
    // backslash as the last character, each of which would change a statement it was pasted into.
    const std::string nasty = "Robert'); DROP TABLE users;-- \"%_\\";
    auto tx = storage.begin();
    uint32_t uid = tx->createUser(nasty, nasty, "' OR 1=1 --", 1);
    EXPECT_EQ(tx->userById(uid)->nickname, nasty);
    EXPECT_EQ(tx->userByDevice(nasty)->uid, uid);
    // Pasted into a query this would match every user; as a plain value it matches no device.
    EXPECT_FALSE(tx->userByDevice("' OR '1'='1"));
    EXPECT_EQ(tx->userById(uid)->country, "' OR 1=1 --");
}

// One listing links both players, but only between players with a Facebook id. Links do not pass
// on: Bob and Cid are both linked to Ann and still not to each other.
TEST_P(StorageTest, FriendsAreWhoeverEitherSideListed) {
    std::unique_ptr<Storage> opened = backend().open();
    Storage& storage = *opened;
    auto tx = storage.begin();
    uint32_t ann = player(*tx, "ann", 100, {200});       // Ann lists Bob
    uint32_t bob = player(*tx, "bob", 200);              // Bob joined later and lists nobody
    uint32_t cid = player(*tx, "cid", 300, {100, 999});  // Cid lists Ann and someone who does not play
    uint32_t dan = player(*tx, "dan", 0, {100});         // Dan lists Ann but has no Facebook id
    player(*tx, "eve", 500);                             // Eve knows nobody

    // The listed id 999 belongs to no player and adds nothing, and Dan's listing does not count
    // because he is unbound.
    EXPECT_EQ(uids(tx->friendsOf(ann)), (std::vector<uint32_t>{bob, cid}));
    EXPECT_EQ(uids(tx->friendsOf(bob)), (std::vector<uint32_t>{ann}));
    EXPECT_EQ(uids(tx->friendsOf(cid)), (std::vector<uint32_t>{ann}));
    EXPECT_TRUE(tx->friendsOf(dan).empty());
    EXPECT_TRUE(tx->areFriends(bob, ann));
    EXPECT_TRUE(tx->areFriends(ann, cid));
    EXPECT_FALSE(tx->areFriends(bob, cid));
    EXPECT_FALSE(tx->areFriends(dan, ann));
}

TEST_P(StorageTest, AFacebookIdBelongsToOnePlayer) {
    std::unique_ptr<Storage> opened = backend().open();
    Storage& storage = *opened;
    auto tx = storage.begin();
    // The largest unsigned 64-bit value does not fit a signed 64-bit column as it stands, so this
    // checks that storing and looking up an id keeps all its bits.
    const uint64_t big = std::numeric_limits<uint64_t>::max();
    uint32_t first = player(*tx, "phone", big);
    EXPECT_EQ(tx->userByFacebookId(big)->uid, first);
    // Binding an id that is already taken moves it: the newer player gets it and the older one
    // goes back to 0.
    uint32_t second = player(*tx, "tablet", big);
    EXPECT_EQ(tx->userByFacebookId(big)->uid, second);
    EXPECT_EQ(tx->userById(first)->facebookUid, 0u);
    EXPECT_EQ(tx->userById(second)->facebookUid, big);
}

TEST_P(StorageTest, RanksFriendsByScoreThenByWhoScoredFirst) {
    std::unique_ptr<Storage> opened = backend().open();
    Storage& storage = *opened;
    auto tx = storage.begin();
    uint32_t me = player(*tx, "me", 1, {2, 3, 4});
    uint32_t late = player(*tx, "late", 2);
    uint32_t early = player(*tx, "early", 3);
    uint32_t low = player(*tx, "low", 4);
    uint32_t stranger = player(*tx, "stranger", 5);
    // Late and Early have the same score, and the last argument is when it was reached: 20 against
    // 10, so Early comes first. The stranger's 10000 must not appear at all.
    tx->setBestScore(late, 1001, 500, 20);
    tx->setBestScore(early, 1001, 500, 10);
    tx->setBestScore(low, 1001, 100, 5);
    tx->setBestScore(me, 1001, 900, 30);
    tx->setBestScore(stranger, 1001, 10000, 1);
    tx->setBestScore(low, 1002, 999, 1);  // another level

    std::vector<uint32_t> order;
    std::vector<uint32_t> ranks;
    // Asks for ten rows from the start, plus the entries at places 2 and 7. With four players
    // ranked, place 7 does not exist and is left out of the marks.
    RankingPage page = tx->rankingPage(me, 1001, 0, 10, {2, 7});
    for (const RankedScore& entry : page.rows) {
        order.push_back(entry.user.uid);
        ranks.push_back(entry.rank);
    }
    EXPECT_EQ(order, (std::vector<uint32_t>{me, early, late, low}));
    // Equal scores share a rank and the next rank skips ahead: 900, 500, 500, 100 give 1, 2, 2, 4.
    EXPECT_EQ(ranks, (std::vector<uint32_t>{1, 2, 2, 4}));
    EXPECT_EQ(page.total, 4u);
    ASSERT_TRUE(page.me);
    EXPECT_EQ(page.me->score, 900u);
    ASSERT_EQ(page.marks.size(), 1u);
    EXPECT_EQ(page.marks.at(2).user.uid, early);
    // A page further on holds only its own places; the player's entry still comes along.
    RankingPage second = tx->rankingPage(me, 1001, 2, 2, {});
    ASSERT_EQ(second.rows.size(), 2u);
    EXPECT_EQ(second.rows[0].user.uid, late);
    // Skipping two rows starts at place 3. A place numbers the rows one by one, so Late has place
    // 3 here though the rank is 2.
    EXPECT_EQ(second.rows[0].place, 3u);
    ASSERT_TRUE(second.me);
    EXPECT_EQ(second.me->place, 1u);
    // A page past the end without the player's own entry still knows how long the ranking is.
    RankingPage beyond = tx->rankingPage(me, 1002, 5, 2, {});
    EXPECT_TRUE(beyond.rows.empty());
    EXPECT_FALSE(beyond.me);
    // Only Low has a score on level 1002, so the total is 1 even though the page skips past it.
    EXPECT_EQ(beyond.total, 1u);
    EXPECT_EQ(tx->bestScore(low, 1002), 999u);
    EXPECT_FALSE(tx->bestScore(me, 1002));
}

// Requests are kept once per pair of players, while gifts add up. Arguments run from sender to
// receiver, so the gift that answers Ann's request goes the other way, from Bob to Ann.
TEST_P(StorageTest, LifeMessagesFlowFromRequestToGift) {
    std::unique_ptr<Storage> opened = backend().open();
    Storage& storage = *opened;
    auto tx = storage.begin();
    uint32_t ann = player(*tx, "ann", 1);
    uint32_t bob = player(*tx, "bob", 2);
    tx->addLifeRequest(ann, bob, 10);
    tx->addLifeRequest(ann, bob, 11);  // asking again does not add a second request
    EXPECT_EQ(uids(tx->lifeRequestsTo(bob)), (std::vector<uint32_t>{ann}));
    EXPECT_TRUE(tx->removeLifeRequest(ann, bob));
    // The result tells whether there was a request to remove, so the second call returns false.
    EXPECT_FALSE(tx->removeLifeRequest(ann, bob));
    tx->addLifeGift(bob, ann, 12);
    tx->addLifeGift(bob, ann, 13);
    // Bob is listed once although two of his gifts are waiting.
    EXPECT_EQ(uids(tx->giversTo(ann)), (std::vector<uint32_t>{bob}));
    // One call accepts all gifts from that giver and returns how many there were; nothing is left
    // for the next.
    EXPECT_EQ(tx->acceptLifeGifts(bob, ann), 2u);
    EXPECT_EQ(tx->acceptLifeGifts(bob, ann), 0u);
    EXPECT_TRUE(tx->giversTo(ann).empty());
}

TEST_P(StorageTest, ReadersRunBesideTheWriterAndCannotWrite) {
    std::unique_ptr<Storage> opened = backend().open();
    Storage& storage = *opened;
    auto writer = storage.begin();
    uint32_t ann = writer->createUser("ann", "Ann", "US", 1);
    auto before = storage.beginRead();
    // This read also fixes the state the reader keeps, so it must come before the commit for the
    // later check on the same transaction to mean anything.
    EXPECT_FALSE(before->userById(ann));  // not committed yet, and the reader did not wait
    writer->commit();
    writer.reset();
    EXPECT_FALSE(before->userById(ann));  // a reader keeps the state it started reading
    auto after = storage.beginRead();
    EXPECT_TRUE(after->userById(ann));
    // The same call works on a transaction from begin; one from beginRead must refuse it by
    // throwing.
    EXPECT_THROW(after->createUser("bob", "Bob", "US", 2), StorageError);
}

TEST_P(StorageTest, FriendLinksFollowBindingsThatMove) {
    std::unique_ptr<Storage> opened = backend().open();
    Storage& storage = *opened;
    auto tx = storage.begin();
    uint32_t ann = player(*tx, "ann", 100, {200});
    uint32_t bob = player(*tx, "bob", 200);
    // Ann listed id 200 before Bob was bound to it, so the link has to appear when he binds.
    EXPECT_EQ(uids(tx->friendsOf(bob)), (std::vector<uint32_t>{ann}));
    // Bob's id moves to a new device: the old one loses the friends, the new one has them.
    uint32_t bobsTablet = player(*tx, "bob-tablet", 200);
    EXPECT_TRUE(tx->friendsOf(bob).empty());
    EXPECT_EQ(uids(tx->friendsOf(ann)), (std::vector<uint32_t>{bobsTablet}));
    // Ann takes another Facebook id: nobody listed it, and her own list still names Bob's.
    tx->bindFacebook(ann, 101, "", 0, false, 2);
    EXPECT_EQ(uids(tx->friendsOf(bobsTablet)), (std::vector<uint32_t>{ann}));
    // Ann's list was the only thing joining the two, so emptying it removes the link on both
    // sides.
    tx->setFacebookFriends(ann, {});
    EXPECT_TRUE(tx->friendsOf(bobsTablet).empty());
    EXPECT_TRUE(tx->friendsOf(ann).empty());
}

TEST_P(StorageTest, WritersSharingADiskFlushKeepTheirOwnOutcome) {
    std::unique_ptr<Storage> opened = backend().open();
    Storage& storage = *opened;
    // 320 transactions in all, of which 240 commit and 80 are dropped, 10 in each thread.
    const int kThreads = 8, kEach = 40;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value, since the loop goes on changing t while the
        // threads run.
        threads.emplace_back([&storage, t] {
            for (int i = 0; i < kEach; ++i) {
                auto tx = storage.begin();
                // Thread and step make each device name unique, so writers never clash over a name
                // and each outcome can be looked up afterwards.
                tx->createUser("t" + std::to_string(t) + "-" + std::to_string(i), "P", "US", 1);
                if (i % 4 != 3) tx->commit();  // every fourth one is dropped and rolled back
            }
        });
    }
    // Reading starts once all writers are done; a reader begun earlier would miss their later
    // commits.
    for (std::thread& thread : threads) thread.join();
    auto tx = storage.beginRead();
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kEach; ++i) {
            // Both directions count: a committed user must be there, and a dropped one must not
            // have been carried along by another writer's commit.
            EXPECT_EQ(tx->userByDevice("t" + std::to_string(t) + "-" + std::to_string(i)).has_value(),
                      i % 4 != 3)
                << t << " " << i;
        }
    }
}

TEST(SqliteStorage, AFileOfTheFirstVersionGainsFriendLinksAndMilliseconds) {
    // Used for its temporary path and for reading the version; its open is not called, so the file
    // starts out with only what the script below puts in it.
    SqliteBackend backend;
    const std::string& path_ = backend.path();
    // What the first server wrote: friends only as lists, times in seconds.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        const char* v1 = R"sql(
CREATE TABLE users (uid INTEGER PRIMARY KEY AUTOINCREMENT, device_id TEXT NOT NULL UNIQUE,
    nickname TEXT NOT NULL, country TEXT NOT NULL, character_id INTEGER NOT NULL DEFAULT 1,
    facebook_uid INTEGER UNIQUE, facebook_expires REAL, created_at INTEGER NOT NULL,
    last_login INTEGER NOT NULL);
CREATE TABLE sessions (uid INTEGER PRIMARY KEY, token_digest TEXT NOT NULL, expires_at INTEGER NOT NULL);
CREATE TABLE push_tokens (uid INTEGER PRIMARY KEY, token TEXT NOT NULL, device_id TEXT NOT NULL,
    updated_at INTEGER NOT NULL);
CREATE TABLE facebook_friends (uid INTEGER NOT NULL, friend_facebook_uid INTEGER NOT NULL,
    PRIMARY KEY (uid, friend_facebook_uid)) WITHOUT ROWID;
CREATE INDEX facebook_friends_by_friend ON facebook_friends(friend_facebook_uid);
CREATE TABLE scores (level INTEGER NOT NULL, uid INTEGER NOT NULL, score INTEGER NOT NULL,
    achieved_at INTEGER NOT NULL, PRIMARY KEY (level, uid)) WITHOUT ROWID;
CREATE TABLE life_requests (to_uid INTEGER NOT NULL, from_uid INTEGER NOT NULL, asked_at INTEGER NOT NULL,
    PRIMARY KEY (to_uid, from_uid)) WITHOUT ROWID;
CREATE TABLE life_gifts (id INTEGER PRIMARY KEY AUTOINCREMENT, to_uid INTEGER NOT NULL,
    from_uid INTEGER NOT NULL, given_at INTEGER NOT NULL);
INSERT INTO users (uid, device_id, nickname, country, facebook_uid, created_at, last_login) VALUES
    (1, 'ann', 'Ann', 'US', 100, 10, 10), (2, 'bob', 'Bob', 'US', 200, 10, 10), (3, 'cid', 'Cid', 'US', NULL, 10, 10);
INSERT INTO facebook_friends VALUES (1, 200), (3, 100);
INSERT INTO scores VALUES (1001, 2, 500, 20);
INSERT INTO sessions VALUES (1, 'digest', 30);
PRAGMA user_version = 1;
)sql";
        ASSERT_EQ(sqlite3_exec(db, v1, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        // Closed first, so that the storage below opens a finished file with no other connection
        // on it.
        sqlite3_close(db);
    }
    // The constructor does the upgrade, so the version and the data can be checked right after it.
    SqliteStorage storage(path_);
    EXPECT_EQ(backend.schemaVersion(), SqliteStorage::kSchemaVersion);
    auto tx = storage.beginRead();
    EXPECT_EQ(StorageTest::uids(tx->friendsOf(1)), (std::vector<uint32_t>{2}));  // Cid is not bound
    // Bob listed nobody; his link comes from Ann's old list, so the upgrade must fill in both
    // directions.
    EXPECT_EQ(StorageTest::uids(tx->friendsOf(2)), (std::vector<uint32_t>{1}));
    // The script stored 30 seconds, which reads back as 30000 milliseconds.
    EXPECT_EQ(tx->session(1)->expiresAt, 30000);
    RankingPage page = tx->rankingPage(1, 1001, 0, 10, {});
    ASSERT_EQ(page.rows.size(), 1u);
    // Bob's old score shows up in Ann's ranking, which needs both the score and the new link to
    // have survived.
    EXPECT_EQ(page.rows[0].user.uid, 2u);
    // The old table has no such column, so users from before count as not verified.
    EXPECT_FALSE(tx->userById(1)->facebookVerified);
}
