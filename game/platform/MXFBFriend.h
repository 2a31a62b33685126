// One Facebook friend as the platform reports it.
#pragma once

#include <string>

class MXFBFriend {
public:
    MXFBFriend() = default;
    MXFBFriend(bool installedGame, std::string facebookId, std::string deviceList)
        : installed(installedGame), uid(std::move(facebookId)), devices(std::move(deviceList)) {}

    // Whether the friend has the game installed.
    bool installed = false;
    // The friend's Facebook user id (empty when the platform gave none).
    std::string uid;
    // The friend's devices, as the platform describes them.
    std::string devices;
};
