#pragma once

#include "Reply.h"
#include "RequestContext.h"

namespace gameserver {

// Asking friends for lives, giving them, accepting them, and the two message lists.
class LifeEndpoints {
public:
    static Reply askLife(RequestContext& request);
    static Reply giveLife(RequestContext& request);
    static Reply acceptLife(RequestContext& request);
    static Reply receivedRequests(RequestContext& request);
    static Reply givenLives(RequestContext& request);
};

}  // namespace gameserver
