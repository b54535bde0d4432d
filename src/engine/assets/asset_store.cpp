/*
 * Turns named files into assets, templates and scenes, decoding on first need and keeping the
 * results. A request picks a file by name through `Find` or `Choose`, `Decode` reads it unless an
 * intact result is at hand, and `Take` picks the part of the wanted kind. While a file is decoded,
 * its `FileResolver` answers the names inside it in the same way, so decoding recurses from file
 * to file; the `decoding` flag and a depth count stop cycles and long chains. Results with
 * templates that outlast `Unload` wait in `Survivors` until the same path is decoded with the same
 * bytes.
 */
#include "engine/assets/asset_store.h"

#include <filesystem>

#include "engine/base/text.h"
#include "engine/scene/templates.h"

namespace {

enum class JsonRole { Text, Record, Scene, Template };

// The order decides: a record with a "name" is still a record, since "kind" is looked for first.
// JSON with none of these keys is plain text.
JsonRole RoleOf(const Json& json) {
    if (json.Find("kind")) return JsonRole::Record;
    if (json.Find("objects")) return JsonRole::Scene;
    for (const std::string_view key : {"name", "template", "components", "children", "rect"}) {
        if (json.Find(key)) return JsonRole::Template;
    }
    return JsonRole::Text;
}

bool IsJson(std::string_view path) { return ToLower(path).ends_with(".json"); }

bool IsTemplateKind(const Kind& kind) { return *kind.type == typeid(SceneObject); }

std::string KindWord(const Kind& kind) { return IsTemplateKind(kind) ? "template" : kind.name; }

/// Everything before the file's name, with its slash.
std::string_view FolderOf(std::string_view name) { return name.substr(0, name.rfind('/') + 1); }

bool IsAlive(Handle<SceneObject> object) { return object && !object->doomed(); }

/// An empty asset of the kind that a file names.
Ref<Asset> MakeAsset(const Source& kindName) {
    return kindName.Try([&] {
        const Kind& kind = Kinds::Named(kindName.Text());
        std::unique_ptr<Object> made(kind.make && !kind.isComponent ? kind.make() : nullptr);
        if (!dynamic_cast<Asset*>(made.get())) throw Error("a {} is no asset that a file can hold", kind.name);
        return Ref<Asset>(static_cast<Asset*>(made.release()));
    });
}

Ref<Asset> ReadRecord(const Source& source) {
    Ref<Asset> asset = MakeAsset(source.Member("kind"));
    Kinds::Named(source.Member("kind").Text()).Load(static_cast<Object*>(asset.Get()), source, {"kind"});
    return asset;
}

FileContent AsTextAsset(const std::string& bytes) {
    const auto asset = MakeRef<TextAsset>();
    asset->text = bytes;
    return {{asset}};
}

struct DecodeDepth {
    int files = 0;
};

}  // namespace

// Cuts at the first dot of the file's own name: "ui/icon.big.png" gives "ui/icon", and dots in
// folders stay. Without a slash `rfind` gives `npos`, and adding 1 wraps to 0.
std::string_view AssetNameOf(std::string_view path) { return path.substr(0, path.find('.', path.rfind('/') + 1)); }

struct AssetStore::Survivors {
    std::unordered_map<std::string, Decoded> byPath;
};

/// Answers the names in one file, and notes what they led to.
class AssetStore::FileResolver final : public Resolver {
public:
    FileResolver(AssetStore& store, size_t file) : store_(store), file_(file) {}

    Ref<Asset> FindAsset(const Kind& kind, std::string_view name) override { return Resolve(kind, name).asset; }
    Tracked& FindObject(std::string_view name) override { return *Resolve(KindOf<SceneObject>(), name).object; }

    std::vector<Handle<SceneObject>> templates;

private:
    LoadedAsset Resolve(const Kind& kind, std::string_view name) {
        const std::optional<Place> place = Choose(store_.Scope(), kind, name);
        LoadedAsset found = place ? place->store->Take(place->file, kind, name) : LoadedAsset();
        if (!found) {
            throw Error("there is no {} \"{}\"; {}", KindWord(kind), name, Offered(store_.Scope(), kind, name));
        }

        // Only files of the same store are noted, because the indices in `uses` are that store's.
        if (place->store == &store_) store_.files_[file_].uses.named.insert(place->file);
        // Templates that the found file needed are passed on, so `IsIntact` also fails for files
        // that need a destroyed one indirectly.
        for (const Handle<SceneObject> needed : place->store->files_[place->file].decoded->templates) {
            if (std::ranges::find(templates, needed) == templates.end()) templates.push_back(needed);
        }
        return found;
    }

