/*
 * Builds the paths of the resource folders and the installer file from the writable folder, the
 * packaged folder and a save path held in the shared variables.
 */
#include "core/util/file_util.h"
#include "engine/scene/application.h"
#include "resources/manager.h"

namespace Res::Manager {

std::string ABPath() { return fmt::format("{}/{}/", App::WritablePath(), AB_SUB_PATH); }

std::string MicroResPath() {
    std::string path = App::WritablePath() + "/data/MicroRes/";
    Util::CreateDirectory(path);
    return path;
}

std::string AssetBundleSavePath() {
    std::optional<std::string>& path = Service<Variables>()._assetbundlesavepath;
    // An unset path is stored as an empty string here, so after the first call it counts as set.
    return path ? *path : path.emplace();
}

std::string md5path() { return AssetBundleSavePath() + "md5/"; }

std::string WwwStreamingAssetsPath(bool includePlatform) {
    return includePlatform ? fmt::format("{}/{}/", App::PackagedPath(), AB_SUB_PATH) : App::PackagedPath() + "/";
}

std::string ApkSavePath() { return App::WritablePath() + "/1.apk"; }

}  // namespace Res::Manager
