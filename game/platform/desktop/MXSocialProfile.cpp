/*
 * Turns a JSON text into a social profile, or into one line saying what is wrong with it. load()
 * reads the file and hands its text to parse(), which checks the syntax and then passes each
 * top-level section to its own function. These share one Reader, which checks types and remembers
 * the first problem, so they can read on without testing every step. Sections and most keys are
 * optional, and an absent one leaves the profile's default. The caller's profile is written only
 * when the whole text was accepted.
 */
#include "platform/desktop/MXSocialProfile.h"

#include <json/json.h>

#include <exception>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// Collects the first problem of a profile; later reads keep their defaults.
class Reader {
public:
    explicit Reader(std::string* error) : error_(error) {}
    bool ok() const { return ok_; }

    // Only the first call has an effect, so the order of reading decides which problem is
    // reported. The failure is noted even when the caller passed no error text to fill.
    void fail(const std::string& where, const std::string& what) {
        if (!ok_) return;
        ok_ = false;
        if (error_) *error_ = where + " " + what;
    }

    // Null means absent or of the wrong type, and only the second is a failure. The parent must
    // itself be an object, as jsoncpp does not allow isMember() on other values such as lists.
    // `where` ends in a dot, or is empty at the top level, because the key is appended directly.
    const Json::Value* object(const Json::Value& parent, const char* key, const std::string& where) {
        if (!parent.isMember(key)) return nullptr;
        const Json::Value& value = parent[key];
        if (!value.isObject()) {
            fail(where + key, "must be an object");
            return nullptr;
        }
        return &value;
    }

    void text(const Json::Value& parent, const char* key, const std::string& where, std::string* out) {
        if (!parent.isMember(key)) return;
        const Json::Value& value = parent[key];
        if (value.isString()) {
            *out = value.asString();
        } else {
            fail(where + key, "must be a text");
        }
    }

    void flag(const Json::Value& parent, const char* key, const std::string& where, bool* out) {
        if (!parent.isMember(key)) return;
        const Json::Value& value = parent[key];
        if (value.isBool()) {
            *out = value.asBool();
        } else {
            fail(where + key, "must be true or false");
        }
    }

    void number(const Json::Value& parent, const char* key, const std::string& where, double* out) {
        if (!parent.isMember(key)) return;
        const Json::Value& value = parent[key];
        if (value.isNumeric()) {
            *out = value.asDouble();
        } else {
            fail(where + key, "must be a number");
        }
    }

    void integer(const Json::Value& parent, const char* key, const std::string& where, int* out) {
        if (!parent.isMember(key)) return;
        const Json::Value& value = parent[key];
        // isInt() also checks the range of an int: 3.5 and 3000000000 are both refused.
        if (value.isInt()) {
            *out = value.asInt();
        } else {
            fail(where + key, "must be a whole number");
        }
    }

    // A Facebook id: decimal digits, written as a text or a whole number; empty only if allowed.
    std::string facebookId(const Json::Value& value, const std::string& where, bool allowEmpty) {
        std::string id;
        // A negative number is neither an unsigned integer nor a text, so it falls through to the
        // failure below.
        if (value.isUInt64()) {
            id = value.asString();
        } else if (value.isString()) {
            id = value.asString();
        } else {
            fail(where, "must be a decimal Facebook id");
            return "";
        }
        if (id.empty() && allowEmpty) return id;
        // An empty id that was not allowed fails here. "12a" passes the length test but fails at
        // the letter. The result is then empty, never a partly valid id.
        bool digits = !id.empty() && id.size() <= 20;
        for (char c : id) digits = digits && c >= '0' && c <= '9';
        if (!digits) fail(where, "must be a decimal Facebook id, not '" + id + "'");
        return digits ? id : "";
    }

private:
    std::string* error_;
    bool ok_ = true;
};

