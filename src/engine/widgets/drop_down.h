#pragma once

#include "engine/widgets/button.h"
#include "engine/widgets/text.h"

/// Shows one of its options, and on a click lists them all above everything else.
class DropDown final : public Control, public PointerClickHandler {
public:
    static void Describe(Description<DropDown>& d);

    const std::vector<std::string>& options() const { return options_; }
    /// Closes the list.
    void SetOptions(std::vector<std::string> options);
    /// The index of the chosen option, from 0. One out of range means the nearer end.
    int value() const { return value_; }
    void SetValue(int index);

    bool isOpen() const { return !openParts_.empty(); }
    void OnPointerClick(Ref<PointerEvent> event) override;

    /// Raised by every change, from the list or from code.
    Event<int> onValueChanged;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Open();
    void Close();
    void AddItem(int index);
    void ShowCaption();
    int Allowed(int index) const { return Clamp(index, 0, std::max(static_cast<int>(options_.size()) - 1, 0)); }

    std::vector<std::string> options_;
    int value_ = 0;
    Handle<Text> caption_;
    /// A descendant, switched on while the list is open.
    Handle<SceneObject> list_;
    /// A row of the list, which is copied for each option; the first text in it shows the option.
    Handle<RectTransform> item_;
    std::vector<Handle<SceneObject>> openParts_;
};
