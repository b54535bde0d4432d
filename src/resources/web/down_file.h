#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/crypto.h"

namespace Web {

/// The texts of downloads, which the items of one list share rather than hold each, so that a long list costs little
/// while it waits: an item's address and path are these beginnings followed by its name, and its name and check value
/// lie in `text`.
struct DownTexts {
    std::string urlStart;
    std::string pathStart;
    std::shared_ptr<const std::string> text;
    /// Whether a verified ".zip" is unpacked beside itself. A staged edition's archives are unpacked when it switches
    /// in, once it is known that their entries take the place of nothing else.
    bool unpacks = true;
};

/// What is on disk of one download. It holds nothing of the main thread's, so any thread may make one.
///
/// While a file is being fetched, a size marker beside it names the size that it is heading for. Only a
/// partial file with the right marker is resumed, and a marker is made only for a transfer: looking at a
/// file writes nothing.
struct DownFile {
    /// Examines the file. When the disk refuses, that is logged and the whole file counts as missing.
    DownFile(std::string savePath, int size, std::string_view checkMd5orSha256, bool renewal);
    /// One of the files of `texts`, at its `pathStart` followed by `name`. Throws unless `name` and the check value
    /// lie in its text.
    DownFile(std::shared_ptr<const DownTexts> texts, std::string_view name, int size, std::string_view checkMd5orSha256,
             bool renewal);

    /// Finds the file complete, or resumable, or to be fetched afresh, and clears away what no transfer can use.
    /// With `createFs` it makes way for a transfer: the folder, and the marker when resuming is allowed.
    /// Throws when the disk refuses.
    void Init(bool createFs);
    void ClearConfig() const;

    std::string savePath() const { return texts_->pathStart + std::string(name_); }
    /// What follows the shared beginnings: empty for a file whose texts are its own.
    std::string_view name() const { return name_; }
    /// Lower case. Empty for no check; such a file is never found complete.
    std::string checkMd5() const;
    /// The size marker.
    std::string configPath() const { return savePath() + "__"; }
    HashKind hashKind() const { return check_.size() == 64 ? HashKind::Sha256 : HashKind::Md5; }
    /// An archive that this download unpacks.
    bool isArchive() const { return texts_->unpacks && savePath().ends_with(".zip"); }
    std::string folder() const;
    /// None when there is no file.
    std::optional<int64_t> LengthOnDisk() const;
    int missingSize() const { return size - haveDownSize; }

    bool renewal;
    /// Complete and verified.
    bool Ok = false;
    int size;
    int downStartIndex = 0;
    int haveDownSize = 0;

protected:
    /// Texts of one file alone, with the check value as their text.
    static std::shared_ptr<const DownTexts> Own(std::string url, std::string savePath, std::string_view checkValue);
    /// Of a file whose texts are its own.
    DownFile(std::shared_ptr<const DownTexts> own, int size, bool renewal);

    const DownTexts& texts() const { return *texts_; }

private:
    bool IsComplete() const;
    void PrepareResume(bool createFs);

    std::shared_ptr<const DownTexts> texts_;
    std::string_view name_;
    /// As it was given.
    std::string_view check_;
};

}  // namespace Web