void readFacebook(Reader& r, const Json::Value& facebook, MXSocialProfile* p) {
    const std::string at = "facebook.";
    if (const Json::Value* user = r.object(facebook, "user", at)) {
        // The presence of the "user" object makes the account; its id is then required, while
        // name, picture, token and expiration may be left out.
        p->hasFacebookAccount = true;
        if (user->isMember("id")) {
            p->facebookId = r.facebookId((*user)["id"], "facebook.user.id", false);
        } else {
            r.fail("facebook.user.id", "is missing");
        }
        r.text(*user, "name", "facebook.user.", &p->facebookName);
        r.text(*user, "picture", "facebook.user.", &p->facebookPicture);
        r.text(*user, "token", "facebook.user.", &p->facebookAccessToken);
        r.number(*user, "expiration", "facebook.user.", &p->facebookExpiration);
    }
    if (facebook.isMember("friends")) {
        const Json::Value& friends = facebook["friends"];
        if (!friends.isArray()) r.fail("facebook.friends", "must be a list");
        // The list test is repeated in the condition because fail() does not stop the function,
        // and a value of another type must not be indexed by number.
        for (Json::ArrayIndex i = 0; friends.isArray() && i < friends.size(); ++i) {
            const std::string where = "facebook.friends[" + std::to_string(i) + "]";
            const Json::Value& entry = friends[i];
            if (!entry.isObject()) {
                r.fail(where, "must be an object");
                break;
            }
            MXFBFriend one;
            // A friend may have an empty or absent uid, unlike the user and the request
            // recipients.
            if (entry.isMember("uid")) one.uid = r.facebookId(entry["uid"], where + ".uid", true);
            r.flag(entry, "bInstalled", where + ".", &one.installed);
            r.text(entry, "devices", where + ".", &one.devices);
            p->friends.push_back(one);
        }
    }
    if (facebook.isMember("requestRecipients")) {
        const Json::Value& recipients = facebook["requestRecipients"];
        if (recipients.isString()) {
            // A text is kept exactly as written, with no check of its ids, so a profile can play
            // any answer.
            p->requestRecipients = recipients.asString();
        } else if (recipients.isArray()) {
            // Written the way the platform answers: ids bare, joined by commas.
            std::string list = "[";
            // ["12", 34] becomes "[12,34]", and an empty list becomes "[]".
            for (Json::ArrayIndex i = 0; i < recipients.size(); ++i) {
                if (i) list += ",";
                list += r.facebookId(recipients[i], "facebook.requestRecipients[" + std::to_string(i) + "]",
                                     false);
            }
            p->requestRecipients = list + "]";
        } else {
            r.fail("facebook.requestRecipients", "must be a list of Facebook ids or a text");
        }
    }
    r.flag(facebook, "sessionOpen", at, &p->sessionOpenAtStart);
    if (const Json::Value* fail = r.object(facebook, "fail", at)) {
        r.text(*fail, "login", "facebook.fail.", &p->loginFailure);
        r.text(*fail, "friends", "facebook.fail.", &p->friendsFailure);
        r.text(*fail, "request", "facebook.fail.", &p->requestFailure);
    }
}

void readWechat(Reader& r, const Json::Value& wechat, MXSocialProfile* p) {
    r.flag(wechat, "installed", "wechat.", &p->wechatInstalled);
    r.flag(wechat, "timeline", "wechat.", &p->wechatTimelineSupported);
    if (const Json::Value* share = r.object(wechat, "share", "wechat.")) {
        r.integer(*share, "code", "wechat.share.", &p->shareCode);
        r.text(*share, "message", "wechat.share.", &p->shareMessage);
    }
}

void readPush(Reader& r, const Json::Value& push, MXSocialProfile* p) {
    if (push.isMember("token")) {
        // Set by the key's presence, so an empty token stays distinct from none. hasKey does the
        // same for a message's key below.
        p->hasPushToken = true;
        r.text(push, "token", "push.", &p->pushToken);
    }
    if (!push.isMember("messages")) return;
    const Json::Value& messages = push["messages"];
    if (!messages.isArray()) {
        r.fail("push.messages", "must be a list");
        return;
    }
    for (Json::ArrayIndex i = 0; i < messages.size(); ++i) {
        const std::string where = "push.messages[" + std::to_string(i) + "]";
        // "content" must be present, and the object test has to come first because isMember()
        // needs an object. Messages keep the order of the list.
        if (!messages[i].isObject() || !messages[i].isMember("content")) {
            r.fail(where, "must be an object with a \"content\" text");
            return;
        }
        MXSocialProfile::PushMessage message;
        r.text(messages[i], "content", where + ".", &message.content);
        if (messages[i].isMember("key")) {
            message.hasKey = true;
            r.text(messages[i], "key", where + ".", &message.key);
        }
        p->pushMessages.push_back(message);
    }
}

}  // namespace

bool MXSocialProfile::parse(const std::string& text, MXSocialProfile* profile, std::string* error) {
    Json::Value root;
    std::string why;
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> parser(builder.newCharReader());
    // Stays false when the parser throws, so both kinds of failure leave through the same branch
    // below.
    bool parsed = false;
    try {
        parsed = parser->parse(text.data(), text.data() + text.size(), &root, &why);
    } catch (const std::exception& e) {
        // jsoncpp throws past its nesting limit.
        why = e.what();
    }
    if (!parsed) {
        if (error) *error = "is not JSON: " + why.substr(0, why.find('\n'));
        return false;
    }
    if (!root.isObject()) {
        if (error) *error = "must hold one JSON object";
        return false;
    }
    // Filled separately, so a problem found halfway leaves the caller's profile untouched. An
    // empty object "{}" is accepted and yields the defaults.
    MXSocialProfile result;
    Reader reader(error);
    if (const Json::Value* facebook = reader.object(root, "facebook", ""))
        readFacebook(reader, *facebook, &result);
    if (const Json::Value* wechat = reader.object(root, "wechat", "")) readWechat(reader, *wechat, &result);
    if (const Json::Value* device = reader.object(root, "device", "")) {
        reader.text(*device, "name", "device.", &result.deviceName);
    }
    if (const Json::Value* push = reader.object(root, "push", "")) readPush(reader, *push, &result);
    // The Reader has already written the reason to `error` by now.
    if (!reader.ok()) return false;
    *profile = std::move(result);
    return true;
}

bool MXSocialProfile::load(const std::string& path, MXSocialProfile* profile, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read the social profile '" + path + "'";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // A local text collects the reason so that the path can be put in front, as in "social profile
    // 'p.json': facebook.user.id is missing".
    std::string why;
    if (!parse(text.str(), profile, &why)) {
        if (error) *error = "social profile '" + path + "': " + why;
        return false;
    }
    return true;
}
