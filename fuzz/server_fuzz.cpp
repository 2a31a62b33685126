// The server's request parsing: any path and form body gets a reply with a status, never a crash.
// The first input byte picks the endpoint; a session from a login made at start is added to bodies
// that carry none, so the fields behind the session check are reached too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "FormBody.h"
#include "GameService.h"
#include "RequestFields.h"
#include "ServerConfig.h"
#include "SqliteStorage.h"
#include "support/FuzzSupport.h"

namespace {

const char* const kPaths[] = {
    "/user/login/v1.0",
    "/user/iospush/create/v1.0",
    "/friend/bind/facebook/v1.0",
    "/ranking/level/friend/v1.0",
    "/ranking/upload/levelscore/v1.0",
    "/friend/asklife/v1.0",
    "/friend/givelife/v1.0",
    "/friend/givelife/accept/v1.0",
    "/friend/asklife/received/v1.0",
    "/friend/givelife/list/v1.0",
    "/unknown",
};
const std::size_t kPathCount = sizeof kPaths / sizeof kPaths[0];
// A fresh store now and then keeps the tables small and the runs fast.
const int kRequestsPerStore = 5000;

class FuzzServer {
public:
    FuzzServer() { renew(); }

    gameserver::Reply handle(const std::string& path, const std::string& body) {
        if (++requests_ >= kRequestsPerStore) renew();
        return service_->handle(path, body);
    }
    const std::string& session() const { return session_; }

private:
    void renew() {
        requests_ = 0;
        service_.reset();
        storage_ = std::make_unique<gameserver::SqliteStorage>(":memory:");
        service_ = std::make_unique<gameserver::GameService>(*storage_, gameserver::ServerConfig{},
                                                             [] { return int64_t{1700000000}; });
        gameserver::Reply login = service_->handle(kPaths[0], "deviceid=fuzz&nickname=fuzz");
        if (login.status() != gameserver::ReplyStatus::Ok) {
            std::fprintf(stderr, "server_fuzz: the opening login failed\n");
            std::abort();
        }
        session_ = "userid=" + std::to_string(login.body["USER_GAMEINFO"]["UID"].asUInt()) +
                   "&sessionid=" + login.body["SESSION_ID"].asString();
    }

    std::unique_ptr<gameserver::SqliteStorage> storage_;
    std::unique_ptr<gameserver::GameService> service_;
    std::string session_;
    int requests_ = 0;
};

// The typed readers on one field name, as the endpoints use them.
void readFields(const gameserver::FormBody& form) {
    for (const char* name : {"userid", "sessionid", "fbuids", "score", "lv", "nickname", "expirationdate"}) {
        gameserver::RequestFields fields(form);
        (void)fields.requiredToken(name, 128);
        (void)fields.optionalToken(name, 128);
        (void)fields.requiredUnsigned(name, 0xffffffffu);
        (void)fields.requiredId(name);
        (void)fields.requiredIdList(name);
        (void)fields.requiredWholeDecimal(name, 1000000000);
        (void)fields.optionalDecimal(name);
        (void)fields.optionalText(name);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzServer server;
    if (size == 0) return 0;
    const std::string path = kPaths[data[0] % kPathCount];
    std::string body = FuzzSupport::text(data + 1, size - 1);

    if (std::optional<gameserver::FormBody> form = gameserver::FormBody::parse(body)) {
        readFields(*form);
        if (!form->has("sessionid") && !form->has("userid"))
            body = body.empty() ? server.session() : body + "&" + server.session();
    }
    gameserver::Reply reply = server.handle(path, body);
    // Every answer says how it went, and the HTTP status agrees with success.
    const unsigned status = reply.body["RESULT"]["STATUS"].asUInt();
    if (status > 4) std::abort();
    if ((status == 1) != (reply.httpStatus == 200)) std::abort();
    (void)reply.text();
    return 0;
}
