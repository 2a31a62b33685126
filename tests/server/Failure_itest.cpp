// A store that fails mid-request, and input nobody would send on purpose.
#include "ServerFixture.h"

#include <sqlite3.h>

#include <random>

namespace {

// Opens a connection of its own to the database file, next to the one the running server uses, so
// a test can change the schema behind the server's back. The function returns void because
// ASSERT_EQ needs that. A failed open leaves this helper but not the test that called it.
void runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

}  // namespace

using FailureTest = ServerFixture;

TEST_F(FailureTest, AStoreFailureChangesNothingAndSaysSo) {
    Player ann = facebookPlayer("ann", 100, "[200]");
    Player bob = facebookPlayer("bob", 200, "[]");
    // Bob's Facebook id is 200, so this puts one request in his list. Without it the gift below
    // would have no request to answer and nothing to undo.
    ASSERT_EQ(call(ann, "/friend/asklife/v1.0", "fbuids=[200]").status(), 1u);
    // Giving answers the request first and then records the gift, which now fails.
    runSql(dir_.file("game.db"), "DROP TABLE life_gifts");

    Answer answer = call(bob, "/friend/givelife/v1.0", "fuids=[" + std::to_string(ann.uid) + "]");
    EXPECT_EQ(answer.http, 500);
    EXPECT_EQ(answer.status(), 4u);
    EXPECT_EQ(answer.json["RESULT"]["MSG"].asString(), "storage failure");  // no SQL details for clients
    // The request was already marked as answered when recording the gift failed. It can be listed
    // again only if both steps are undone together.
    EXPECT_EQ(call(bob, "/friend/asklife/received/v1.0").json["FRIENDS"].size(),
              1u);  // the request is still there

    // The log is read after the server has stopped. It must carry the SQL detail that the client's
    // answer left out.
    stopServer();
    EXPECT_NE(log_.str().find("POST /friend/givelife/v1.0 500 (sqlite prepare: no such table: life_gifts)"),
              std::string::npos)
        << log_.str();
}

TEST_F(FailureTest, RandomBodiesAlwaysGetAnAnswer) {
    Player ann = facebookPlayer("ann", 100, "[200]");
    const std::vector<std::string> names = {
        "lv",       "page",        "score",  "fuids",     "fbuids",  "token",          "deviceid",   "mac",
        "nickname", "facebookuid", "userid", "sessionid", "version", "expirationdate", "accesstoken"};
    // These go into the body as they stand, without encoding, so "%", "=" and "+" reach the form
    // parser raw. 18446744073709551616 is 2^64, one more than a 64-bit unsigned number can hold.
    // Ann's real session and uid are in the list so that some fields hold valid values.
    const std::vector<std::string> values = {"",
                                             "0",
                                             "1001",
                                             "-1",
                                             "18446744073709551616",
                                             "[1,2]",
                                             "[",
                                             "%",
                                             "%00",
                                             "%FF",
                                             "1.5",
                                             "[\"1\"]",
                                             "[,,]",
                                             "nan",
                                             "+",
                                             "=",
                                             "%E5%B0%8F",
                                             ann.session,
                                             std::to_string(ann.uid),
                                             std::string(3000, '9')};
    const char* const paths[] = {
        "/user/login/v1.0",           "/user/iospush/create/v1.0",       "/friend/bind/facebook/v1.0",
        "/ranking/level/friend/v1.0", "/ranking/upload/levelscore/v1.0", "/friend/asklife/v1.0",
        "/friend/givelife/v1.0",      "/friend/givelife/accept/v1.0",    "/friend/asklife/received/v1.0",
        "/friend/givelife/list/v1.0",
    };
    // The fixed seed makes a rerun of the same build draw the same fields and paths, so a failure
    // can be repeated.
    std::mt19937 random(17);
    for (int i = 0; i < 400; ++i) {
        std::string body;
        // Gives 0 to 7 fields, so empty bodies occur too, and a name may be drawn twice.
        int fields = static_cast<int>(random() % 8);
        for (int f = 0; f < fields; ++f) {
            // The remainder is zero about one time in five, which doubles the separator and leaves
            // an empty piece between two fields.
            if (!body.empty()) body += random() % 5 ? "&" : "&&";
            body += names[random() % names.size()] + "=" + values[random() % values.size()];
        }
        // About a third of the bodies end with Ann's real credentials, to get past the session
        // check into the handlers. If userid or sessionid was drawn above as well, the body has
        // that name twice.
        if (random() % 3 == 0) body += "&userid=" + std::to_string(ann.uid) + "&sessionid=" + ann.session;
        const char* path = paths[random() % std::size(paths)];
        // Calls the service directly, without HTTP, so what is tested is the handling of the body
        // and not the transport.
        gameserver::Reply reply = service_->handle(path, body);
        ASSERT_TRUE(reply.body["RESULT"]["STATUS"].isUInt()) << path << " " << body;
        ASSERT_TRUE(reply.body["RESULT"]["MSG"].isString()) << path << " " << body;
        // Bad input has to be refused as the sender's mistake. An internal error here means that
        // some value got as far as code that could not cope with it.
        ASSERT_NE(reply.status(), gameserver::ReplyStatus::InternalError) << path << " " << body;
    }
    // The server still serves its player afterwards.
    EXPECT_EQ(call(ann, "/friend/givelife/list/v1.0").status(), 1u);
}
