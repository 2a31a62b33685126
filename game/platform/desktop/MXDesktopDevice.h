// Facts about this machine as the game asks a phone for them. The device id and the network
// address are derived from the machine's id and the player's data folder, so they are stable
// across runs, differ between two players of one machine, and give nothing of the machine away.
#pragma once

#include <string>

class MXDesktopDevice {
public:
    // Reads the machine id, the host name and the locale of this machine.
    static MXDesktopDevice fromMachine(const std::string& dataDir);

    MXDesktopDevice() = default;
    MXDesktopDevice(std::string machineId, std::string hostName, std::string locale, std::string dataDir);

    // 32 lowercase hex characters; empty when the machine has neither an id nor a name.
    std::string deviceId() const;
    std::string deviceName() const { return hostName_; }
    // A locally administered address in the usual "02:xx:xx:xx:xx:xx" form; empty like the id.
    std::string deviceMac() const;
    // The upper-case country of a locale such as "en_US.UTF-8"; empty when the locale has none.
    std::string countryCode() const;

private:
    std::string digest(const std::string& purpose) const;

    std::string machineId_;
    std::string hostName_;
    std::string locale_;
    std::string dataDir_;
};
