#pragma once

#include "db/ThreadConnection.h"

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <utility>

namespace tavik::test {

// A file (or folder) with restricted permissions for this thread: mode
// `mode` (0444 for a database a desk may only read, 0555 for a folder it may
// not write), and (for a test running as root, whom no mode stops) without
// the capabilities to pass over file modes. Put back when it ends.
class RestrictedFile {
public:
    RestrictedFile(std::string file, mode_t mode) : file_(std::move(file)) {
        db::releaseThreadConnection();
        struct stat before {};
        if (::stat(file_.c_str(), &before) == 0)
            mode_ = before.st_mode & 07777;
        ::chmod(file_.c_str(), mode);
        setOverride(false);
    }
    ~RestrictedFile() {
        setOverride(true);
        ::chmod(file_.c_str(), mode_);
        db::releaseThreadConnection();
    }
    RestrictedFile(const RestrictedFile&) = delete;
    RestrictedFile& operator=(const RestrictedFile&) = delete;

private:
    // Capabilities belong to a thread: only this one loses them, and gets them back.
    static void setOverride(bool on) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        if (::syscall(SYS_capget, &header, data) != 0)
            return;
        constexpr std::uint32_t Override = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        if (on)
            data[0].effective |= data[0].permitted & Override;
        else
            data[0].effective &= ~Override;
        ::syscall(SYS_capset, &header, data);
    }
    std::string file_;
    mode_t mode_ = 0600;
};

} // namespace tavik::test
