/*
 * Hooks a sink into BKLocalNotification that turns each call into a cancel or a new local
 * notification on MXApplication; uninstalling sets a null sink.
 */
#include "platform/MXLocalNotificationForwarder.h"

#include "BKLocalNotification.h"
#include "platform/MXApplication.h"

void MXLocalNotificationForwarder::install() {
    BKLocalNotification::setSink([](const BKLocalNotification::Call& call) {
        if (call.cancel) {
            MXApplication::cancelLocalNotification(call.id);
        } else {
            MXApplication::setLocalNotification(call.text, call.id, call.delaySeconds, 0);
        }
    });
}

void MXLocalNotificationForwarder::uninstall() {
    BKLocalNotification::setSink(nullptr);
}
