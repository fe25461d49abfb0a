#pragma once

#include "db/ThreadConnection.h"

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <utility>

namespace tavik::test {

// The database file as a desk may only read it, for this thread: mode 0444,
// and (for a test running as root, whom no mode stops) without the
// capability to pass over file modes. Put back when it ends.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(std::string file) : file_(std::move(file)) {
        db::releaseThreadConnection();
        ::chmod(file_.c_str(), 0444);
        setOverride(false);
    }
    ~ReadOnlyFile() {
        setOverride(true);
        ::chmod(file_.c_str(), 0600);
        db::releaseThreadConnection();
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

private:
    // Capabilities belong to a thread: only this one loses it, and gets it back.
    static void setOverride(bool on) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        if (::syscall(SYS_capget, &header, data) != 0)
            return;
        if (on)
            data[0].effective |= data[0].permitted & (1u << CAP_DAC_OVERRIDE);
        else
            data[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        ::syscall(SYS_capset, &header, data);
    }
    std::string file_;
};

} // namespace tavik::test
