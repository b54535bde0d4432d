#pragma once

#include "engine/base/callback.h"
#include "engine/base/math.h"

class Button;
class DropDown;
class ScrollView;
class Slider;
class Toggle;

// Only listeners that were added at run time are ever removed; those stored in a template stay.
namespace Util {

void BtnAddlistener(Handle<Button> btn, Action f, bool removeOther);
void ToggleAddlistener(Handle<Toggle> btn, Callback<void(bool)> f, bool removeOther);
void BtnListenerClear(Handle<Button> btn);
void SliderAddlistener(Handle<Slider> sliider, Callback<void(float)> f);
/// `fun` is given the normalised scroll position.
void ScrollRectAddlistener(Handle<ScrollView> scroll, Callback<void(Vec2)> fun);
/// `fun` is given the index of the chosen option, from 0.
void DropDownAddListener(Handle<DropDown> drop, Callback<void(int)> fun);

}  // namespace Util