    AssetStore& store_;
    size_t file_;
};

bool AssetStore::Decoded::IsIntact() const {
    return std::ranges::all_of(content.assets, IsLoaded<Asset>) && std::ranges::all_of(templates, IsAlive);
}

// `ownCounts` are the reference counts from right after decoding, which include references between
// the file's own parts. A part that stood at 2 then is unused at 2 and in use at 3. A file with a
// template does not count as unused.
bool AssetStore::Decoded::IsUnused() const {
    return !content.root && std::ranges::equal(content.assets, ownCounts, std::less_equal(),
                                               [](const Ref<Asset>& asset) { return asset->refCount(); });
}

AssetStore::AssetStore(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        const std::string key = ToLower(path);
        // Each file is listed in lower case under its path and again without the extension; a file
        // that has none is listed once.
        if (const std::string name(AssetNameOf(key)); name != key) byName_[name].push_back(files_.size());
        byName_[key].push_back(files_.size());
        files_.push_back({path});
    }
}

const std::vector<size_t>& AssetStore::FilesNamed(std::string_view name) const {
    static const std::vector<size_t> kNone;
    // What follows '#' names a part inside the file: "Hero.glb#Run" looks up "hero.glb".
    const auto found = byName_.find(ToLower(name.substr(0, name.find('#'))));
    return found == byName_.end() ? kNone : found->second;
}

std::optional<AssetStore::Place> AssetStore::Choose(const std::vector<AssetStore*>& stores, const Kind& kind,
                                                    std::string_view name) {
    std::vector<Place> places;
    for (AssetStore* store : stores) {
        for (const size_t file : store->FilesNamed(name)) places.push_back({store, file});
    }
    if (places.empty()) return std::nullopt;
    // A lone candidate is taken without asking its kind, which may spare a decoding; `Take` finds
    // out whether it fits.
    if (places.size() == 1) return places.front();
    // Among equals the first wins, so the order of the stores matters.
    return std::ranges::max(places, {}, [&](Place place) { return place.store->Fitness(place.file, kind); });
}

// A JSON file comes before a picture or a model of the same name, which it may itself build on.
int AssetStore::Fitness(size_t file, const Kind& kind) {
    const File& entry = files_[file];
    // A file being decoded ranks last, so hero.json can ask for the picture "hero" and get
    // hero.png instead of itself.
    if (entry.decoding) return 0;
    if (entry.decoded || !IsJson(entry.path)) return !Take(file, kind, {}) ? 0 : IsJson(entry.path) ? 2 : 1;

    // Decoding could lead back to the file that is asking, so only the heading is looked at.
    const Json json = *ParseJson(file);
    Resolver noNames;
    switch (RoleOf(json)) {
        case JsonRole::Record:
            return kind.isInstance(*MakeAsset(Source(json, entry.path, noNames).Member("kind"))) ? 2 : 0;
        case JsonRole::Template: return IsTemplateKind(kind) ? 2 : 0;
        case JsonRole::Text: return kind.isInstance(TextAsset()) ? 2 : 0;
        default: return 0;
    }
}

std::optional<size_t> AssetStore::Find(const Kind& kind, std::string_view name) {
    if (const std::vector<size_t>& named = FilesNamed(name); named.size() == 1) return named.front();
    const std::optional<Place> place = Choose({this}, kind, name);
    return place ? std::optional(place->file) : std::nullopt;
}

// Without '#' the first part of the right kind is taken; with it, the part's name must match too.
// The result is empty when nothing fits.
LoadedAsset AssetStore::Take(size_t file, const Kind& kind, std::string_view name) {
    const FileContent& content = Decode(file);
    if (IsTemplateKind(kind)) return {nullptr, content.root};

    const size_t mark = name.find('#');
    for (size_t i = 0; i < content.assets.size(); ++i) {
        const bool named = mark == name.npos || files_[file].decoded->partNames[i] == name.substr(mark + 1);
        if (named && kind.isInstance(*content.assets[i])) return {content.assets[i]};
    }
    return {};
}

