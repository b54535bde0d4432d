#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/callback.h"
#include "engine/lua/value.h"
#include "engine/scene/scene_object.h"

class Camera;
class PointerDispatcher;
class Sprite;

/// The view manager. A view is a copy of the template "View/<name>", bound to the script class <name>.
/// There is no registry: the views are the children of the two layers, and one that has been destroyed
/// counts as gone at once. docs/views.md says what a view supplies.
namespace UI::UIManager {

/// `Service<UI::UIManager::Variables>()`.
struct Variables {
    Handle<RectTransform> _UIBase;
    /// The normal layer.
    Handle<Transform> uiRoot;
    /// Is given the name of the view that has taken the focus.
    Callback<void(const std::string&)> ViewChangeAction;
    /// A click has gone through the guidance overlay's hole.
    Action GuideClickAction;
    Handle<Transform> uiTop;
    /// Always switched off. It holds the views being loaded, the preloaded ones and the parked mask.
    Handle<SceneObject> uiCreateRoot;
    Handle<Camera> uiCamera;
    Handle<SceneObject> mask;
    Handle<PointerDispatcher> eventSystem;
    /// The view that has the focus.
    std::string LastOpenViewName;
    /// Whether the last show of a name asked for the mask.
    std::unordered_map<std::string, bool> haveMask;
    /// The number of the latest request for a mask update.
    int64_t upmaskIndex = 0;
};

inline Handle<Camera> uiCamera() { return Service<Variables>().uiCamera; }

/// Takes the object with the root canvas, its scaler, and the children "UIRoot", "UIRoot/mask" and "UITop".
void Init(Handle<SceneObject> uiBaseTrans);

// Views. A show gives none when the template cannot be loaded.

Handle<SceneObject> Show(const std::string& name, bool closeOther = false, bool haveMask = true, bool useold = true);
Handle<SceneObject> ShowOnTop(const std::string& name, bool haveMask = true, bool useold = true);
/// Loads a view, switched off and not yet bound, for a later show.
void Preload(const std::string& name);
/// Every view of that name. The empty name means all views and the mask.
void Hide(const std::string& name = "");
/// Destroys the first view of that name in each layer. The empty name means all views.
void Clear(const std::string& name = "");
Handle<SceneObject> GetView(const std::string& name);
/// The view's instance table, or none.
Lua::Table GetViewLua(Handle<SceneObject> view);
inline Lua::Table GetViewLua(const std::string& name) { return GetViewLua(GetView(name)); }
int TopViewNum(bool ignoreHide = true);
void SetInputOpen(bool open);
void SetViewSibling(Handle<Transform> view, bool first);

// The stock views "FloatView" and "MessageView". An error in their "Set" reaches the caller.

void ShowFloatMessage(const std::string& mes, bool clearold = false);
void ShowMessageView(const std::string& title, const std::string& bodymes, const std::string& okBtnMes = "确定");
void ShowConfirmMessageView(const std::string& title, const std::string& bodymes, const std::string& okBtnMes,
                            Lua::Function okAction, const std::string& cancelBtnMes = "",
                            Lua::Function cancelAction = nullptr);
/// Unlike the two above, it reuses a message view that is there.
void ShowConfirmIconView(const std::string& title, const std::string& bodymes, Ref<Sprite> icon,
                         const std::string& iconmes, const std::string& okBtnMes, Action okAction,
                         const std::string& cancelBtnMes = "", Action cancelAction = nullptr);

// The modal mask.

/// A frame later, puts the mask below the topmost view that wants it and moves the focus. Of the
/// requests of one frame only the last does the work.
void UpdateMask();
void ChangeMaskAlpha(float alpha);
void ResetMaskAlpha();

}  // namespace UI::UIManager
