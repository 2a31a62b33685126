/*
 * Fills a login request with the common parameters and the device's details, and keeps a device
 * identity in the protected store.
 */
#include "BKDataSendLogin.h"

#include "platform/MXApplication.h"
#include "supports/SHUserDefault.h"

bool BKDataSendLogin::fillData() {
    BKDataSend::fillData();
    nickname = MXApplication::getDeviceName();
    country = MXApplication::getCountryCode();
    deviceid = MXApplication::getDeviceID();

    SHSupports::SHUserDefault* store = SHSupports::SHUserDefault::sharedUserDefault();
    std::string stored = store->getStringForKey(kDeviceIdKey);
    std::string candidate = stored.empty() ? MXApplication::getDeviceMac() : stored;
    if (deviceid.empty() && !candidate.empty()) deviceid = candidate;
    mac = deviceid;
    // Written only while nothing is stored and an identity is known, so an existing entry is not
    // overwritten.
    if (stored.empty() && !mac.empty()) {
        store->setStringForKey(kDeviceIdKey, mac);
        store->flush();
    }
    return true;
}
