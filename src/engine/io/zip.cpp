/*
 * Packs files into a zip archive in memory, unpacks one, and lists or compares an archive on disk,
 * all through libzip. Smart pointers hold the libzip handles, and ownership passes to libzip in
 * just those calls that succeed. The readers walk the entries by index and pass each name through
 * `PathOf` before they use it; `ReadEntry` then unpacks the contents where they are needed.
 */
#include "engine/io/zip.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/base/error.h"
#include "engine/base/text.h"
#include "engine/io/files.h"

namespace {

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using Buffer = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;

// The source points at the caller's bytes without a copy, and the 0 tells libzip not to free them.
// They must outlive every use of the source.
Buffer MakeBuffer(ByteView bytes) {
    Buffer buffer(zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr), zip_source_free);
    if (!buffer) throw Error("there is no memory for a zip archive");
    return buffer;
}

Archive Open(const Buffer& buffer, int flags) {
    zip_error_t error;
    zip_error_init(&error);
    const ScopeExit cleanUp([&] { zip_error_fini(&error); });
    Archive archive(zip_open_from_source(buffer.get(), flags, &error), zip_discard);
    if (!archive) throw Error("cannot open the zip archive: {}", zip_error_strerror(&error));
    // Opening handed one reference to the archive; this adds one for `buffer`. `Compose` reads the
    // source after the archive has closed, and `Extract` drops its buffer while the archive is
    // still open. Added before the check, it would leak when opening fails.
    zip_source_keep(buffer.get());
    return archive;
}

// libzip reads `content` when the archive is closed, not here, so the string must stay unchanged
// until then. A path that the archive already has makes `zip_file_add` fail.
void Add(zip_t* archive, const std::string& path, const std::string& content, const std::string& password) {
    constexpr time_t kFixedTime = 946'728'000;
    Buffer buffer = MakeBuffer(AsBytes(content));
    const zip_int64_t index = zip_file_add(archive, path.c_str(), buffer.get(), ZIP_FL_ENC_UTF_8);
    // A source that was added belongs to the archive; one that was refused is still ours to free.
    if (index >= 0) std::ignore = buffer.release();
    if (index < 0 || zip_file_set_mtime(archive, index, kFixedTime, 0) != 0 ||
        (!password.empty() && zip_file_set_encryption(archive, index, ZIP_EM_AES_256, password.c_str()) != 0)) {
        throw Error("cannot add {} to the zip archive: {}", path, zip_strerror(archive));
    }
}

std::string ReadEntry(zip_t* archive, const zip_stat_t& entry) {
    if (entry.size > static_cast<uint64_t>(Bytes::kMaxSize)) throw Error("{} is too large to unpack", entry.name);
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive, entry.index, 0), zip_fclose);
    if (!file) throw Error("cannot unpack {}: {}", entry.name, zip_strerror(archive));

    std::string content;
    char block[1 << 16];
    // The count is 0 at the end, which ends the loop, and negative on failure, which enters it and
    // throws.
    while (const zip_int64_t count = zip_fread(file.get(), block, sizeof block)) {
        if (count < 0) throw Error("cannot unpack {}: {}", entry.name, zip_file_strerror(file.get()));
        // Checked after each block, so content that outgrows its claimed size stops at most 65,536
        // bytes past it.
        if (content.append(block, count).size() > entry.size) throw Error("{} is longer than it claims", entry.name);
    }
    return content;
}

/// The entry's path with "/" between its folders. Throws when it leads out of the folder that it is unpacked into.
std::string PathOf(std::string_view entryName) {
    std::string name = ReplaceAll(entryName, "\\", "/");
    const std::vector<std::string_view> steps = Split(name, '/');
    // Whole steps are compared: "a/../b" is refused although it would stay inside, while "a..b"
    // passes. A leading "/" shows as an empty first step.
    if (steps.front().empty() || std::ranges::find(steps, "..") != steps.end()) {
        throw Error("the entry \"{}\" leads out of its folder", name);
    }
    return name;
}

// Joining paths drops the left side when the right one is absolute, so `PathOf` must refuse those
// first. A trailing "/" survives, and marks a folder for `Extract`.
std::string PathInside(const std::string& folder, std::string_view entryName) {
    return std::filesystem::path(folder) / PathOf(entryName);
}

