/*
 * Keeps the collecting event in a service under a type of its own.
 */
#include "engine/render/draw_list.h"

Event<DrawList&>& CollectingDraws() {
    struct Slot {
        Event<DrawList&> collecting;
    };
    return Service<Slot>().collecting;
}
