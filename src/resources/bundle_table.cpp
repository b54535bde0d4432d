/*
 * Opens bundles by name, keeps them in one shared table, and closes them by template, by chapter
 * or all at once. A load needs the dependency manifest first, then opens the dependencies ahead of
 * the bundle asked for. The table also records which names have had their dependencies opened, so
 * that a repeated load can skip that walk. Closing an entry therefore has to empty that record.
 * `GetTexts` goes past the table, and what it opens is not closed from here.
 */
#include "resources/bundle_table.h"

#include "core/game_main.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "resources/update/install.h"
#include "script/tables/configs.h"

namespace Res::Manager {

namespace {

constexpr std::string_view kChapterPrefix = "chapter_chapter";

BundleTable& Table() { return Service<BundleTable>(); }

std::string ChapterBundleName(int chapter) { return fmt::format("{}{}.scr", kChapterPrefix, chapter); }

void Close(const std::string& name, bool withObjects) {
    // The entry leaves the table even when it holds no bundle, so a file that failed to open can
    // be tried again by the next load.
    const auto entry = Table().bundles.extract(name);
    if (!entry) return;
    if (entry.mapped()) entry.mapped()->Unload(withObjects);
    // Other bundles may need this one, and must find that out at their next load.
    Table().ab_loaded_deps.clear();
}

/// `takesObjects` says for each dependency whether what was loaded from it goes with it.
void CloseWithDependencies(const std::string& name, bool (*takesObjects)(std::string_view dependency)) {
    for (const std::string& bundle : BundleTable::WithDependencies(name)) {
        if (bundle != kShaderBundle) Close(bundle, bundle == name || takesObjects(bundle));
    }
}

void UnloadEveryChapter() {
    for (const std::string& name : Manifest()->BundleNames()) {
        if (!Contains(name, kChapterPrefix)) continue;
        // "chapter_chapter12.scr" becomes "12" and then 12. Text that gives no number becomes -1
        // and is passed over; a negative chapter handed to `UnloadChapter` would come straight
        // back here.
        const int64_t chapter = ParseInteger(ReplaceAll(ReplaceAll(name, kChapterPrefix, ""), ".scr", "")).value_or(-1);
        if (chapter >= 0 && chapter <= INT32_MAX) UnloadChapter(static_cast<int>(chapter));
    }
}

}  // namespace

bool BundleTable::Open(const std::string& name) {
    if (bundles.contains(name)) return false;
    const std::string path = GetBundleFullPath(name);
    bundles[name] = Bundle::OpenLinked(path, DeleteWhenDamaged(path));
    return true;
}

std::vector<std::string> BundleTable::WithDependencies(const std::string& name) {
    const Ref<BundleManifest> manifest = Manifest();
    if (!manifest) throw Error("there is no dependency manifest");
    std::vector<std::string> names = manifest->DependenciesOf(name);
    names.push_back(name);
    return names;
}

std::vector<std::string> ChapterBundles(int chapter) {
    return BundleTable::WithDependencies(ChapterBundleName(chapter));
}

Ref<BundleManifest> Manifest() {
    // A reference into the table, so the assignment below is what keeps the manifest. A failed
    // read leaves it empty, and the next call reads again.
    Ref<BundleManifest>& manifest = Table().manifest;
    if (manifest) return manifest;
    const std::string path = GetBundleFullPath(std::string(kManifestBundle));
    manifest = BundleManifest::Read(path, DeleteWhenDamaged(path));
    return manifest;
}

std::string GetBundleName(const std::string& assetName) {
    const std::string* indexed = Service<Variables>().assetBundleInfoDict->Find(assetName);
    return indexed ? *indexed : assetName;
}

std::string GetBundleFullPath(const std::string& bundleName) {
    const std::string* updated = Service<Variables>().bundlesInUpdateDir->Find(bundleName);
    return updated ? *updated : WwwStreamingAssetsPath(true) + bundleName;
}

Ref<Bundle> LoadAssetBundle(const std::string& name) {
    // Asked first because `WithDependencies` throws without a manifest, while a caller of this
    // function gets none.
    if (!Manifest()) return nullptr;
    BundleTable& table = Table();
    // An entry in `bundles` does not show that the dependencies are open. If A needs B and B is
    // closed, A keeps its entry but this record is emptied; the next load of A walks the list,
    // leaves A as it is and opens B again.
    if (!table.ab_loaded_deps.contains(name)) {
        for (const std::string& bundle : BundleTable::WithDependencies(name)) table.Open(bundle);
        table.ab_loaded_deps.insert(name);
    }
    return table.bundles.at(name);
}

Ref<Bundle> GetTexts(const std::string& bundleName) {
    const std::string path = GetBundleFullPath(bundleName);
    return Bundle::Open(path, DeleteWhenDamaged(path));
}

void UnLoadUnusedBundle(bool unloadAll) {
    // The whole table, manifest included, is replaced by an empty one before the first unload. The
    // old one lives until the loop ends.
    for (const auto& [name, bundle] : std::exchange(Table(), {}).bundles) {
        if (bundle) {
            bundle->Unload(unloadAll);
        } else {
            Log::Info("the bundle {} was never opened", name);
        }
    }
}

void FreeUnusedAssets() {
    // A freed material may have been the last to hold its picture.
    for (bool freed = true; std::exchange(freed, false);) {
        for (const auto& [name, bundle] : Table().bundles) {
            // `|=` still calls `FreeUnused` on the remaining bundles once something has been
            // freed, so a pass covers them all.
            if (bundle && name != kShaderBundle) freed |= bundle->FreeUnused();
        }
    }
}

void UnloadTemplate(std::string_view name) {
    const std::string bundle = ReplaceAll(ToLower(name), "/", "_") + ".pre";
    Close(bundle, true);
    // Its dependencies go even when it was not open itself. Nothing is open while there is no manifest.
    if (const Ref<BundleManifest> manifest = Table().manifest) {
        for (const std::string& dependency : manifest->DependenciesOf(bundle)) {
            if (dependency != kShaderBundle) Close(dependency, true);
        }
    }
}

void UnloadChapter(int chapter) {
    if (!abdown()) return;
    if (chapter < 0) return UnloadEveryChapter();
    const std::string bundle = ChapterBundleName(chapter);
    if (!Table().bundles.contains(bundle)) return;
    // Fonts lose their loaded objects along with their bundle. Other dependencies are closed too,
    // but what was loaded from them stays.
    CloseWithDependencies(bundle, [](std::string_view dependency) { return dependency.ends_with(".ttf"); });
}

void UnLoadSetting() { Configs::Unload(); }

void UnLoadCache() {
    UnLoadSetting();
    ClearPool();
    Util::ClearAllPool();
}

}  // namespace Res::Manager
