#pragma once

#include "engine/assets/bundle.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/scene/scene_object.h"
#include "resources/bundle_names.h"

/// The one door through which assets are loaded by name: from the built-in resources at first, and from
/// bundles once the start-up record has said so. Main thread only.
namespace Res::Manager {

/// What the scripts may change: `Service<Res::Manager::Variables>()`.
struct Variables {
    /// Only kept for the scripts, like `bundlesInMicroDir`.
    Callback<void(std::string)> ResLoadAction;
    /// Bundle mode.
    bool abdown = false;
    std::optional<std::string> _assetbundlesavepath;
    /// The bundle index: asset name to bundle name.
    MapRef<std::string, std::string> assetBundleInfoDict = MakeMap<std::string, std::string>();
    MapRef<std::string, std::string> bundlesInMicroDir = MakeMap<std::string, std::string>();
    /// The update folder's files: relative path to full path.
    MapRef<std::string, std::string> bundlesInUpdateDir = MakeMap<std::string, std::string>();
};

inline bool abdown() { return Service<Variables>().abdown; }

// Folders. Each ends with "/".

constexpr std::string_view AB_SUB_PATH = "android";
/// The update folder.
std::string ABPath();
/// Made when it is missing.
std::string MicroResPath();
/// The save folder, as the scripts gave it; empty until then.
std::string AssetBundleSavePath();
std::string md5path();
std::string WwwStreamingAssetsPath(bool includePlatform);
/// The installer file.
std::string ApkSavePath();

// Set-up.

/// Applies the start-up record of `GameMain`, and then the tester allow-list file if there is one for today.
/// Throws when the start-up record cannot be parsed.
void Init();
/// Indexes the installed list's bundles that the package does not ship, in the update folder, whether or not their
/// copies are there. A copy of another size than its line is deleted.
void CheckUpdatePath();
void InitAssetBundleInfoManifest();
/// Hands the script bundles of this process's width to the source store, and a frame later calls `fun`, if given.
Routine ExportLuaBundle(Action fun);
/// Starts that on `GameMain`.
void ExportLua(Action fun);
/// The files of the script bundles that the last registration could not open or read.
const std::vector<std::string>& UnreadScriptBundles();

// Bundles.

/// Read at first use and held until `UnLoadUnusedBundle`. None when the bundle "main" cannot be read.
Ref<BundleManifest> Manifest();
std::string GetBundleName(const std::string& assetName);
/// The update folder's copy when one is indexed, else the packaged one.
std::string GetBundleFullPath(const std::string& bundleName);
/// Opens a bundle with its dependencies. One that failed to open stays none until it is unloaded.
Ref<Bundle> LoadAssetBundle(const std::string& name);
/// Opens a bundle by itself, for the caller to unload.
Ref<Bundle> GetTexts(const std::string& bundleName);

// Loading. `T` is `SceneObject` for a template, `SceneAb` for a scene, or a class of assets.

template <class T>
using Loaded = std::conditional_t<std::is_same_v<T, SceneObject>, Handle<SceneObject>, Ref<T>>;

template <class T>
BundleNameVariant getVariant() {
    return std::is_base_of_v<DataAsset, T> ? BundleNameVariant::scriptObject : VariantOfClass(KindOf<T>().name);
}

/// The untyped forms of `Load` and `LoadAsync`.
LoadedAsset LoadAs(const Kind& kind, BundleNameVariant variant, std::string_view name, Handle<SceneObject> parent,
                   bool create);
RoutineOf<LoadedAsset> LoadAsyncAs(const Kind* kind, BundleNameVariant variant, std::string name,
                                   Handle<SceneObject> parent);

template <class T>
Loaded<T> Typed(const LoadedAsset& loaded) {
    if constexpr (std::is_same_v<T, SceneObject>) {
        return loaded.object;
    } else {
        return loaded.asset.As<T>();
    }
}

/// The shared asset, or with `create` a new copy of a template under `parent`. In bundle mode the result
/// takes its bundle's name. A failure is logged and gives none; so does a scene, which is loaded at the
/// end of the frame.
template <class T>
Loaded<T> Load(std::string_view name, Handle<SceneObject> parent = nullptr, bool create = true) {
    return Typed<T>(LoadAs(KindOf<T>(), getVariant<T>(), name, parent, create));
}

/// `Load` with `create`, spread over frames. It renames nothing, and a failure reaches the caller.
template <class T>
RoutineOf<Loaded<T>> LoadAsync(std::string name, Handle<SceneObject> parent = nullptr) {
    co_return Typed<T>(co_await LoadAsyncAs(&KindOf<T>(), getVariant<T>(), std::move(name), parent));
}

Handle<SceneObject> LoadTemplate(std::string_view name, Handle<SceneObject> parent = nullptr, bool create = true);
/// The scripts' form, in which a word such as "sprite" says what is asked for.
LoadedAsset Load(std::string_view name, std::string_view type, Handle<SceneObject> parent = nullptr);
/// A copy, at the scene's root, of the template that stands in for `name` in review mode; or none.
Handle<SceneObject> GetCheckObj(std::string_view name);

// Parked copies of templates.

/// A parked copy or a new one, shown, at the origin of `parent` and of unit scale. None when it cannot be loaded.
Handle<SceneObject> LoadTemplateFromPool(const std::string& name, Handle<SceneObject> parent = nullptr);
void PushTemplateToPool(const std::string& name, Handle<SceneObject> obj);
void ClearPool();
int GetPoolCount(const std::string& name);

// Unloading.

/// Closes every bundle; with `unloadAll`, what was loaded from them goes too.
void UnLoadUnusedBundle(bool unloadAll);
/// Frees what has been loaded and is no longer held, shaders aside. The bundles stay open.
void FreeUnusedAssets();
/// Closes a template's bundle and its dependencies, the shaders aside, with what was loaded from them. The
/// dependencies are closed also when the template's own bundle is not open.
void UnloadTemplate(std::string_view name);
/// A chapter below 0 means every chapter.
void UnloadChapter(int chapter);
/// Drops the converted design tables.
void UnLoadSetting();
/// That, the parked copies, and the global reset.
void UnLoadCache();

}  // namespace Res::Manager
