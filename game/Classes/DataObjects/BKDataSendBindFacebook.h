// Links the player to a Facebook account and its friends. `fbuids` is "[id,id,...]".
#pragma once

#include <string>

#include "BKDataSend.h"

class BKDataSendBindFacebook : public BKDataSend {
public:
    std::string facebookuid;
    std::string nickname;
    std::string accesstoken;
    std::string fbuids;
    double expirationdate = 0;
};
