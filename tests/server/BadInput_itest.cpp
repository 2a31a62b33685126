// Whatever arrives from the network, the server answers in the game's format and keeps serving.
#include "ServerFixture.h"

#include <algorithm>

using BadInputTest = ServerFixture;

// Sends the running server requests it must refuse, or must take literally, and checks the HTTP
// code, the STATUS in the JSON and often the message. Most tests then look past the answer, at the
// ranking, the stored user or a further login, to see that nothing was changed or broken. The log
// test is the one that depends on order: it stops the server before it reads what was logged.
TEST_F(BadInputTest, MissingOrMistypedFieldsAreRefused) {
    Player ann = facebookPlayer("device-A", 100, "[]");
    struct Case {
        const char* path;
        const char* params;
        const char* message;
    };
    // Each row spoils one field and leaves the others the request needs in good order, so the
    // message can name just that field. Levels 999 and 1000 are refused while 1001 passes, as the
    // ranking call after the loop shows. 4294967296 is 2 to the 32nd, one more than an unsigned
    // 32-bit number holds. The %0A in the token decodes to a line break.
    const Case cases[] = {
        {"/user/iospush/create/v1.0", "deviceid=x", "missing field: token"},
        {"/user/iospush/create/v1.0", "token=a%0Ab", "invalid field: token"},
        {"/friend/bind/facebook/v1.0", "accesstoken=t&fbuids=[]", "missing field: facebookuid"},
        {"/friend/bind/facebook/v1.0", "facebookuid=0&accesstoken=t&fbuids=[]", "invalid field: facebookuid"},
        {"/friend/bind/facebook/v1.0", "facebookuid=abc&accesstoken=t&fbuids=[]",
         "invalid field: facebookuid"},
        {"/friend/bind/facebook/v1.0", "facebookuid=1&fbuids=[]", "missing field: accesstoken"},
        {"/friend/bind/facebook/v1.0", "facebookuid=1&accesstoken=t", "missing field: fbuids"},
        {"/friend/bind/facebook/v1.0", "facebookuid=1&accesstoken=t&fbuids={}", "invalid field: fbuids"},
        {"/friend/bind/facebook/v1.0", "facebookuid=1&accesstoken=t&fbuids=[]&expirationdate=soon",
         "invalid field: expirationdate"},
        {"/ranking/level/friend/v1.0", "page=0", "missing field: lv"},
        {"/ranking/level/friend/v1.0", "lv=1001", "missing field: page"},
        {"/ranking/level/friend/v1.0", "lv=abc&page=0", "invalid field: lv"},
        {"/ranking/level/friend/v1.0", "lv=1000&page=0", "invalid field: lv"},
        {"/ranking/level/friend/v1.0", "lv=999&page=0", "invalid field: lv"},
        {"/ranking/level/friend/v1.0", "lv=1001&page=-1", "invalid field: page"},
        {"/ranking/level/friend/v1.0", "lv=1001&page=4294967296", "invalid field: page"},
        {"/ranking/upload/levelscore/v1.0", "lv=1001", "missing field: score"},
        {"/ranking/upload/levelscore/v1.0", "lv=1001&score=-5.000000", "invalid field: score"},
        {"/ranking/upload/levelscore/v1.0", "lv=1001&score=1e9", "invalid field: score"},
        {"/ranking/upload/levelscore/v1.0", "lv=1001&score=nan", "invalid field: score"},
        {"/ranking/upload/levelscore/v1.0", "lv=1001&score=4294967296.000000", "invalid field: score"},
        {"/friend/asklife/v1.0", "", "missing field: fbuids"},
        {"/friend/asklife/v1.0", "fbuids=100", "invalid field: fbuids"},
        {"/friend/givelife/v1.0", "fuids=[1.5]", "invalid field: fuids"},
        {"/friend/givelife/v1.0", "fuids=[\"x\"]", "invalid field: fuids"},
        {"/friend/givelife/accept/v1.0", "", "missing field: fuids"},
        {"/friend/givelife/accept/v1.0", "fuids=[-3]", "invalid field: fuids"},
    };
    for (const Case& c : cases) {
        Answer answer = call(ann, c.path, c.params);
        EXPECT_EQ(answer.status(), 0u) << c.path << " " << c.params;
        EXPECT_EQ(answer.http, 400) << c.path << " " << c.params;
        EXPECT_EQ(answer.json["RESULT"]["MSG"].asString(), c.message) << c.path << " " << c.params;
    }
    // None of it changed anything.
    EXPECT_EQ(ranking(ann, 1001, 0).json["ME"]["COINSGEMS"].asUInt(), 0u);
    // Rows with facebookuid=1 would have replaced the 100 bound at the start if the server had
    // stored the id before checking the other fields.
    EXPECT_EQ(storage_->begin()->userById(ann.uid)->facebookUid, 100u);
}

