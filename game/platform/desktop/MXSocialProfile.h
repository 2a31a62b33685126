// The simulated social world of one desktop player, read from the JSON file of `--social`: the
// Facebook account and its friends, what the request dialog answers, whether WeChat is there and
// what a share returns, and the push token and messages the platform would deliver.
//
//   {"facebook": {"user": {"id": "100001", "name": "Alice", "picture": "https://...",
//                          "token": "...", "expiration": 1924992000},
//                 "friends": [{"uid": "100002", "bInstalled": true, "devices": "desktop"}],
//                 "requestRecipients": ["100002"], "sessionOpen": false,
//                 "fail": {"login": "text", "friends": "text", "request": "text"}},
//    "wechat": {"installed": true, "timeline": true, "share": {"code": 0, "message": ""}},
//    "device": {"name": "Alice's desktop"},
//    "push": {"token": "...", "messages": [{"content": "...", "key": "..."}]}}
//
// Every part is optional. Facebook ids are decimal numbers (the game server reads them as such).
#pragma once

#include <string>
#include <vector>

#include "platform/MXFBFriend.h"

class MXSocialProfile {
public:
    struct PushMessage {
        std::string content;
        bool hasKey = false;
        std::string key;
    };

    // Facebook: no account means every login fails.
    bool hasFacebookAccount = false;
    std::string facebookId;
    std::string facebookName;
    std::string facebookPicture;
    std::string facebookAccessToken;
    double facebookExpiration = 0;
    std::vector<MXFBFriend> friends;
    // The request dialog's answer, as the platform passes it on.
    std::string requestRecipients = "[]";
    bool sessionOpenAtStart = false;
    // Non-empty: that operation fails with this text.
    std::string loginFailure;
    std::string friendsFailure;
    std::string requestFailure;

    bool wechatInstalled = false;
    bool wechatTimelineSupported = false;
    int shareCode = 0;
    std::string shareMessage;

    // Empty: the machine's own name.
    std::string deviceName;

    bool hasPushToken = false;
    std::string pushToken;
    std::vector<PushMessage> pushMessages;

    // False with a one-line reason naming the file (or the entry) when it cannot be used.
    static bool load(const std::string& path, MXSocialProfile* profile, std::string* error);
    static bool parse(const std::string& text, MXSocialProfile* profile, std::string* error);
};
