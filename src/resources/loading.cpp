#include "core/app_const.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/application.h"
#include "engine/scene/templates.h"
#include "resources/bundle_table.h"

namespace Res::Manager {

namespace {

using enum BundleNameVariant;

constexpr std::string_view kNoBuiltInScenes = "动态加载scene需要从ab文件加载!";

struct Request {
    Request(const Kind& kind, BundleNameVariant variant, std::string_view fullName, Handle<SceneObject> parent,
            bool create)
        : kind(kind), variant(variant), name(CutName(fullName)), parent(parent), create(create) {}

    /// The name without the part of the file that it may ask for.
    std::string FileName() const { return name.substr(0, name.find('#')); }
    // For "ui/icons#gold.png" the constructor keeps "ui/icons#gold", and the index is asked for
    // "ui/icons". The part after "#" plays no role in choosing the bundle.
    std::string BundleName() const { return BundleNameFor(GetBundleName(FileName()), variant); }
    bool IsReviewed() const { return variant == template_ && Service<AppConst>().IsCheck; }
    bool IsSprite() const { return variant == image && kind.name == "Sprite"; }

    /// What the caller gets of a shared asset.
    LoadedAsset Deliver(LoadedAsset shared) const {
        // Only templates are copied. Any other asset is handed out shared, whatever `create` says.
        if (!create || !shared.object) return shared;
        return {nullptr, Instantiate(shared.object, parent ? parent->transform() : nullptr)};
    }

