/*
 * Makes the widget components and fonts known to the engine by their types, and ties font files to
 * their decoder.
 */
#include "engine/widgets/module.h"

#include "engine/assets/formats.h"
#include "engine/widgets/drop_down.h"
#include "engine/widgets/grid_layout.h"
#include "engine/widgets/groups.h"
#include "engine/widgets/image.h"
#include "engine/widgets/pointer_dispatcher.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/toggle.h"

void RegisterWidgetKinds() {
    RegisterKinds<Canvas, CanvasScaler, Raycaster, PointerDispatcher, FadeGroup, ClipRect, GridLayout>();
    RegisterKinds<Graphic, Image, Text, Outline, Font>();
    RegisterKinds<Button, Toggle, Slider, DropDown, ScrollView>();
    // One decoder serves the three extensions; a further font format needs its extension added
    // here.
    for (const std::string_view extension : {".ttf", ".ttc", ".otf"}) AssetFormats::Register(extension, Font::Decode);
}
