/*
 * Derives a phone-like identity from the machine. fromMachine() gathers four strings: machine id,
 * host name, locale and data folder. The id and the network address are both hashed from them on
 * request through digest(), while the country is cut out of the locale. Nothing is cached or
 * written, so equal inputs give equal answers in every run.
 */
#include "platform/desktop/MXDesktopDevice.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "supports/SHMd5.h"

namespace {

std::string firstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

// The order is the POSIX precedence: LC_ALL overrides LC_MESSAGES, which overrides LANG. A
// variable that is set but empty counts as unset.
std::string localeName() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return "";
}

}  // namespace

MXDesktopDevice MXDesktopDevice::fromMachine(const std::string& dataDir) {
    std::string machine = firstLine("/etc/machine-id");
    if (machine.empty()) machine = firstLine("/var/lib/dbus/machine-id");
    char host[256] = {};
    // One byte less than the buffer is offered, so the last zero survives even if a long name is
    // cut without a terminator.
    if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    return MXDesktopDevice(machine, host, localeName(), dataDir);
}

MXDesktopDevice::MXDesktopDevice(std::string machineId, std::string hostName, std::string locale,
                                 std::string dataDir)
    : machineId_(std::move(machineId)),
      hostName_(std::move(hostName)),
      locale_(std::move(locale)),
      dataDir_(std::move(dataDir)) {}

// The purpose keeps the id and the address from sharing digits. Changing any part of the hashed
// text gives existing players a new identity.
std::string MXDesktopDevice::digest(const std::string& purpose) const {
    if (machineId_.empty() && hostName_.empty()) return "";
    // The host name stands in for a machine without an id.
    const std::string& machine = machineId_.empty() ? hostName_ : machineId_;
    return SHSupports::SHMd5::digestOfString("vexmoor " + purpose + "\n" + machine + "\n" + dataDir_);
}

std::string MXDesktopDevice::deviceId() const {
    return digest("device");
}

std::string MXDesktopDevice::deviceMac() const {
    std::string hex = digest("network address");
    if (hex.empty()) return "";
    // 02 sets the locally administered bit and leaves the multicast bit clear. Five digest pairs
    // follow: "a1b2c3d4e5..." becomes "02:a1:b2:c3:d4:e5".
    std::string mac = "02";
    for (std::size_t i = 0; i < 10; i += 2) mac += ":" + hex.substr(i, 2);
    return mac;
}

// "en_US.UTF-8" reads from after the underscore to the dot and gives "US". "C" has no underscore,
// and "es_419" stops at the first digit; both give an empty text.
std::string MXDesktopDevice::countryCode() const {
    // language[_TERRITORY][.codeset][@modifier]
    std::size_t underscore = locale_.find('_');
    if (underscore == std::string::npos) return "";
    std::string country;
    for (std::size_t i = underscore + 1;
         i < locale_.size() && std::isalpha(static_cast<unsigned char>(locale_[i])); ++i) {
        country += static_cast<char>(std::toupper(static_cast<unsigned char>(locale_[i])));
    }
    return country.size() == 2 ? country : "";
}
