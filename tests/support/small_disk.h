#pragma once

#include <fmt/format.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <string>

/// A disk of `size` bytes in memory, laid over a folder for as long as this object lives, also when a test fails.
/// Mounting needs root: where it is refused, `refusal` says why, and the folder stays as it was.
class SmallDisk {
public:
    SmallDisk(std::string folder, int64_t size) : folder_(std::move(folder)) {
        if (mount("tmpfs", folder_.c_str(), "tmpfs", 0, fmt::format("size={}", size).c_str()) != 0) {
            refusal = std::strerror(errno);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    // Detached, so that a file that is still open does not keep it.
    ~SmallDisk() {
        if (refusal.empty()) umount2(folder_.c_str(), MNT_DETACH);
    }

    std::string refusal;

private:
    std::string folder_;
};
