/*
 * Turns a parsed source into trees of templates or scene objects. `Load` walks the roots twice:
 * `Build` makes or copies the objects, reads their own members and attaches components, then
 * `Fill` loads the component fields. In both walks the loader is the source's resolver, so names
 * that begin with a slash are looked up among its own roots and others go to the resolver it was
 * given. One loader serves one load, since its roots and components are not cleared.
 */
#include <algorithm>
#include <unordered_map>

#include "engine/scene/layer_names.h"
#include "engine/scene/templates.h"
#include "engine/scene/tree_copier.h"

/// Builds objects from a file in two passes, so that a field can name any object of the file: first
/// the objects and their empty components, then the components' fields.
class TreeLoader final : public Resolver {
public:
    TreeLoader(Resolver& outside, bool asTemplates) : outside_(outside), asTemplates_(asTemplates) {}

    Handle<SceneObject> LoadOne(const Source& source) {
        // With a single root, paths start below it: "/" is the root itself and "/body" its child.
        namesBeginWithRoot_ = false;
        return Load([&](auto visit) { visit(Source(source, *this)); }).front();
    }

    std::vector<Handle<SceneObject>> LoadList(const Source& list) {
        return Load([&](auto visit) { Source(list, *this).ForEachItem(visit); });
    }

    static Handle<SceneObject> MakeTemplate(std::string name, Transform* parent) {
        return &SceneObject::Make(std::move(name), false, true, parent);
    }

    Ref<Asset> FindAsset(const Kind& kind, std::string_view name) override { return outside_.FindAsset(kind, name); }

    // In a list, a path begins with the root's name: for a root "tank" the prefix is "/tank/", so
    // "/tank" gives the root and "/tank/body/arm" looks for "body/arm" below it. When one root has
    // no such descendant the search goes on, so roots may share a name.
    Tracked& FindObject(std::string_view name) override {
        if (!name.starts_with('/')) return outside_.FindObject(name);
        for (const Handle<SceneObject> root : roots_) {
            const std::string prefix = namesBeginWithRoot_ ? fmt::format("/{}/", root->name) : "/";
            if (name == prefix || name == std::string_view(prefix).substr(0, prefix.size() - 1)) return *root;
            if (!name.starts_with(prefix)) continue;
            if (const auto found = root->transform()->Find(name.substr(prefix.size()))) return *found->sceneObject();
        }
        throw Error("this file has no object \"{}\"", name);
    }

private:
    template <class ForEachRoot>
    std::vector<Handle<SceneObject>> Load(ForEachRoot forEachRoot) {
        try {
            forEachRoot([&](const Source& root) { Build(root, nullptr, false); });
            // Starts after the last root is built, so a field in the first root can name an object
            // in the last.
            forEachRoot([&](const Source& root) { Fill(root); });
        } catch (const std::exception&) {
            for (const Handle<SceneObject> root : roots_) root->Destroy();
            throw;
        }
        // Each root is active before the first wakes, so that they can find each other.
        std::vector<Component*> sleepers;
        for (const Handle<SceneObject> root : roots_) root->DeriveState(sleepers);
        // The flag keeps its value; the call is made for its effect, now that the state of all
        // roots is derived.
        for (Component* component : sleepers) component->SetEnabled(component->enabled());
        return roots_;
    }

    /// Below a copy of a template, a child or a component that the copy already has is changed, not added.
    void Build(const Source& source, Transform* parent, bool parentIsCopy) {
        const std::optional<Source> name = source.Find("name");
        const std::optional<Source> base = source.Find("template");
        // Matching by name needs a parent that came from a template and an entry without a
        // template of its own. If the copied parent has a child "arm", an entry named "arm" edits
        // it, while an unmatched name makes a new child.
        const Handle<Transform> present = parentIsCopy && name && !base ? parent->Find(name->Text()) : nullptr;

        SceneObject& object = source.Try([&]() -> SceneObject& {
            if (present) return *present->sceneObject();
            // Whether the object gets a rectangle is settled when it is made, so `rect` is looked
            // for ahead of the other members. The name stays empty until `ReadMember` sets it.
            if (!base) return SceneObject::Make("", source.Find("rect").has_value(), asTemplates_, parent);
            return TreeCopier::Copy(dynamic_cast<SceneObject&>(outside_.FindObject(base->Text())), parent,
                                    asTemplates_);
        });
        // Recorded before its members are read, so a failure further on destroys this root too.
        if (!parent) roots_.push_back(&object);

        const bool isCopy = base || present;
        source.ForEachMember([&](const std::string& key, const Source& value) {
            if (key != "children") value.Try([&] { ReadMember(object, key, value, isCopy); });
        });
        if (const std::optional<Source> children = source.Find("children")) {
            children->ForEachItem([&](const Source& child) { Build(child, object.transform_, isCopy); });
        }
    }