// Builds the second half of the error in `FileResolver::Resolve`: the parts of that kind if the
// file exists, or else the names in its folder.
std::string AssetStore::Offered(const std::vector<AssetStore*>& stores, const Kind& kind, std::string_view name) {
    const std::string_view fileName = name.substr(0, name.find('#'));
    std::vector<std::string> names;
    if (const std::optional<Place> place = Choose(stores, kind, fileName)) {
        const FileContent& content = place->store->Decode(place->file);
        if (IsTemplateKind(kind)) return fmt::format("{} holds no template", fileName);
        for (size_t i = 0; i < content.assets.size(); ++i) {
            if (kind.isInstance(*content.assets[i]))
                names.push_back(place->store->files_[place->file].decoded->partNames[i]);
        }
        if (names.empty()) return fmt::format("{} holds no {}", fileName, kind.name);
        return fmt::format("{} holds the {}s {}", fileName, kind.name, Listed(names));
    }

    const std::string_view folder = FolderOf(fileName);
    for (const AssetStore* store : stores) {
        for (const File& file : store->files_) {
            const std::string_view asset = AssetNameOf(file.path);
            if (ToLower(FolderOf(asset)) == ToLower(folder)) names.emplace_back(asset.substr(folder.size()));
        }
    }
    std::ranges::sort(names);
    // `unique` drops only neighbours, hence the sort. Both icon.png and icon.json give "icon".
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return fmt::format("{} holds {}", folder.empty() ? "the top folder" : folder, Listed(names));
}

LoadedAsset AssetStore::Load(const Kind& kind, std::string_view name) {
    const std::optional<size_t> file = Find(kind, name);
    return file ? Take(*file, kind, name) : LoadedAsset();
}

const FileContent& AssetStore::Decode(size_t file) {
    File& entry = files_.at(file);
    if (entry.decoded && entry.decoded->IsIntact()) return entry.decoded->content;
    if (entry.decoding) throw Error("{} needs itself, through a cycle of names", entry.path);
    // The old root is still remembered, so that `Unload` can destroy it with the others.
    if (entry.decoded && entry.decoded->content.root) replaced_.push_back(entry.decoded->content.root);
    entry.decoded.reset();

    const std::string bytes = Read(file);
    const size_t fingerprint = std::hash<std::string>()(bytes);
    // `extract` removes the survivor whether or not it fits. It is taken back only if the bytes
    // hash the same and it is intact, which keeps the same template objects across an unload.
    auto survivor = Service<Survivors>().byPath.extract(entry.path);
    const bool takeBack = survivor && survivor.mapped().fingerprint == fingerprint && survivor.mapped().IsIntact();
    entry.decoded = takeBack ? std::move(survivor.mapped()) : DecodeAnew(file, bytes);
    entry.decoded->fingerprint = fingerprint;
    return entry.decoded->content;
}

AssetStore::Decoded AssetStore::DecodeAnew(size_t file, const std::string& bytes) {
    constexpr int kMaxDepth = 32;
    File& entry = files_[file];
    int& depth = Service<DecodeDepth>().files;
    // Checked before the count goes up, so a refusal has nothing to undo. With 31 files in
    // progress another may start; with 32 it throws.
    if (depth >= kMaxDepth) throw Error("{} ends a chain of more than {} files", entry.path, kMaxDepth);
    ++depth;
    entry.decoding = true;
    // This runs on a throw as well; otherwise a file that failed once would be reported as a cycle
    // from then on.
    const ScopeExit finish([&] {
        --depth;
        entry.decoding = false;
    });

    FileResolver resolver(*this, file);
    Decoded decoded{DecodeBytes(file, bytes, resolver)};
    decoded.templates = std::move(resolver.templates);
    const std::string_view stem = AssetNameOf(entry.path).substr(entry.path.rfind('/') + 1);
    // By reference, since a copy of `asset` would raise the count that `IsUnused` compares with.
    for (const Ref<Asset>& asset : decoded.content.assets) {
        if (asset->name.empty()) asset->name = stem;
        decoded.partNames.push_back(asset->name);
        decoded.ownCounts.push_back(asset->refCount());
    }
    if (const Handle<SceneObject> root = decoded.content.root) {
        if (root->name.empty()) root->name = stem;
        // The file's own root is listed too, so once it is destroyed, this file and those that
        // need it are decoded again.
        decoded.templates.push_back(root);
    }
    return decoded;
}

