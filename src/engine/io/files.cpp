/*
 * File operations on POSIX calls, where a failure becomes an error with the system's reason.
 * `Write`, `Append` and `Replace` share `Store`, and `Read` is built on `ReadInPieces`. `Replace`
 * makes its change durable by a fixed sequence: write a draft, sync it, rename it, sync the
 * folder. There is no shared state in memory, so calls meet only on the disk.
 */
#include "engine/io/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "engine/base/error.h"

namespace {

// Call it straight after the failing call, while `errno` is still that call's. The message is
// built before unwinding closes any descriptor, so a `close` cannot alter the reason.
[[noreturn]] void Fail(std::string_view action, const std::string& path) {
    throw Error("cannot {} {}: {}", action, path, std::generic_category().message(errno));
}

void Store(const std::string& path, std::string_view content, int flags, bool sync) {
    std::error_code reportedByOpen;
    // The error is not looked at: if the folder could not be made, `open` fails next and gives the
    // reason.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), reportedByOpen);

    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0666);
    if (file < 0) Fail("write", path);
    const ScopeExit closer([&] { close(file); });
    while (!content.empty()) {
        // One call may take only part of the content, so the loop drops what was written and goes
        // on. An interrupted call is repeated.
        const ssize_t count = write(file, content.data(), content.size());
        if (count < 0 && errno != EINTR) Fail("write", path);
        if (count > 0) content.remove_prefix(count);
    }
    if (sync && fsync(file) != 0) Fail("write", path);
}

void SyncOne(const std::string& path, int flags) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
    if (file < 0) Fail("sync", path);
    const ScopeExit closer([&] { close(file); });
    if (fsync(file) != 0) Fail("sync", path);
}

void SyncFolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent path, which stands for the current folder.
    SyncOne(folder.empty() ? "." : folder, O_DIRECTORY);
}

}  // namespace

bool Files::Exists(const std::string& path) {
    std::error_code absent;
    // With the error code, a path that cannot be examined gives false instead of an exception.
    return std::filesystem::is_regular_file(path, absent);
}

std::optional<int64_t> Files::SizeOf(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return status.st_size;
}

// Checks the path one component at a time with `lstat`, which looks at a link itself and not at
// its target. For "a/b.txt" it requires `a` to be a folder and then `b.txt` to be a regular file.
// `folder` itself is not checked and may be a link.
std::optional<int64_t> Files::SizeBelow(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (!path.empty() && !path.ends_with('/')) path += '/';
    struct stat status {};
    for (size_t start = 0;;) {
        const size_t end = name.find('/', start);
        // For the last component `end` is `npos`; the length is then far too large, and `substr`
        // cuts it to what is left.
        path.append(name.substr(start, end - start));
        if (lstat(path.c_str(), &status) != 0) return std::nullopt;
        if (end == name.npos) break;
        if (!S_ISDIR(status.st_mode)) return std::nullopt;
        path += '/';
        start = end + 1;
    }
    return S_ISREG(status.st_mode) ? std::optional<int64_t>(status.st_size) : std::nullopt;
}

int64_t Files::FreeSpace(const std::string& path) {
    struct statvfs disk {};
    if (statvfs(path.c_str(), &disk) != 0) Fail("look at the disk of", path);
    // `f_bavail` leaves out the blocks reserved for the superuser. Both factors are widened first,
    // so that the product is computed in 64 bits.
    return static_cast<int64_t>(disk.f_bavail) * static_cast<int64_t>(disk.f_frsize);
}

std::string Files::Read(const std::string& path) {
    std::string content;
    ReadInPieces(path, [&](std::string_view piece) { content.append(piece); });
    return content;
}

void Files::ReadInPieces(const std::string& path, const std::function<void(std::string_view)>& piece) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) Fail("read", path);
    const ScopeExit closer([&] { close(file); });

    char block[1 << 16];
    // Zero means the end of the file. A failure is negative and so enters the loop, where an
    // interruption just leads to another try.
    while (const ssize_t count = read(file, block, sizeof block)) {
        if (count < 0 && errno != EINTR) Fail("read", path);
        if (count > 0) piece({block, static_cast<size_t>(count)});
    }
}

std::optional<std::string> Files::ReadIfExists(const std::string& path) {
    return Exists(path) ? std::optional(Read(path)) : std::nullopt;
}

std::vector<std::string> Files::List(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) names.push_back(entry.path().lexically_relative(folder));
    }
    // The iterator promises no order, so sorting makes the result repeatable.
    std::ranges::sort(names);
    return names;
}

void Files::Write(const std::string& path, std::string_view content) { Store(path, content, O_TRUNC, false); }

void Files::Append(const std::string& path, std::string_view content) { Store(path, content, O_APPEND, false); }

void Files::Replace(const std::string& path, std::string_view content) {
    const std::string draft = DraftOf(path);
    // The draft's place is this function's alone: what stands there was left by a write that was cut short, or is in
    // the way. A link there is removed, never written through.
    std::error_code leftAsItWas;
    std::filesystem::remove_all(draft, leftAsItWas);
    // Removes the draft if a later step throws. After a successful rename nothing has that name
    // any more, and the call has no effect.
    const ScopeExit cleanUp([&] { unlink(draft.c_str()); });
    // The content is synced before the rename; otherwise a power cut could leave the new name on
    // incomplete data.
    Store(draft, content, O_TRUNC | O_NOFOLLOW, true);
    // The draft lies in the same folder, so `rename` can swap the name in one step: a reader finds
    // the old file or the new one.
    if (rename(draft.c_str(), path.c_str()) != 0) Fail("replace", path);
    SyncFolderOf(path);
}

std::string Files::DraftOf(const std::string& path) { return path + ".new"; }

void Files::Sync(const std::string& path) {
    SyncOne(path, 0);
    SyncFolderOf(path);
}

void Files::SyncFolder(const std::string& path) {
    const int folder = open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) Fail("sync the folder", path);
    const ScopeExit closer([&] { close(folder); });
    if (fsync(folder) != 0) Fail("sync the folder", path);
}

void Files::Delete(const std::string& path) {
    // `ENOTDIR` means that a part of the path is a file, so nothing can exist below it.
    if (unlink(path.c_str()) != 0 && errno != ENOENT && errno != ENOTDIR) Fail("delete", path);
}
