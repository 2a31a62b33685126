#pragma once

#include <string>

#include "FacebookVerifier.h"

namespace gameserver {

// Verifies tokens with the provider's debug-token endpoint: GET verifyUrl?input_token=T&
// access_token=APP_ID|APP_SECRET, answered {"data": {"is_valid", "app_id", "user_id"}}. A token is
// valid only when the answer says so for this application and exactly this account.
class GraphFacebookVerifier : public FacebookVerifier {
public:
    GraphFacebookVerifier(std::string verifyUrl, std::string appId, std::string appSecret,
                          double timeoutSeconds);

    Verdict verify(uint64_t facebookUid, const std::string& accessToken) override;

    // The verdict of one answer of the endpoint (exposed for tests).
    static Verdict judge(long httpStatus, const std::string& body, const std::string& appId,
                         uint64_t facebookUid);

private:
    std::string verifyUrl_;
    std::string appId_;
    std::string appSecret_;
    long timeoutMs_;
};

}  // namespace gameserver
