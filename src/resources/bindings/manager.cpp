#include "resources/manager.h"

#include "resources/bindings/bindings.h"

template <>
struct Lua::Converter<LoadedAsset> {
    static std::string Name() { return "Asset or SceneObject"; }
    static void Push(Stack stack, const LoadedAsset& loaded) {
        if (loaded.object) {
            stack.PushTracked(loaded.object.id());
        } else {
            stack.PushCounted(loaded.asset.Get());
        }
    }
};

void BindAssetManager(Lua::State& lua) {
    using namespace Res::Manager;
    lua.Namespace("Res.Manager")
        .Variable("ResLoadAction", &Variables::ResLoadAction)
        .Variable("_assetbundlesavepath", &Variables::_assetbundlesavepath)
        .Variable("assetBundleInfoDict", &Variables::assetBundleInfoDict)
        .Variable("bundlesInMicroDir", &Variables::bundlesInMicroDir)
        .Variable("bundlesInUpdateDir", &Variables::bundlesInUpdateDir)
        .Variable("abdown", &Variables::abdown)
        .StaticGetter("AssetBundleSavePath", AssetBundleSavePath)
        .StaticGetter("MicroResPath", MicroResPath)
        .StaticGetter("md5path", md5path)
        .StaticGetter("ApkSavePath", ApkSavePath)
        .StaticGetter("AB_SUB_PATH", [] { return AB_SUB_PATH; })
        .Function("Init", Init)
        .Function("InitAssetBundleInfoManifest", InitAssetBundleInfoManifest)
        .Function("CheckUpdatePath", CheckUpdatePath)
        .Function("GetBundleFullPath", GetBundleFullPath)
        .Function("GetBundleName", GetBundleName)
        .Function("LoadTemplate",
                  [](std::string_view name, Handle<SceneObject> parent, std::optional<bool> create) {
                      return LoadTemplate(name, parent, create.value_or(true));
                  })
        .Function("Load", [](std::string_view name, std::string_view type,
                             Handle<SceneObject> parent) { return Load(name, type, parent); })
        .Function("LoadTemplateFromPool", LoadTemplateFromPool)
        .Function("PushTemplateToPool", PushTemplateToPool)
        .Function("ClearPool", ClearPool)
        .Function("GetPoolCount", GetPoolCount)
        .Function("ExportLua", ExportLua)
        .Function("ExportLuaBundle", ExportLuaBundle)
        .Function("UnloadTemplate", UnloadTemplate)
        .Function("UnloadChapter", UnloadChapter)
        .Function("UnLoadSetting", UnLoadSetting)
        .Function("UnLoadCache", UnLoadCache)
        .Function("UnLoadUnusedBundle", UnLoadUnusedBundle);
}