    void ReadMember(SceneObject& object, std::string_view key, const Source& value, bool isCopy) {
        Transform& transform = *object.transform_;
        if (key == "name") return Read(value, object.name);
        if (key == "tag") return Read(value, object.tag);
        if (key == "layer") return object.SetLayer(ReadLayer(value));
        // Written straight to the field, because `Load` derives the state of the trees after both
        // passes.
        if (key == "active") return Read(value, object.activeSelf_);
        if (key == "position") return transform.SetLocalPosition(Read<Vec3>(value));
        if (key == "rotation") return transform.SetLocalRotation(Read<Quat>(value));
        if (key == "scale") return transform.SetLocalScale(ReadScale(value));
        if (key == "rect") return ReadRect(object, value);
        if (key == "components") return value.ForEachItem([&](const Source& item) { AddEmpty(object, item, isCopy); });
        if (key != "template") throw Error("a scene object has no such field");
    }

    static Vec3 ReadScale(const Source& value) {
        return value.json().IsNumber() ? Vec3(Read<float>(value)) : Read<Vec3>(value);
    }

    static void ReadRect(SceneObject& object, const Source& source) {
        using Setter = void (RectTransform::*)(Vec2);
        constexpr std::pair<std::string_view, Setter> kFields[] = {
            {"anchorMin", &RectTransform::SetAnchorMin}, {"anchorMax", &RectTransform::SetAnchorMax},
            {"pivot", &RectTransform::SetPivot},         {"anchoredPosition", &RectTransform::SetAnchoredPosition},
            {"sizeDelta", &RectTransform::SetSizeDelta},
        };
        // An object made fresh has a rectangle when `rect` is given, because `Build` asked for
        // one; a copy has what its template had.
        if (!object.rectTransform()) throw Error("the template is no widget");
        source.ForEachMember([&](const std::string& key, const Source& value) {
            const auto* field = std::ranges::find(kFields, key, &std::pair<std::string_view, Setter>::first);
            if (field == std::end(kFields)) value.Fail("a rectangle has no such field");
            ((*object.rectTransform()).*field->second)(Read<Vec2>(value));
        });
    }

    void AddEmpty(SceneObject& object, const Source& source, bool isCopy) {
        source.Try([&] {
            const Kind& kind = Kinds::Named(source.Member("kind").Text());
            // In a copy, an entry whose kind is already there edits that component; in a fresh
            // object each entry attaches another.
            const Handle<Component> present = isCopy ? object.Get(kind) : nullptr;
            Component& component = present ? *present : object.Attach(kind);
            if (const std::optional<Source> enabled = source.Find("enabled"))
                component.SetEnabled(Read<bool>(*enabled));
            // The address of the JSON node is the key by which `Fill` finds the component again,
            // so both passes must walk the same document.
            components_[&source.json()] = &component;
        });
    }

    void Fill(const Source& source) {
        if (const std::optional<Source> components = source.Find("components")) {
            components->ForEachItem([&](const Source& item) {
                Component* component = components_.at(&item.json());
                component->kind().Load(static_cast<Object*>(component), item, {"kind", "enabled"});
            });
        }
        if (const std::optional<Source> children = source.Find("children")) {
            children->ForEachItem([&](const Source& child) { Fill(child); });
        }
    }

    Resolver& outside_;
    bool asTemplates_;
    bool namesBeginWithRoot_ = true;
    std::vector<Handle<SceneObject>> roots_;
    std::unordered_map<const Json*, Component*> components_;
};

Handle<SceneObject> LoadTemplate(const Source& source) { return TreeLoader(source.resolver(), true).LoadOne(source); }

std::vector<Handle<SceneObject>> LoadSceneObjects(const Source& source, bool asTemplates) {
    // Checked before any object is made, so an unknown field leaves nothing to undo.
    source.ForEachMember([](const std::string& key, const Source& value) {
        if (key != "objects") value.Fail("a scene has no such field");
    });
    return TreeLoader(source.resolver(), asTemplates).LoadList(source.Member("objects"));
}

Handle<SceneObject> NewTemplate(std::string name, Handle<Transform> parent) {
    return TreeLoader::MakeTemplate(std::move(name), parent.Get());
}
