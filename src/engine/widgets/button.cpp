/*
 * Turns a click that `Takes` accepts into calls: first the stored listeners, which find their
 * methods by name at the moment of the click, then `onClick`.
 */
#include "engine/widgets/button.h"

#include "engine/base/log.h"

void Button::Describe(Description<Button>& d) { d.Base<Control>().Field("onClick", &Button::stored_); }

void Button::OnPointerClick(Ref<PointerEvent> event) {
    if (Takes(*event)) Press();
}

void Button::Press() {
    for (const StoredListener& listener : stored_) listener.Call();
    onClick();
}

void Button::StoredListener::Describe(Description<StoredListener>& d) {
    d.Field("target", &StoredListener::target).Field("method", &StoredListener::method);
}

void Button::StoredListener::Call() const {
    // A listener whose target is unset or destroyed is passed over silently; a name that no
    // component of a living target has is logged as an error.
    if (!target) return;
    bool found = false;
    target->ForEach<Component>([&](Component& component) {
        const std::vector<Kind::Method>& methods = component.kind().methods;
        const auto match = std::ranges::find(methods, method, &Kind::Method::name);
        if (match == methods.end()) return;
        found = true;
        match->call(static_cast<Object*>(&component));
    });
    if (!found) Log::Error("\"{}\" has no method \"{}\" for a button to call", target->name, method);
}
