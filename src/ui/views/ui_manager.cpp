/*
 * Shows, preloads, hides and destroys views by moving scene objects between a switched-off staging
 * object and two layers. `Init` comes first and fills the shared `Variables` that the rest relies
 * on. A show passes through `_InnerShow`, which records the wish for a mask, picks a sorting order
 * and lets `CreateView` reuse or load the view. Views are found by walking the layers by name, so
 * the sibling order decides which of several namesakes is meant.
 */
#include "ui/views/ui_manager.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/pointer_dispatcher.h"
#include "resources/manager.h"
#include "script/lua_behaviours.h"
#include "ui/views/isolate_canvas.h"
#include "ui/views/view_binding.h"

namespace UI::UIManager {

namespace {

using Objects = std::vector<Handle<SceneObject>>;

constexpr Vec2 kReferenceResolution(750, 1334);

Variables& Self() { return Service<Variables>(); }

/// A snapshot, in sibling order. Before `Init` there are no layers, and so no views.
Objects ViewsOf(Handle<Transform> layer) {
    Objects views;
    if (!layer) return views;
    for (const Transform* child : layer->childList()) {
        // A destroyed view can still be among the children, and the mask sits in a layer while in
        // use; neither may count as a view. Callers may destroy or move what they get, since they
        // walk a copy.
        if (!child->doomed() && child->sceneObject() != Self().mask) views.push_back(child->sceneObject());
    }
    return views;
}

// Of several views with the name, the first sibling is found, which is the lowest one.
Handle<SceneObject> FindView(Handle<Transform> layer, const std::string& name) {
    for (const Handle<SceneObject> view : ViewsOf(layer)) {
        if (view->name == name) return view;
    }
    return nullptr;
}

Handle<Transform> RequiredChild(Handle<Transform> parent, std::string_view name) {
    if (const Handle<Transform> child = parent->Find(name)) return child;
    throw Error("the view manager needs a child \"{}\" of \"{}\"", name, parent->name());
}

// Being switched off, it keeps the components of its children from waking. It copies the layer's
// size, position and scale so that a view has the same surroundings before and after its move.
Handle<SceneObject> MakeStagingObject(Handle<RectTransform> layer) {
    const Handle<SceneObject> staging = SceneObject::NewWidget("uicreate", layer->parent());
    RectTransform& rect = *staging->rectTransform();
    rect.SetSize(layer->rect().size());
    rect.SetLocalPosition(layer->localPosition());
    rect.SetLocalScale(layer->localScale());
    staging->SetActive(false);
    return staging;
}

void CloseOthers(Handle<Transform> layer, const std::string& name, bool useold) {
    // The mask update comes a frame later at the earliest, so the mask is set at once to what the
    // new view wants.
    if (Self().mask) Self().mask->SetActive(Self().haveMask[name]);
    Objects deletes = ViewsOf(layer);
    std::ranges::reverse(deletes);
    std::ranges::copy(ViewsOf(Self().uiTop), std::back_inserter(deletes));
    for (const Handle<SceneObject> view : deletes) {
        // With `useold`, views of the wanted name survive in both layers, so that `TakeOldView`
        // can find one.
        if (!useold || view->name != name) view->Destroy();
    }
}

/// A view of that name in the layer, or a staged one, which is moved there.
Handle<SceneObject> TakeOldView(Handle<Transform> layer, const std::string& name) {
    // Only the target layer and the staging object are searched; a view of that name in the other
    // layer is not taken.
    if (const Handle<SceneObject> view = FindView(layer, name)) return view;
    const Handle<SceneObject> staged = FindView(Self().uiCreateRoot->transform(), name);
    if (staged) staged->transform()->SetParent(layer, false);
    return staged;
}

Handle<SceneObject> CreateView(const std::string& name, bool closeOther, bool preload, bool useold, bool showOnTop) {
    const Handle<Transform> layer = showOnTop ? Self().uiTop : Self().uiRoot;
    if (!layer) throw Error("there is no UI root to show \"{}\" in", name);
    if (closeOther) CloseOthers(layer, name, useold);

    if (const Handle<SceneObject> old = useold ? TakeOldView(layer, name) : nullptr) {
        if (preload) return old;
        // A preloaded view has not been bound yet, so this must come before it is switched on.
        AddLuaClass(name, old);
        old->SetActive(true);
        // A view that was showing already hears no moment, but the mask must follow it all the same.
        SetViewSibling(old->transform(), false);
        return old;
    }

    // Loaded straight into the staging object, so that nothing in the view wakes yet.
    const Handle<SceneObject> view = Res::Manager::LoadTemplate("View/" + name, Self().uiCreateRoot);
    if (!view) return nullptr;
    view->name = name;
    // Bound while it is still staged, so that its components wake after the script's "_Init".
    if (!preload) AddLuaClass(name, view);
    // Switching on has no effect in the scene while the parent is off; the move into the layer
    // below is what wakes the view. A preloaded view stays staged and off.
    view->SetActive(!preload);
    if (!preload) view->transform()->SetParent(layer, false);
    return view;
}

Handle<SceneObject> _InnerShow(const std::string& name, bool closeOther, bool preload, bool haveMask, bool useold,
                               bool showOnTop) {
    // Recorded before the view is created, because `CloseOthers` already reads it.
    Self().haveMask[name] = haveMask;
    // If the load then fails, the order taken from the counter is not given back, which merely
    // leaves a gap.
    const std::optional<int> order = ChooseIsolateCanvasOrder(name, haveMask);
    const Handle<SceneObject> view = CreateView(name, closeOther, preload, useold, showOnTop);
    if (view && order) {
        SetupIsolateCanvas(view, *order, true);
        // Comes after the view has its order, so that the event raised by a restart finds its
        // canvas already set up.
        CheckResetIsolateCanvasOrder();
    }
    return view;
}

}  // namespace

void Init(Handle<SceneObject> uiBaseTrans) {
    if (!uiBaseTrans) return Log::Error("初始化UIManager异常，uiBaseTrans为空，场景层级中是否有UI对象？");
    // The children are looked up before anything is changed, so an error here leaves the scene and
    // the shared state as they were.
    const Handle<Transform> uiRoot = RequiredChild(uiBaseTrans->transform(), "UIRoot");
    const Handle<Transform> uiTop = RequiredChild(uiBaseTrans->transform(), "UITop");
    const Handle<SceneObject> mask = RequiredChild(uiRoot, "mask")->sceneObject();
    uiBaseTrans->Get<CanvasScaler>()->SetReferenceResolution(kReferenceResolution);
    // This covers the mask as well, which is a child of this layer.
    for (const Handle<Transform> child : uiRoot->Children()) child->sceneObject()->SetActive(false);

    Variables& self = Self();
    self._UIBase = uiBaseTrans->rectTransform();
    self.upmaskIndex = -1;
    self.ViewChangeAction = nullptr;
    self.GuideClickAction = nullptr;
    self.uiRoot = uiRoot;
    self.uiTop = uiTop;
    self.eventSystem = uiBaseTrans->GetInChildren<PointerDispatcher>();
    self.uiCamera = uiBaseTrans->Get<Canvas>()->worldCamera;
    self.uiCreateRoot = MakeStagingObject(uiRoot.As<RectTransform>());
    self.mask = mask;
    // `RouteMaskClicks` relies on the mask having a button.
    mask->GetOrAdd<Button>();
}

Handle<SceneObject> Show(const std::string& name, bool closeOther, bool haveMask, bool useold) {
    return _InnerShow(name, closeOther, false, haveMask, useold, false);
}

Handle<SceneObject> ShowOnTop(const std::string& name, bool haveMask, bool useold) {
    return _InnerShow(name, false, false, haveMask, useold, true);
}

// Goes past `_InnerShow`, so no mask wish is recorded and no order used up; the later show does
// both.
void Preload(const std::string& name) { CreateView(name, false, true, true, false); }

void Hide(const std::string& name) {
    for (const Handle<Transform> layer : {Self().uiRoot, Self().uiTop}) {
        for (const Handle<SceneObject> view : ViewsOf(layer)) {
            if (name.empty() || view->name == name) view->SetActive(false);
        }
    }
    // `ViewsOf` leaves the mask out, so it needs a step of its own.
    if (name.empty() && Self().mask) Self().mask->SetActive(false);
}

void Clear(const std::string& name) {
    for (const Handle<Transform> layer : {Self().uiRoot, Self().uiTop}) {
        if (name.empty()) {
            for (const Handle<SceneObject> view : ViewsOf(layer)) view->Destroy();
        } else if (const Handle<SceneObject> view = FindView(layer, name)) {
            view->Destroy();
        }
    }
    // The mask is shared by all views, so it is parked rather than destroyed.
    if (name.empty() && Self().mask) Self().mask->transform()->SetParent(Self().uiCreateRoot->transform(), false);
}

// The normal layer comes first, so a view there hides a namesake on top.
Handle<SceneObject> GetView(const std::string& name) {
    const Handle<SceneObject> view = FindView(Self().uiRoot, name);
    return view ? view : FindView(Self().uiTop, name);
}

Lua::Table GetViewLua(Handle<SceneObject> view) {
    // No view gives no table, which lets `MoveFocus` ask for a view that has since been destroyed.
    const Handle<Lua::LuaBehaviour> script = view ? view->Get<Lua::LuaBehaviour>() : nullptr;
    return script ? script->lua : nullptr;
}

int TopViewNum(bool ignoreHide) {
    // With three views on top and one of them switched off, this counts 2, or 3 when `ignoreHide`
    // is false.
    const auto counts = [=](Handle<SceneObject> view) { return !ignoreHide || view->activeSelf(); };
    return static_cast<int>(std::ranges::count_if(ViewsOf(Self().uiTop), counts));
}

void SetInputOpen(bool open) {
    if (Self().eventSystem) Self().eventSystem->SetEnabled(open);
}

void SetViewSibling(Handle<Transform> view, bool first) {
    if (first) {
        view->SetAsFirstSibling();
    } else {
        view->SetAsLastSibling();
    }
    // The mask and the focus follow the sibling order, so each change to it needs an update.
    UpdateMask();
}

}  // namespace UI::UIManager
