// Makes a folder read-only for this thread for as long as the object lives. Under root the mode
// bits alone stop nothing, so the thread also gives up (until the end) the capabilities that
// override file permissions.
#pragma once

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string folder) : folder_(std::move(folder)) {
        struct stat info {};
        ok_ = ::stat(folder_.c_str(), &info) == 0 && ::chmod(folder_.c_str(), 0555) == 0;
        mode_ = info.st_mode & 07777;
        if (ok_ && ::geteuid() == 0) ok_ = dropOverrides();
    }
    ~ReadOnlyFolder() {
        if (dropped_) restoreOverrides();
        ::chmod(folder_.c_str(), mode_);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // False when the folder could not be made read-only (the test cannot run here).
    bool ok() const { return ok_; }

private:
    static constexpr unsigned kOverrides =
        (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

    bool dropOverrides() {
        if (!readCapabilities()) return false;
        saved_[0] = data_[0];
        data_[0].effective &= ~kOverrides;
        dropped_ = writeCapabilities();
        return dropped_;
    }
    void restoreOverrides() {
        data_[0] = saved_[0];
        writeCapabilities();
    }
    bool readCapabilities() {
        header_ = {_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capget, &header_, data_) == 0;
    }
    bool writeCapabilities() {
        header_ = {_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capset, &header_, data_) == 0;
    }

    std::string folder_;
    mode_t mode_ = 0755;
    bool ok_ = false;
    bool dropped_ = false;
    __user_cap_header_struct header_{};
    __user_cap_data_struct data_[2]{};
    __user_cap_data_struct saved_[1]{};
};