    // Held by reference, so the kind must outlive each routine that carries a copy of this
    // request.
    const Kind& kind;
    BundleNameVariant variant;
    std::string name;
    Handle<SceneObject> parent;
    bool create;
};

/// The file of exactly that name, else one of that name in some folder, else the first whose path contains it.
std::optional<size_t> FindFile(Bundle& bundle, const Request& request) {
    // The exact search uses the full name, "#" part included. The loop below drops that part and
    // ignores case.
    if (const std::optional<size_t> exact = bundle.Find(request.kind, request.name)) return exact;
    const std::string name = ToLower(request.FileName());
    std::optional<size_t> first;
    for (size_t file = 0; file < bundle.fileCount(); ++file) {
        const std::string path = ToLower(bundle.PathOf(file));
        // The slash makes the whole last part of the name match: "hero" fits "ui/hero" but not
        // "ui/superhero". The latter still contains the name, so it is remembered in case nothing
        // better follows.
        if (AssetNameOf(path).ends_with("/" + name)) return file;
        if (!first && Contains(path, name)) first = file;
    }
    return first;
}

/// For the message on a name that no bundle has: the names that the bundle index has in the same folder.
std::string IndexedBeside(std::string_view name) {
    // Without a slash, `rfind` gives npos, and adding 1 wraps to 0, so the folder is empty and the
    // top level is listed. For "ui/menu/main" the folder is "ui/menu/", and "ui/menu/old/side" is
    // left out as lying deeper.
    const std::string_view folder = name.substr(0, name.rfind('/') + 1);
    std::vector<std::string> names;
    for (const auto& [indexed, bundle] : Service<Variables>().assetBundleInfoDict->entries()) {
        const std::string_view file(indexed);
        if (file.starts_with(folder) && !Contains(file.substr(folder.size()), "/"))
            names.emplace_back(file.substr(folder.size()));
    }
    std::ranges::sort(names);
    return fmt::format("{} holds {}", folder.empty() ? "the top folder" : folder, Listed(names));
}

Bundle& Required(const Ref<Bundle>& bundle, const std::string& abname, const Request& request) {
    if (bundle) return *bundle;
    // Separates two causes for the message: a name that the index does not know, and a known one
    // whose bundle could not be had.
    if (!Service<Variables>().assetBundleInfoDict->Find(request.FileName()))
        throw Error("there is no asset {}; {}", request.FileName(), IndexedBeside(request.FileName()));
    throw Error("cannot load {}: its bundle {} is not available", request.name, abname);
}

LoadedAsset FindBuiltIn(const Request& request) {
    return Bundle::BuiltIn().Load(request.kind, fmt::format("{}/{}", NameOf(request.variant), request.name));
}

LoadedAsset LoadBuiltIn(const Request& request) {
    if (request.variant == scene) throw Error(std::string(kNoBuiltInScenes));
    const LoadedAsset shared = FindBuiltIn(request);
    // A missing sprite gives an empty result without a message.
    if (!shared && !request.IsSprite()) {
        Log::Error("没有找到{}对象", request.name);
        Log::Error(AssetStore::Offered({&Bundle::BuiltIn()}, request.kind,
                                       fmt::format("{}/{}", NameOf(request.variant), request.name)));
    }
    return request.Deliver(shared);
}

LoadedAsset LoadInternal(const Request& request) {
    const std::string abname = request.BundleName();
    const Ref<Bundle> opened = LoadAssetBundle(abname);
    LoadedAsset result;
    if (request.variant == scene) {
        App::LoadScene(request.name);
    } else {
        Bundle& bundle = Required(opened, abname, request);
        const std::optional<size_t> file = FindFile(bundle, request);
        if (!file) throw Error("{}/{}该资源不存在", NameOf(request.variant), request.name);
        result = request.Deliver(bundle.Take(*file, request.kind, request.name));
        if (!result)
            throw Error("there is no {} {}; {}", request.kind.name, request.name,
                        AssetStore::Offered({&bundle}, request.kind, request.name));
        (result.object ? result.object->name : result.asset->name) = abname;
    }
    Log::Info("从ab同步加载:{}", request.name);
    return result;
}

/// One bundle a frame, and a further frame for the assets of each dependency.
Routine OpenOverFrames(std::string abname) {
    BundleTable& table = Service<BundleTable>();
    // The list is a copy of its own, so bundles opened or closed by others during the waits do not
    // disturb the loop.
    for (const std::string& name : BundleTable::WithDependencies(abname)) {
        if (table.bundles.contains(name)) continue;
        co_await NextFrame();
        // Another load may have opened the bundle during the wait. `Open` then returns false, and
        // the decoding and the second wait are skipped. The bundle asked for is not decoded here
        // either.
        if (!table.Open(name) || name == abname) continue;
        const Ref<Bundle> dependency = table.bundles.at(name);
        for (size_t file = 0; dependency && file < dependency->fileCount(); ++file) {
            Guarded([&] { dependency->Decode(file); });
        }
        co_await NextFrame();
    }
}

RoutineOf<LoadedAsset> LoadFromBundleAsync(Request request) {
    const std::string abname = request.BundleName();
    co_await OpenOverFrames(abname);
    // With two unopened dependencies and nobody else loading, the waits come to two frames for
    // each, one for the bundle itself and this one: six in all, or five for a scene.
    if (request.variant != scene) co_await NextFrame();

    // Whatever an unload has closed during the waits is opened again here.
    const Ref<Bundle> opened = LoadAssetBundle(abname);
    // Stays empty when no file matches, where `LoadInternal` throws. A missing bundle still
    // throws, through `Required`.
    LoadedAsset result;
    if (request.variant == scene) {
        App::LoadScene(request.name);
    } else if (const std::optional<size_t> file = FindFile(Required(opened, abname, request), request)) {
        result = request.Deliver(opened->Take(*file, request.kind, request.name));
    }
    Log::Info("从ab异步加载:{}", request.name);
    co_return result;
}

RoutineOf<LoadedAsset> LoadBuiltInAsync(Request request) {
    // A sprite is looked up at once, with no frame spent and no message when it is missing.
    if (request.IsSprite()) co_return FindBuiltIn(request);
    if (request.variant == scene) {
        Log::Error(kNoBuiltInScenes);
        co_return {};
    }
    co_await NextFrame();
    if (const LoadedAsset shared = FindBuiltIn(request)) co_return request.Deliver(shared);
    Log::Error("没有找到{}:{}对象", request.name, NameOf(request.variant));
    co_await NextFrame();
    co_return {};
}

}  // namespace

LoadedAsset LoadAs(const Kind& kind, BundleNameVariant variant, std::string_view name, Handle<SceneObject> parent,
                   bool create) {
    try {
        const Request request(kind, variant, name, parent, create);
        if (const Handle<SceneObject> standIn = request.IsReviewed() ? GetCheckObj(request.name) : nullptr) {
            return {nullptr, standIn};
        }
        return abdown() ? LoadInternal(request) : LoadBuiltIn(request);
    } catch (const std::exception& error) {
        Log::Error(error.what());
        return {};
    }
}

RoutineOf<LoadedAsset> LoadAsyncAs(const Kind* kind, BundleNameVariant variant, std::string name,
                                   Handle<SceneObject> parent) {
    const Request request(*kind, variant, name, parent, true);
    if (request.IsReviewed()) co_return {nullptr, GetCheckObj(request.name)};
    if (abdown()) co_return co_await LoadFromBundleAsync(request);
    co_return co_await LoadBuiltInAsync(request);
}

Handle<SceneObject> LoadTemplate(std::string_view name, Handle<SceneObject> parent, bool create) {
    return Load<SceneObject>(name, parent, create);
}

LoadedAsset Load(std::string_view name, std::string_view type, Handle<SceneObject> parent) {
    constexpr std::pair<std::string_view, std::string_view> kClassesByWord[] = {
        {"shader", "Shader"},     {"texture", "Texture"},     {"image", "Texture"},
        {"texture2d", "Texture"}, {"sprite", "Sprite"},       {"animator", "AnimatorController"},
        {"audio", "AudioClip"},   {"audioclip", "AudioClip"}, {"material", "Material"},
        {"text", "TextAsset"},    {"textasset", "TextAsset"},
    };
    const std::string word = ToLower(type);
    if (word == "template" || word == "sceneobject") return {nullptr, LoadTemplate(name, parent)};
    if (word == "scene" || word == "sceneab") return {Load<SceneAb>(name)};
    if (word == "scriptobj" || word == "dataasset") return {Load<DataAsset>(name)};
    for (const auto& [known, className] : kClassesByWord) {
        // "Texture2D" is lowered to "texture2d" and gives the class "Texture". `parent` is
        // dropped, since these classes are no templates.
        if (known == word) return LoadAs(Kinds::Named(className), VariantOfClass(className), name, nullptr, true);
    }
    // An unknown word is only noted, and the load goes on for a plain `Asset`.
    Log::Info("{}:该类型为other  name:{}", word, name);
    return {Load<Asset>(name)};
}

Handle<SceneObject> GetCheckObj(std::string_view name) {
    const Request request(KindOf<SceneObject>(), template_, fmt::format("Check/{}", name), nullptr, true);
    return request.Deliver(FindBuiltIn(request)).object;
}

}  // namespace Res::Manager
