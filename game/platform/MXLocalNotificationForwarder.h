// Sends the lives rules' local notifications (recorded by BKLocalNotification) on to the
// platform's local notifications. Each backend's installer calls install().
#pragma once

class MXLocalNotificationForwarder {
public:
    static void install();
    static void uninstall();
};