TEST_F(BadInputTest, LoginNeedsADeviceIdentity) {
    // The deviceid key is present but empty, and that is answered as missing, not as invalid.
    Answer answer = post("/user/login/v1.0", "country=US&deviceid=&mac=&nickname=x&" + common(Player()));
    EXPECT_EQ(answer.status(), 0u);
    EXPECT_EQ(answer.json["RESULT"]["MSG"].asString(), "missing field: deviceid");
    Answer blank = post("/user/login/v1.0", "deviceid=has%20blank&" + common(Player()));
    EXPECT_EQ(blank.json["RESULT"]["MSG"].asString(), "invalid field: deviceid");
    // A device id of 300 characters is refused too; only the status is checked here.
    EXPECT_EQ(post("/user/login/v1.0", "deviceid=" + std::string(300, 'd')).status(), 0u);
}

TEST_F(BadInputTest, MalformedBodiesAndUnknownPathsGetStatusZero) {
    struct Case {
        // Shown on failure in place of the body, which may hold bytes that do not print.
        const char* name;
        std::string path;
        std::string body;
        int http;
    };
    // The binary row gives its length of 6 because the text begins with a zero byte; without the
    // length the string would come out empty. In the first row, %zz is no escape because z is not
    // a hex digit.
    const Case cases[] = {
        {"bad escape", "/user/login/v1.0", "deviceid=%zz", 400},
        {"duplicate field", "/user/login/v1.0", "deviceid=a&deviceid=b", 400},
        {"binary", "/user/login/v1.0", std::string("\0\xff\x01=&%", 6), 400},
        {"unknown path", "/user/logout/v1.0", "deviceid=a", 404},
        {"path with a query", "/nothing?x=1", "", 404},
    };
    for (const Case& c : cases) {
        Answer answer = post(c.path, c.body);
        EXPECT_EQ(answer.http, c.http) << c.name;
        EXPECT_EQ(answer.status(), 0u) << c.name;
    }
    // A known path asked for with GET gives 405, while an unknown path gives 404 whatever the
    // method.
    Answer get = parse(client_->Get("/user/login/v1.0"));
    EXPECT_EQ(get.http, 405);
    EXPECT_EQ(get.status(), 0u);
    Answer unknownGet = parse(client_->Get("/favicon.ico"));
    EXPECT_EQ(unknownGet.http, 404);
    EXPECT_EQ(unknownGet.status(), 0u);
}

