#pragma once

#include "engine/base/callback.h"
#include "engine/scene/routine.h"
#include "resources/packages/pack_type.h"
#include "resources/update/version_object.h"

namespace Res {

/// One file of a package.
struct Md5Obj {
    bool BelongsTo(PackType request) const { return (static_cast<int>(type) & ~static_cast<int>(request)) == 0; }
    /// Its place below the micro-resource folder. Throws for a name that leads out of it.
    std::string Path() const;
    bool operator==(const Md5Obj&) const = default;

    std::string name;
    std::string md5;
    int length = 0;
    PackType type = PackType::none;
};

/// A size question that is waiting for `SyncCalMd5SizeCo`.
struct Md5RequireInfo {
    PackType packType = PackType::need;
    Callback<void(int)> resultCallback;
    bool async = false;
};

}  // namespace Res

/// Optional downloads after the start-up, by package or by chapter, and the question of how many bytes they lack.
/// Records that are found complete leave the list, so that later questions examine fewer files.
namespace Res::DownManager {

/// `Service<Res::DownManager::Variables>()`. Main thread only: the workers have copies.
struct Variables {
    std::optional<Md5RequireInfo> _Md5RequireInfo;
    std::optional<VersionObject> versionObj;
    std::vector<Md5Obj> md5objs;
    /// A question brings it into 1 to 5, and down to the number of records.
    int CalDownSize_Thread_Count = 2;
};

using SizeCallback = Callback<void(int)>;
/// The progress from 0 to 1, and the bytes that were missing at the start.
using ProgressCallback = Callback<void(float, int)>;

/// Empties the records.
void Init();
/// In bundle mode, once the version file has been read.
bool CanDownload();

/// With `async` the files are examined on worker threads, and the answer comes in a later frame.
void PackageRequireDownSize_new(PackType type, SizeCallback resultCallback, bool async);
/// Answers before it returns.
void SyncCalMd5Size(PackType type, const SizeCallback& resultCallback, bool async);
/// Answers `_Md5RequireInfo`, one record a frame.
Routine SyncCalMd5SizeCo();
int ChapterRequireDownSize(int chapter);

/// Ends in `resultAction`, which must be given; or in `resChangeAction` when the server's files are no longer those
/// of the records. `timeOut` is the longest stall, in milliseconds.
void DownPackage(PackType type, ProgressCallback processAction, Callback<void(bool)> resultAction,
                 Action resChangeAction, bool ignoreOtherAssets, int timeOut);
void DownChapterPackage(int chapter, ProgressCallback processAction, Callback<void(bool)> resultAction,
                        Action resChangeAction, int timeOut);
/// Stops the running download, which reports false.
void Clear();

}  // namespace Res::DownManager