Archive OpenFile(const std::string& path) {
    int code = 0;
    Archive archive(zip_open(path.c_str(), ZIP_RDONLY, &code), zip_discard);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const ScopeExit cleanUp([&] { zip_error_fini(&error); });
        throw Error("cannot open the zip archive {}: {}", path, zip_error_strerror(&error));
    }
    return archive;
}

}  // namespace

std::string Zip::Compose(const std::vector<std::pair<std::string, std::string>>& files, const std::string& password) {
    const Buffer buffer = MakeBuffer({});
    Archive archive = Open(buffer, ZIP_TRUNCATE);
    for (const auto& [path, content] : files) Add(archive.get(), path, content, password);
    // On success `zip_close` frees the archive, so the pointer must let go without discarding it.
    // On failure the archive lives on, for its message and for `zip_discard`.
    if (zip_close(archive.get()) != 0) throw Error("cannot write the zip archive: {}", zip_strerror(archive.get()));
    std::ignore = archive.release();

    zip_stat_t status;
    // libzip writes no archive when there are no entries, so an empty `files` ends here.
    if (zip_source_stat(buffer.get(), &status) != 0 || zip_source_open(buffer.get()) != 0) {
        throw Error("a zip archive needs at least one file");
    }
    std::string bytes(status.size, '\0');
    const zip_int64_t count = zip_source_read(buffer.get(), bytes.data(), bytes.size());
    zip_source_close(buffer.get());
    if (count != std::ssize(bytes)) throw Error("cannot read the zip archive back");
    return bytes;
}

void Zip::Extract(ByteView bytes, const std::string& folder, const std::string& password,
                  const std::function<void(int64_t)>& afterEntry) {
    if (folder.empty()) throw Error("there is no folder to unpack into");
    if (bytes.empty()) throw Error("the zip archive is empty");
    const Archive archive = Open(MakeBuffer(bytes), ZIP_RDONLY);
    if (!password.empty()) zip_set_default_password(archive.get(), password.c_str());

    for (zip_int64_t index = 0; index < zip_get_num_entries(archive.get(), 0); ++index) {
        zip_stat_t entry;
        if (zip_stat_index(archive.get(), index, 0, &entry) != 0) throw Error(zip_strerror(archive.get()));
        const std::string path = PathInside(folder, entry.name);
        if (path.ends_with('/')) {
            std::filesystem::create_directories(path);
            continue;
        }
        // The entry is unpacked in full before `Replace` starts, so a damaged one leaves the file
        // at `path` as it was. Entries written earlier stay.
        Files::Replace(path, ReadEntry(archive.get(), entry));
        if (afterEntry) afterEntry(static_cast<int64_t>(entry.comp_size));
    }
}

std::vector<Zip::Entry> Zip::Entries(const std::string& path) {
    const Archive archive = OpenFile(path);
    std::vector<Entry> entries;
    for (zip_int64_t index = 0; index < zip_get_num_entries(archive.get(), 0); ++index) {
        zip_stat_t entry;
        if (zip_stat_index(archive.get(), index, 0, &entry) != 0)
            throw Error("{}: {}", path, zip_strerror(archive.get()));
        std::string name = PathOf(entry.name);
        if (!name.ends_with('/')) entries.push_back({std::move(name), static_cast<int64_t>(entry.size)});
    }
    return entries;
}

// Takes no password, so an encrypted entry whose size matches its file makes `ReadEntry` throw; it
// is not reported as differing.
std::vector<std::string> Zip::Differing(const std::string& path, const std::string& folder) {
    const Archive archive = OpenFile(path);
    std::vector<std::string> differing;
    for (zip_int64_t index = 0; index < zip_get_num_entries(archive.get(), 0); ++index) {
        zip_stat_t entry;
        if (zip_stat_index(archive.get(), index, 0, &entry) != 0)
            throw Error("{}: {}", path, zip_strerror(archive.get()));
        std::string name = PathOf(entry.name);
        if (name.ends_with('/')) continue;
        const std::optional<int64_t> size = Files::SizeBelow(folder, name);
        if (!size) continue;
        // The size alone tells most; the bytes tell the rest.
        if (*size != static_cast<int64_t>(entry.size) ||
            Files::Read(PathInside(folder, name)) != ReadEntry(archive.get(), entry)) {
            differing.push_back(std::move(name));
        }
    }
    return differing;
}
