#pragma once

#include "engine/base/event.h"
#include "engine/widgets/control.h"

class Button : public Control, public PointerClickHandler {
public:
    static void Describe(Description<Button>& d);

    void OnPointerClick(Ref<PointerEvent> event) override;
    bool hasStoredListeners() const { return !stored_.empty(); }

    /// The listeners added at run time. Those stored in the template run before them, and cannot be removed.
    Event<> onClick;

protected:
    /// Runs the listeners, for a click that counts.
    virtual void Press();

private:
    /// Calls the method of that name on each component of `target` that describes one.
    struct StoredListener {
        static void Describe(Description<StoredListener>& d);
        void Call() const;

        Handle<SceneObject> target;
        std::string method;
    };

    std::vector<StoredListener> stored_;
};
