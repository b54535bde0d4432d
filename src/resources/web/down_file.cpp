#include "resources/web/down_file.h"

#include <filesystem>

#include "core/util/file_util.h"
#include "engine/base/error.h"
#include "engine/base/text.h"
#include "engine/io/files.h"

namespace Web {

DownFile::DownFile(std::string savePath, int size, std::string_view checkMd5orSha256, bool renewal)
    : savePath(std::move(savePath)), checkMd5(ToLower(checkMd5orSha256)), renewal(renewal), size(size) {
    Guarded([this] { Init(false); });
}

void DownFile::Init(bool createFs) {
    Ok = false;
    haveDownSize = downStartIndex = 0;
    if (IsComplete()) {
        // A file that still has its marker was never said to be done, so it may not have reached the disk.
        if (Files::Exists(configPath())) Files::Sync(savePath);
        ClearConfig();
        Ok = true;
        haveDownSize = size;
        return;
    }

    if (createFs) Util::CreateDirectory(folder());
    if (renewal) {
        PrepareResume(createFs);
    } else if (Files::Exists(configPath())) {
        Files::Delete(savePath);
        ClearConfig();
    }
}

bool DownFile::IsComplete() const {
    if (checkMd5.empty() || LengthOnDisk() != size) return false;
    // An archive keeps its marker until it has been unpacked.
    if (isArchive() && Files::Exists(configPath())) return false;
    return checkMd5 == (hashKind() == HashKind::Sha256 ? Util::sha256File(savePath) : Util::md5file(savePath));
}

void DownFile::PrepareResume(bool createFs) {
    const std::string marker = std::to_string(size);
    const bool marked = Files::ReadIfExists(configPath()) == marker;
    if (const std::optional<int64_t> length = LengthOnDisk(); marked && length && *length < size) {
        haveDownSize = downStartIndex = static_cast<int>(*length);
        return;
    }
    // In this order, so that the new marker never vouches for the old file.
    Files::Delete(savePath);
    if (!createFs) {
        ClearConfig();
    } else if (!marked) {
        Files::Write(configPath(), marker);
    }
}

void DownFile::ClearConfig() const {
    if (Files::Exists(configPath())) Files::Delete(configPath());
}

std::string DownFile::folder() const { return std::filesystem::path(savePath).parent_path(); }

std::optional<int64_t> DownFile::LengthOnDisk() const {
    std::error_code absent;
    const uintmax_t length = std::filesystem::file_size(savePath, absent);
    return absent ? std::nullopt : std::optional<int64_t>(length);
}

}  // namespace Web
