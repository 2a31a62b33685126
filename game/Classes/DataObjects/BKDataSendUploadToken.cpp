/*
 * Adds the push token and the device id to a request's common parameters.
 */
#include "BKDataSendUploadToken.h"

#include "BKDataShare.h"
#include "platform/MXApplication.h"

bool BKDataSendUploadToken::fillData() {
    BKDataSend::fillData();
    token = BKDataShare::shareData()->getPushToken();
    deviceid = MXApplication::getDeviceID();
    return true;
}
