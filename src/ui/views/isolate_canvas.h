#pragma once

#include <optional>

#include "engine/scene/scene_object.h"

// When the scripts switch it on, a view may get a canvas of its own, ordered by one rising counter, so
// that views and their effects are drawn in the order in which they were opened.
namespace UI::UIManager {

/// Asks "Const.GetEnableUIFxIolsateOrder", and when that says yes keeps the functions of "LuaUIManager".
void SetupLuaFuncs();
void RemoveLuaFuncs();
bool isNeedIsolateCanvas(const std::string& viewName);
/// The fixed order that the scripts give a view; 0 for none.
int GetSpecialViewOrder(const std::string& name);

/// For a view about to be shown; none when it gets no canvas. A masked view leaves the order below it free.
std::optional<int> ChooseIsolateCanvasOrder(const std::string& name, bool haveMask);
/// Switches the view on. Below a parent that is off, the order is set once more after it has come on.
void SetupIsolateCanvas(Handle<SceneObject> view, int sortingOrder, bool canInteractive);
/// Starts the counter over when it has run out. Seating the open views anew is the scripts' work.
void CheckResetIsolateCanvasOrder();

/// What the counter last gave a view of that name, or 0.
int GetIsolateCanvasOrder(const std::string& name);
void RefreshIsolateCanvasOrder(const std::string& name, int order);
/// Both give the counter's new value, and neither starts it over.
int IncreaseGlobalOrder();
int IncreaseGlobalOrderWithSpecialValue(int specVal);

}  // namespace UI::UIManager
