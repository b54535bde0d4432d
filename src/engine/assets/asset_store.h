#pragma once

#include <optional>
#include <set>
#include <unordered_map>

#include "engine/assets/formats.h"
#include "engine/base/callback.h"
#include "engine/base/kind.h"

/// What a request gave: an asset, a template, or neither.
struct LoadedAsset {
    explicit operator bool() const { return asset || object; }

    Ref<Asset> asset;
    Handle<SceneObject> object;
};

/// A file's asset name: its path up to the first full stop of its file name.
std::string_view AssetNameOf(std::string_view path);

/// A set of files, each decoded at its first use and then shared. Files are known by their number, and
/// names are compared without regard to letter case. A name may end in "#part"; see `FileContent`.
/// A file that is refused throws, with its path and the reason, and is tried again at the next request.
class AssetStore : public Counted {
public:
    /// The other files of the same store that decoding one has asked for.
    struct Uses {
        std::set<size_t> named;
        std::set<size_t> beside;
    };

    size_t fileCount() const { return files_.size(); }
    const std::string& PathOf(size_t file) const { return files_.at(file).path; }
    virtual std::string Read(size_t file) const = 0;

    /// The file of that name; of several, the one that holds a `kind`. A template's kind is `SceneObject`'s.
    std::optional<size_t> Find(const Kind& kind, std::string_view name);
    /// Gives neither when the file holds no such thing.
    LoadedAsset Take(size_t file, const Kind& kind, std::string_view name);
    LoadedAsset Load(const Kind& kind, std::string_view name);
    /// For the message on a request that found nothing: what the file of that name holds of the kind, or, where
    /// there is no such file, what the folder holds. The first few names, with how many more.
    static std::string Offered(const std::vector<AssetStore*>& stores, const Kind& kind, std::string_view name);
    /// A scene holds nothing here.
    const FileContent& Decode(size_t file);
    const Uses& UsesOf(size_t file) const { return files_.at(file).uses; }

    bool IsScene(size_t file);
    /// The step that builds the scene of that name, or none.
    Action FindScene(std::string_view name);
    /// Builds a scene as templates and drops them, to see that it can be built.
    void CheckScene(size_t file);

    /// Forgets what has been decoded. `withObjects` destroys its templates and marks its assets as unloaded.
    ///
    /// Otherwise they live on. Nothing tells when the last user of such a template has gone, so a store
    /// that meets the same file again takes the template back instead of adding a twin.
    virtual void Unload(bool withObjects);
    /// Forgets the decoded files whose assets nobody holds, which frees them; true when there was one.
    /// Nothing tells whether a template is in use, so those stay, with all that they name.
    bool FreeUnused();
    /// For when files have changed: no template that has outlived its store is taken back any more.
    static void ForgetSurvivors();

protected:
    explicit AssetStore(const std::vector<std::string>& paths);

    /// The stores in which the names in this one's files are looked up.
    virtual std::vector<AssetStore*> Scope() { return {this}; }

private:
    class FileResolver;
    struct Survivors;

    struct Place {
        AssetStore* store;
        size_t file;
    };

    struct Decoded {
        bool IsIntact() const;
        bool IsUnused() const;

        FileContent content;
        /// The assets' names as decoded: whoever loads an asset may rename it.
        std::vector<std::string> partNames;
        /// How often each asset is held by the file itself, as a picture is by its sprites.
        std::vector<int> ownCounts;
        /// Its own template, and every template that it names, directly or not.
        std::vector<Handle<SceneObject>> templates;
        size_t fingerprint = 0;
    };

    struct File {
        std::string path;
        std::optional<Decoded> decoded;
        Uses uses;
        bool decoding = false;
    };

    static std::optional<Place> Choose(const std::vector<AssetStore*>& stores, const Kind& kind, std::string_view name);
    /// How well a file answers a request, without decoding it; 0 for not at all.
    int Fitness(size_t file, const Kind& kind);
    const std::vector<size_t>& FilesNamed(std::string_view name) const;
    std::optional<Json> ParseJson(size_t file) const;
    Decoded DecodeAnew(size_t file, const std::string& bytes);
    FileContent DecodeBytes(size_t file, const std::string& bytes, FileResolver& resolver);
    std::string ReadBeside(size_t file, std::string_view relativePath);
    std::vector<Handle<SceneObject>> BuildScene(size_t file, const Json& json, bool asTemplates);

    std::vector<File> files_;
    /// By lower-case asset name, and by lower-case path.
    std::unordered_map<std::string, std::vector<size_t>> byName_;
    /// Templates that have been decoded anew because something they named was destroyed.
    std::vector<Handle<SceneObject>> replaced_;
};
