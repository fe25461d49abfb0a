#pragma once

// A folder on a disk that is full: a file system of its own, small and
// filled to the last byte, as a desk meets one. Needs a test running as root
// (here and in CI); elsewhere mounted() is false, and the test skips.

#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tavik::test {

class FullDisk {
public:
    // Mounts a 64 KB memory file system at `folder` (made when missing) and
    // fills it with one file, "filler".
    explicit FullDisk(std::string folder) : folder_(std::move(folder)) {
        std::filesystem::create_directories(folder_);
        mounted_ = ::mount("tavik-full", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") == 0;
        if (!mounted_)
            return;
        std::ofstream filler(folder_ + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }
    ~FullDisk() {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool mounted() const { return mounted_; }

private:
    std::string folder_;
    bool mounted_ = false;
};

} // namespace tavik::test