FileContent AssetStore::DecodeBytes(size_t file, const std::string& bytes, FileResolver& resolver) {
    const std::string& path = PathOf(file);
    if (const AssetFormats::Decoder decode = AssetFormats::Find(path)) {
        const auto readBeside = [&](std::string_view relativePath) { return ReadBeside(file, relativePath); };
        return Source(Json(), path, resolver).Try([&] { return decode({path, AsBytes(bytes), resolver, readBeside}); });
    }
    if (!IsJson(path)) return AsTextAsset(bytes);

    const Json json = Json::Parse(bytes, path);
    const Source source(json, path, resolver);
    switch (RoleOf(json)) {
        case JsonRole::Record: return {{ReadRecord(source)}};
        case JsonRole::Template: return {{}, LoadTemplate(source)};
        case JsonRole::Text: return AsTextAsset(bytes);
        // A scene leaves nothing to keep: `BuildScene` makes its objects anew each time.
        default: return {};
    }
}

std::string AssetStore::ReadBeside(size_t file, std::string_view relativePath) {
    const std::string path = (std::filesystem::path(PathOf(file)).parent_path() / relativePath).lexically_normal();
    for (const size_t other : FilesNamed(path)) {
        // `FilesNamed` also matches names without their extension. Equal length leaves only the
        // full path, so "tex/a" does not get tex/a.png.
        if (PathOf(other).size() != path.size()) continue;
        files_[file].uses.beside.insert(other);
        return Read(other);
    }
    throw Error("there is no file {}", path);
}

std::optional<Json> AssetStore::ParseJson(size_t file) const {
    if (!IsJson(PathOf(file))) return std::nullopt;
    return Json::Parse(Read(file), PathOf(file));
}

bool AssetStore::IsScene(size_t file) {
    const std::optional<Json> json = ParseJson(file);
    return json && RoleOf(*json) == JsonRole::Scene;
}

Action AssetStore::FindScene(std::string_view name) {
    for (const size_t file : FilesNamed(name)) {
        // The JSON is parsed now and kept in the action, so building the scene later does not read
        // its file again.
        if (IsScene(file)) return {this, [this, file, json = *ParseJson(file)] { BuildScene(file, json, false); }};
    }
    return nullptr;
}

// Builds the whole scene as templates and destroys them again. A file that is not JSON throws from
// `value`.
void AssetStore::CheckScene(size_t file) {
    for (const Handle<SceneObject> root : BuildScene(file, ParseJson(file).value(), true)) root->Destroy();
}

std::vector<Handle<SceneObject>> AssetStore::BuildScene(size_t file, const Json& json, bool asTemplates) {
    FileResolver resolver(*this, file);
    return LoadSceneObjects(Source(json, PathOf(file), resolver), asTemplates);
}

// With objects, the assets are marked as unloaded and the templates destroyed. Without, results
// that hold a template move to `Survivors` for `Decode` to take back; the rest are dropped, and
// their assets live on only where something else refers to them.
void AssetStore::Unload(bool withObjects) {
    std::vector<Handle<SceneObject>> templates = std::exchange(replaced_, {});
    for (File& file : files_) {
        std::optional<Decoded> decoded = std::exchange(file.decoded, std::nullopt);
        if (decoded && withObjects) {
            for (const Ref<Asset>& asset : decoded->content.assets) asset->unloaded = true;
            templates.push_back(decoded->content.root);
        } else if (decoded && decoded->content.root) {
            Service<Survivors>().byPath[file.path] = std::move(*decoded);
        }
    }
    for (const Handle<SceneObject> root : templates) {
        if (root && withObjects) root->Destroy();
    }
}

// Makes a single pass. A freed asset may have held one from a file earlier in the list, so a
// caller can repeat this until it returns false.
bool AssetStore::FreeUnused() {
    bool freed = false;
    for (File& file : files_) {
        if (!file.decoded || !file.decoded->IsUnused()) continue;
        file.decoded.reset();
        freed = true;
    }
    return freed;
}

void AssetStore::ForgetSurvivors() { Service<Survivors>().byPath.clear(); }
