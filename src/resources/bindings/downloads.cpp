#include "resources/bindings/bindings.h"
#include "resources/packages/down_manager.h"
#include "resources/update/local_files.h"
#include "resources/web/requests.h"

void BindDownloads(Lua::State& lua) {
    lua.Namespace("Util").Function("WWW", Util::WWW).Function("LoadCodePatches", Util::LoadCodePatches);
    lua.Namespace("Res.Manager")
        .Function("ExportStreamingAssets", Res::Manager::ExportStreamingAssets)
        .Function("CopyMD5", Res::Manager::CopyMD5)
        .Function("PackClear", Res::Manager::PackClear)
        .Function("ClearAllAbBundle", Res::Manager::ClearAllAbBundle);

    Lua::Binder packType = lua.Namespace("PackType");
    packType.Function("IntToEnum", [](PackType type) { return type; });
    for (const EnumName entry : EnumNames(PackType{})) {
        packType.StaticGetter(entry.name, [entry] { return entry.value; });
    }

    using namespace Res::DownManager;
    lua.Namespace("Res.DownManager")
        .Variable("CalDownSize_Thread_Count", &Variables::CalDownSize_Thread_Count)
        .Function("SyncCalMd5SizeCo", SyncCalMd5SizeCo)
        .Function("PackageRequireDownSize_new", PackageRequireDownSize_new)
        .Function("DownPackage", DownPackage)
        .Function("ChapterRequireDownSize", ChapterRequireDownSize)
        .Function("DownChapterPackage", DownChapterPackage)
        .Function("Clear", Clear);
}
