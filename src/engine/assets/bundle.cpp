/*
 * Opens bundle files as asset stores and finds scenes by name. Linked bundles share one list,
 * which is also the scope in which they look up each other's assets until `Unload` takes them out.
 * A failed opening is logged and gives null, while a failed read throws on; either runs the damage
 * callback if the cause is a `DamagedBundle`.
 */
#include "engine/assets/bundle.h"

#include "engine/base/log.h"
#include "engine/io/files.h"
#include "engine/scene/application.h"

namespace {

struct OpenBundles {
    std::vector<Ref<Bundle>> linked;
    Ref<Bundle> builtIn;
};

}  // namespace

Ref<Bundle> Bundle::Open(const std::string& path, Action whenDamaged) {
    try {
        auto bundle = MakeRef<Bundle>(path, std::make_unique<BundleFile>(path));
        // Moved only once the constructor has succeeded, so the handler below still has the
        // callback when opening fails.
        bundle->whenDamaged_ = std::move(whenDamaged);
        return bundle;
    } catch (const Error& error) {
        Log::Error("cannot open the bundle {}: {}", path, error.what());
        if (whenDamaged && dynamic_cast<const DamagedBundle*>(&error)) whenDamaged();
        return nullptr;
    }
}

Ref<Bundle> Bundle::OpenLinked(const std::string& path, Action whenDamaged) {
    Ref<Bundle> bundle = Open(path, std::move(whenDamaged));
    if (!bundle) return nullptr;
    bundle->linked_ = true;
    Service<OpenBundles>().linked.push_back(bundle);
    return bundle;
}

Bundle& Bundle::BuiltIn() {
    Ref<Bundle>& builtIn = Service<OpenBundles>().builtIn;
    // A bundle without a file is not kept: the next call looks on the disk again.
    if (builtIn && builtIn->file_) return *builtIn;
    const std::string path = fmt::format("{}/{}", App::PackagedPath(), kBuiltInFile);
    builtIn = Files::Exists(path) ? Open(path) : nullptr;
    if (!builtIn) builtIn = MakeRef<Bundle>(path, nullptr);
    return *builtIn;
}

// The base is initialised first, so the paths are read before `file` is moved away.
Bundle::Bundle(std::string path, std::unique_ptr<BundleFile> file)
    : AssetStore(file ? file->paths() : std::vector<std::string>()), path_(std::move(path)), file_(std::move(file)) {}

std::string Bundle::Read(size_t file) const {
    try {
        if (!file_) throw Error("it has been unloaded");
        return file_->Read(file);
    } catch (const Error& error) {
        if (const Action damaged = whenDamaged_; damaged && dynamic_cast<const DamagedBundle*>(&error)) damaged();
        throw Error("cannot read {} from the bundle {}: {}", PathOf(file), path_, error.what());
    }
}

void Bundle::Unload(bool withObjects) {
    // The list may hold the last reference, and erasing it would otherwise destroy this bundle in
    // the middle of the call.
    const Ref<Bundle> self = this;
    AssetStore::Unload(withObjects);
    file_.reset();
    if (std::exchange(linked_, false)) std::erase(Service<OpenBundles>().linked, self);
}

std::vector<AssetStore*> Bundle::Scope() {
    if (!linked_) return {this};
    std::vector<AssetStore*> stores;
    for (const Ref<Bundle>& bundle : Service<OpenBundles>().linked) stores.push_back(bundle.Get());
    return stores;
}

// Linked bundles are asked in the order of linking and the first match wins, so they can hide a
// built-in scene.
Action FindPackedScene(const std::string& name) {
    for (const Ref<Bundle>& bundle : Service<OpenBundles>().linked) {
        if (Action build = bundle->FindScene(name)) return build;
    }
    if (Action build = Bundle::BuiltIn().FindScene("scene/" + name)) return build;
    throw Error("there is no scene \"{}\"", name);
}

std::string SceneNameAt(int buildIndex) {
    const Json* setting = Settings::Find("scenes");
    const Json::Array names = setting ? setting->AsArray() : Json::Array{"main"};
    // Without the setting, 0 gives "main" and 1 throws.
    if (buildIndex < 0 || buildIndex >= std::ssize(names))
        throw Error("there is no scene of build index {}", buildIndex);
    return names[buildIndex].AsText();
}
