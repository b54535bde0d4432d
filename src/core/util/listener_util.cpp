/*
 * Hooks callbacks onto the click and value events of widgets, moving each callback into the
 * event's own list. Buttons and toggles can drop their earlier listeners first; for the other
 * widgets repeated calls add up.
 */
#include "core/util/listener_util.h"

#include "engine/widgets/drop_down.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/toggle.h"

void Util::BtnAddlistener(Handle<Button> btn, Action f, bool removeOther) {
    // Clearing must come first, or the new callback would go with the old ones.
    if (removeOther) BtnListenerClear(btn);
    btn->onClick.Add(std::move(f));
}

void Util::ToggleAddlistener(Handle<Toggle> btn, Callback<void(bool)> f, bool removeOther) {
    if (removeOther) btn->onValueChanged.Clear();
    btn->onValueChanged.Add(std::move(f));
}

void Util::BtnListenerClear(Handle<Button> btn) { btn->onClick.Clear(); }

void Util::SliderAddlistener(Handle<Slider> sliider, Callback<void(float)> f) {
    sliider->onValueChanged.Add(std::move(f));
}

void Util::ScrollRectAddlistener(Handle<ScrollView> scroll, Callback<void(Vec2)> fun) {
    scroll->onValueChanged.Add(std::move(fun));
}

void Util::DropDownAddListener(Handle<DropDown> drop, Callback<void(int)> fun) {
    drop->onValueChanged.Add(std::move(fun));
}
