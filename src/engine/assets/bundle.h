#pragma once

#include <memory>

#include "engine/assets/asset_store.h"
#include "engine/assets/bundle_file.h"
#include "engine/base/callback.h"

/// The assets of one bundle file.
class Bundle final : public AssetStore {
public:
    /// None, with a logged error, when the file is missing or damaged. The bundle stands by itself.
    /// `whenDamaged` runs whenever the file's bytes turn out not to be a sound bundle, at the opening or at a read.
    static Ref<Bundle> Open(const std::string& path, Action whenDamaged = nullptr);
    /// The same, but until it is unloaded its files and those of all other linked bundles can name each other.
    static Ref<Bundle> OpenLinked(const std::string& path, Action whenDamaged = nullptr);

    /// What is shipped inside the program rather than in bundles: empty when the packaged data has none.
    static Bundle& BuiltIn();
    static constexpr std::string_view kBuiltInFile = "builtin";

    Bundle(std::string path, std::unique_ptr<BundleFile> file);

    std::string Read(size_t file) const override;
    /// Also closes the file.
    void Unload(bool withObjects) override;

private:
    std::vector<AssetStore*> Scope() override;

    std::string path_;
    std::unique_ptr<BundleFile> file_;
    bool linked_ = false;
    Action whenDamaged_;
};

/// What `App::sceneSource` is: a scene of a linked bundle, or else the built-in one below "scene/".
Action FindPackedScene(const std::string& name);

/// The name of the built-in scene at that place in the setting "scenes", from 0. Throws when there is none.
std::string SceneNameAt(int buildIndex);