TEST_F(BadInputTest, HugeBodiesAreRefusedAndTheServerGoesOn) {
    // Twice the limit, so the body is over it whatever the limit is set to.
    std::string huge = "deviceid=" + std::string(2 * gameserver::GameHttpServer::kMaxBodyBytes, 'x');
    httplib::Result result = client_->Post("/user/login/v1.0", huge, "application/x-www-form-urlencoded");
    if (result) {  // the server may also just close the connection after answering
        EXPECT_EQ(result->status, 413);
        EXPECT_NE(result->body.find("\"STATUS\":0"), std::string::npos) << result->body;
    }
    // A new client makes a new connection, so the login does not depend on the state the refused
    // upload left the old one in.
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    EXPECT_EQ(loginAnswer("device-A").status(), 1u);

    // The largest body the game itself can send (a 100 KiB parameter text) is accepted.
    Player ann = facebookPlayer("device-B", 100, "[]");
    // Each id with its comma takes 15 characters, so the loop adds 6667 of them and ends with a
    // text of 100006 characters.
    std::string friends = "[";
    while (friends.size() < 100000) friends += "12345678901234,";
    // The last comma becomes the closing bracket, which keeps the list valid JSON.
    friends.back() = ']';
    EXPECT_NE(bind(ann, 100, friends, "Ann").status(), 1u);  // more ids than Facebook allows friends
    std::string manyFriends = "[";
    // Exactly 5000 different ids of 15 digits, about 80,000 characters in all, must be accepted.
    // They are also far too large for 32 bits.
    for (int i = 1; i <= 5000; ++i) manyFriends += std::to_string(100000000000000 + i) + ",";
    manyFriends.back() = ']';
    Answer bound = bind(ann, 100, manyFriends, "Ann");
    EXPECT_EQ(bound.status(), 1u) << bound.json["RESULT"]["MSG"].asString();
}

TEST_F(BadInputTest, SqlLookingValuesAreStoredAsPlainText) {
    const std::string nickname = "Robert'); DROP TABLE users;--";
    // This is the percent-encoded form of the nickname above: %27 is the quote, %29 would be the
    // bracket but is sent as it is, %3B is the semicolon and %20 the blank.
    Answer answer = loginAnswer("device-%27%3B--", "Robert%27)%3B%20DROP%20TABLE%20users%3B--");
    ASSERT_EQ(answer.status(), 1u);
    EXPECT_EQ(answer.json["USER_GAMEINFO"]["NICKNAME"].asString(), nickname);
    // Looking the user up by the decoded id shows that the quote and semicolon reached the table
    // unchanged.
    EXPECT_EQ(storage_->begin()->userByDevice("device-';--")->nickname, nickname);
    // The same device logging in again must find the same player. That also means no id is used up
    // here, which the check below relies on when it expects the next UID to be one higher.
    EXPECT_EQ(loginAnswer("device-%27%3B--").json["USER_GAMEINFO"]["UID"],
              answer.json["USER_GAMEINFO"]["UID"]);
    // A device id that would match every row if it were pasted into SQL is just a new device.
    EXPECT_EQ(loginAnswer("%27OR%271%27%3D%271").json["USER_GAMEINFO"]["UID"].asUInt(),
              answer.json["USER_GAMEINFO"]["UID"].asUInt() + 1);
}

TEST_F(BadInputTest, TheLogNamesRequestsButNeverBodiesOrTokens) {
    Player ann = login("device-A", "SecretName");
    call(ann, "/friend/givelife/list/v1.0");
    // Decoded, this path would hold a line break and split its log entry in two.
    post("/bad%0Apath", "");
    stopServer();  // the log is complete once the serving threads are gone
    std::string log = log_.str();
    // Method, path as sent (an escape stays an escape, so no path breaks the line), status, time.
    EXPECT_NE(log.find("POST /user/login/v1.0 200 "), std::string::npos) << log;
    EXPECT_NE(log.find("POST /friend/givelife/list/v1.0 200 "), std::string::npos) << log;
    EXPECT_NE(log.find("POST /bad%0Apath 404 "), std::string::npos) << log;
    // Three requests were made, the login, the list and the bad path, so there must be three
    // lines.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << log;
    // An empty session would be found at position 0, so this also fails if the login gave none.
    EXPECT_EQ(log.find(ann.session), std::string::npos);
    EXPECT_EQ(log.find("SecretName"), std::string::npos);
    EXPECT_EQ(log.find("device-A"), std::string::npos);
}
