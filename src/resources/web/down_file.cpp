#include "resources/web/down_file.h"

#include <filesystem>
#include <functional>

#include "core/util/file_util.h"
#include "engine/base/error.h"
#include "engine/base/text.h"
#include "engine/io/files.h"

namespace Web {

namespace {

bool Within(std::string_view text, std::string_view part) {
    const std::less_equal<const char*> notAfter;
    return part.empty() || (notAfter(text.data(), part.data()) && notAfter(part.end(), text.end()));
}

}  // namespace

DownFile::DownFile(std::string savePath, int size, std::string_view checkMd5orSha256, bool renewal)
    : DownFile(Own({}, std::move(savePath), checkMd5orSha256), size, renewal) {}

DownFile::DownFile(std::shared_ptr<const DownTexts> texts, std::string_view name, int size,
                   std::string_view checkMd5orSha256, bool renewal)
    : renewal(renewal), size(size), texts_(std::move(texts)), name_(name), check_(checkMd5orSha256) {
    if (!texts_ || !texts_->text || !Within(*texts_->text, name) || !Within(*texts_->text, checkMd5orSha256)) {
        throw Error("a download's name and check value must lie in the text that it shares");
    }
    Guarded([this] { Init(false); });
}

DownFile::DownFile(std::shared_ptr<const DownTexts> own, int size, bool renewal)
    : renewal(renewal), size(size), texts_(std::move(own)), check_(*texts_->text) {
    Guarded([this] { Init(false); });
}

std::shared_ptr<const DownTexts> DownFile::Own(std::string url, std::string savePath, std::string_view checkValue) {
    return std::make_shared<const DownTexts>(DownTexts{.urlStart = std::move(url),
                                                       .pathStart = std::move(savePath),
                                                       .text = std::make_shared<const std::string>(checkValue)});
}

std::string DownFile::checkMd5() const { return ToLower(check_); }

void DownFile::Init(bool createFs) {
    Ok = false;
    haveDownSize = downStartIndex = 0;
    if (IsComplete()) {
        // A file that still has its marker was never said to be done, so it may not have reached the disk.
        if (Files::Exists(configPath())) Files::Sync(savePath());
        ClearConfig();
        Ok = true;
        haveDownSize = size;
        return;
    }

    if (createFs) Util::CreateDirectory(folder());
    if (renewal) {
        PrepareResume(createFs);
    } else if (Files::Exists(configPath())) {
        Files::Delete(savePath());
        ClearConfig();
    }
}

bool DownFile::IsComplete() const {
    if (check_.empty() || LengthOnDisk() != size) return false;
    // An archive keeps its marker until it has been unpacked.
    if (isArchive() && Files::Exists(configPath())) return false;
    const std::string path = savePath();
    return checkMd5() == (hashKind() == HashKind::Sha256 ? Util::sha256File(path) : Util::md5file(path));
}

void DownFile::PrepareResume(bool createFs) {
    const std::string marker = std::to_string(size);
    const bool marked = Files::ReadIfExists(configPath()) == marker;
    if (const std::optional<int64_t> length = LengthOnDisk(); marked && length && *length < size) {
        haveDownSize = downStartIndex = static_cast<int>(*length);
        return;
    }
    // In this order, so that the new marker never vouches for the old file.
    Files::Delete(savePath());
    if (!createFs) {
        ClearConfig();
    } else if (!marked) {
        Files::Write(configPath(), marker);
    }
}

void DownFile::ClearConfig() const {
    if (Files::Exists(configPath())) Files::Delete(configPath());
}

std::string DownFile::folder() const { return std::filesystem::path(savePath()).parent_path(); }

std::optional<int64_t> DownFile::LengthOnDisk() const {
    std::error_code absent;
    const uintmax_t length = std::filesystem::file_size(savePath(), absent);
    return absent ? std::nullopt : std::optional<int64_t>(length);
}

}  // namespace Web
