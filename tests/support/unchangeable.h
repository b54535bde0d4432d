#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/base/error.h"

/// Keeps anyone, root too, from changing the entries of a folder for as long as this lives, where its file system
/// allows that; where it does not, `refusal` says why.
class Unchangeable {
public:
    explicit Unchangeable(std::string folder) : folder_(std::move(folder)) { refusal = Set(true); }
    Unchangeable(const Unchangeable&) = delete;
    ~Unchangeable() {
        if (refusal.empty()) Set(false);
    }

    std::string refusal;

private:
    std::string Set(bool on) const {
        const int folder = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) return std::strerror(errno);
        const ScopeExit closer([&] { close(folder); });
        int flags = 0;
        if (ioctl(folder, FS_IOC_GETFLAGS, &flags) != 0) return std::strerror(errno);
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        return ioctl(folder, FS_IOC_SETFLAGS, &flags) == 0 ? "" : std::strerror(errno);
    }

    std::string folder_;
};
