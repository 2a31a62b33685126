// Receives the result of a WeChat share, possibly on a platform thread (see MXFacebookDelegate).
#pragma once

#include <string>

// Result codes of a WeChat request; the game tells apart success, the player's cancel and the rest.
enum MXWXErrCode {
    MXWXSuccess = 0,
    MXWXErrCodeCommon = -1,
    MXWXErrCodeUserCancel = -2,
    MXWXErrCodeSentFail = -3,
    MXWXErrCodeAuthDeny = -4,
    MXWXErrCodeUnsupport = -5,
};

// Where a share goes; the game always shares to the player's timeline.
enum MXWXScene {
    MXWXSceneSession = 0,
    MXWXSceneTimeline = 1,
};

class MXWeixinDelegate {
public:
    virtual ~MXWeixinDelegate() = default;
    virtual void shareAppLinkDidFinished(MXWXErrCode code, const std::string& message) {
        (void)code, (void)message;
    }
};
