#pragma once

#include "Reply.h"
#include "RequestContext.h"

namespace gameserver {

// Login, push token and Facebook binding.
class AccountEndpoints {
public:
    static constexpr size_t kMaxAccessTokenBytes = 4096;

    static Reply login(RequestContext& request);
    static Reply uploadPushToken(RequestContext& request);
    static Reply bindFacebook(RequestContext& request);
};

}  // namespace gameserver
