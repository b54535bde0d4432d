/*
 * Creates, copies, moves and deletes folders, and hashes texts and files. The folder functions
 * pass their paths through `Folder`; copying and moving then call `CheckApart` before `CopyTree`,
 * which creates folders as it goes and relies on the two trees being apart. Failures end
 * differently by function: thrown on, logged, or turned into a return value.
 */
#include "core/util/file_util.h"

#include <algorithm>
#include <filesystem>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/io/crypto.h"
#include "engine/io/files.h"

namespace fs = std::filesystem;

namespace {

fs::path Folder(const std::string& path) {
    // The operating system would end the path at an embedded null and so reach another folder.
    if (path.empty() || path.find('\0') != path.npos) throw Error("\"{}\" names no folder", path);
    return path;
}

/// A copy into its own source would never end, and a move would delete what it had copied.
void CheckApart(const fs::path& source, const fs::path& destination) {
    // The way from the source to the destination: "b" for "/a" to "/a/b" and "." for the same
    // folder, both refused, but "../c" for "/a" to "/c". Weakly canonical, because the destination
    // need not exist yet.
    const fs::path way = fs::weakly_canonical(fs::absolute(destination)).lexically_relative(fs::canonical(source));
    if (*way.begin() != "..") throw Error("{} lies inside {}", destination.string(), source.string());
}

template <class Wanted>
void CopyTree(const fs::path& source, const fs::path& destination, bool overwrite, const Wanted& wanted,
              int depth = 0) {
    // Made before any file is tested, so a folder with no wanted file still appears in the copy.
    fs::create_directories(destination);
    const auto mode = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::skip_existing;
    for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
        const fs::path name = entry.path().filename();
        if (entry.is_directory()) {
            CopyTree(entry, destination / name, overwrite, wanted, depth + 1);
        } else if (wanted(name.native(), depth)) {
            fs::copy_file(entry, destination / name, mode);
        }
    }
}

std::string HashFile(HashKind kind, const std::string& path) {
    Hasher hasher(kind);
    // Hashing piece by piece spares holding a large file in memory whole.
    Files::ReadInPieces(path, [&](std::string_view piece) { hasher.Add(AsBytes(piece)); });
    return hasher.Finish();
}

}  // namespace

void Util::CreateDirectory(const std::string& path) {
    try {
        fs::create_directories(Folder(path));
    } catch (const std::exception&) {
        Log::Error("创建目录失败:{}", path);
    }
}

void Util::DeleteDirectory(const std::string& target_dir) {
    if (fs::is_directory(Folder(target_dir))) fs::remove_all(target_dir);
}

bool Util::CopyDirectory(const std::string& SourcePath, const std::string& DestinationPath, bool overwriteexisting,
                         bool includeManifest) {
    try {
        const fs::path source = Folder(SourcePath);
        const fs::path destination = Folder(DestinationPath);
        if (!fs::is_directory(source)) return true;
        CheckApart(source, destination);
        CopyTree(source, destination, overwriteexisting, [&](std::string_view name, int depth) {
            // Files directly in the source have depth 0: without `includeManifest` "x.manifest" is
            // left out, but "sub/x.manifest" is copied.
            return !name.ends_with(".meta") && (includeManifest || depth > 0 || !name.ends_with(".manifest"));
        });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Util::MoveDirectory(const std::string& SourcePath, const std::string& DestinationPath, bool delSource) {
    try {
        const fs::path source = Folder(ReplaceAll(SourcePath, "\\", "/"));
        const fs::path destination = Folder(ReplaceAll(DestinationPath, "\\", "/"));
        if (!fs::is_directory(source)) return false;
        CheckApart(source, destination);
        // Moving "a/b" into "a" would put "a/b/b" where the source is deleted afterwards.
        const fs::path back = fs::canonical(source).lexically_relative(fs::weakly_canonical(fs::absolute(destination)));
        // For "/a/b" into "/a", `back` is "b", and the move is refused only if "/a/b/b" exists.
        // When the destination is not above the source, `back` starts with ".." and nothing can
        // collide.
        if (*back.begin() != ".." && fs::exists(source / back)) throw Error("{} would land on itself", SourcePath);

        CopyTree(source, destination, true, [](std::string_view, int) { return true; });
        // Reached only when the whole copy succeeded; an error before it keeps the source, though
        // the destination may be partly filled.
        if (delSource) fs::remove_all(source);
        return true;
    } catch (const std::exception& error) {
        Log::Info(error.what());
        return false;
    }
}

void Util::DelEmptyDir(const std::string& path) {
    if (!fs::is_directory(Folder(path))) return;
    // The status of the link itself, so a link to a folder counts as content and keeps the tree.
    const auto isFolder = [](const fs::directory_entry& entry) { return fs::is_directory(entry.symlink_status()); };
    // A folder with nothing in it passes as well and is deleted.
    if (std::all_of(fs::recursive_directory_iterator(path), {}, isFolder)) fs::remove_all(path);
}

std::string Util::GetFileContent(const std::string& path) { return Files::ReadIfExists(path).value_or(""); }

std::string Util::SizeToMes(int size) {
    constexpr int64_t kKilobyte = 1024;
    constexpr int64_t kMegabyte = kKilobyte * kKilobyte;
    if (size < kKilobyte) return "1KB";
    // Exactly 1048576 bytes still count in kilobytes and give "1024.0KB".
    const int64_t unit = size > kMegabyte ? kMegabyte : kKilobyte;
    // Rounded to the nearest tenth in 64 bits, since ten times a large size overflows an int:
    // 12800 gives 128512 / 1024 = 125, so "12.5KB".
    const int64_t tenths = (int64_t{size} * 10 + unit / 2) / unit;
    return fmt::format("{}.{}{}", tenths / 10, tenths % 10, unit == kMegabyte ? "MB" : "KB");
}

std::string Util::md5(std::string_view source) { return md5buff(AsBytes(source)); }

std::string Util::md5buff(ByteView buffs) { return HashOf(HashKind::Md5, buffs); }

std::string Util::md5file(const std::string& file) {
    try {
        return HashFile(HashKind::Md5, file);
    } catch (const Error& error) {
        // With an error code `exists` does not throw, so nothing escapes from this handler through
        // it.
        std::error_code unknown;
        Log::Info("md5file() {}, error:{}", fs::exists(file, unknown) ? "fail" : "FileNotFoundException", error.what());
        return "";
    }
}

std::string Util::sha256(std::string_view str) { return HashOf(HashKind::Sha256, AsBytes(str)); }

std::string Util::sha256File(const std::string& str) {
    try {
        return HashFile(HashKind::Sha256, str);
    } catch (const Error& error) {
        Log::Info("sha256File() fail, error:{}", error.what());
        return "";
    }
}
