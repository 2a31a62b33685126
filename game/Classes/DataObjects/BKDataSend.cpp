/*
 * Gathers the parameters common to server requests from the platform, the player record and the
 * last login result.
 */
#include "BKDataSend.h"

#include "BKDataGame.h"
#include "BKDataShare.h"
#include "platform/MXApplication.h"

bool BKDataSend::fillData() {
    version = MXApplication::getAppVersion();
    lang = MXApplication::getLanguageCode();
    userid = BKDataGame::shareGame()->uid;
    sessionid = BKDataShare::shareData()->getLoginResult().sessionId;
    return true;
}
