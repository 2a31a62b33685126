#pragma once

#include <cstdint>
#include <string>

namespace gameserver {

// Asks the identity provider whether an access token belongs to a Facebook account of this game.
class FacebookVerifier {
public:
    enum class Verdict {
        Valid,        // the token is live, issued to this application, for exactly this account
        Invalid,      // the provider says no (expired, another application, another account)
        Unreachable,  // no answer the server could trust; nothing is decided
    };

    virtual ~FacebookVerifier() = default;
    // May block for the provider's round trip; called on request threads, so it must be thread-safe.
    virtual Verdict verify(uint64_t facebookUid, const std::string& accessToken) = 0;
};

}  // namespace gameserver
