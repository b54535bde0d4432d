/*
 * Builds the list anew at each opening and destroys it at each closing. Open makes a backdrop and
 * one copy of the item row per option, and records them in openParts_, which also serves as the
 * sign that the list is open. A click on a row closes the list and goes through SetValue, which
 * clamps the index, refreshes the caption and raises the event if the index changed.
 */
#include "engine/widgets/drop_down.h"

#include "engine/scene/templates.h"
#include "engine/widgets/canvas.h"

namespace {

constexpr int kListOrder = 32767;
constexpr Vec2 kBeyondAnyScreen(100000, 100000);

// The canvas of its own gives the object its own order, and the raycaster is needed because
// WidgetAt passes over a canvas without one.
void Lift(SceneObject& object, int order) {
    const Handle<Canvas> canvas = object.GetOrAdd<Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->sortingOrder = order;
    object.GetOrAdd<Raycaster>();
}

}  // namespace

void DropDown::Describe(Description<DropDown>& d) {
    d.Base<Control>()
        .Field("options", &DropDown::options_)
        .Field("value", &DropDown::value_)
        .Field("caption", &DropDown::caption_)
        .Field("list", &DropDown::list_)
        .Field("item", &DropDown::item_);
}

void DropDown::SetOptions(std::vector<std::string> options) {
    // Rows hold indices into the old options, so they must go before the options change.
    Close();
    options_ = std::move(options);
    // Clamps the old choice to the new options: with index 4 and three new options it becomes 2,
    // and the event is raised.
    SetValue(value_);
}

void DropDown::SetValue(int index) {
    const int before = std::exchange(value_, Allowed(index));
    // Refreshed even when the index stays, as the text behind it may be new.
    ShowCaption();
    if (value_ != before) onValueChanged(value_);
}

void DropDown::OnPointerClick(Ref<PointerEvent> event) {
    // An open list closes on a click with any button, even if the control has been locked
    // meanwhile.
    if (isOpen()) return Close();
    if (Takes(*event)) Open();
}

void DropDown::OnEnable() {
    Control::OnEnable();
    // Set directly, not through SetValue, so that enabling raises no event.
    value_ = Allowed(value_);
    ShowCaption();
    Close();
}

void DropDown::OnDisable() {
    Control::OnDisable();
    Close();
}

void DropDown::Open() {
    // Checked before anything is made, so a failed opening leaves no parts behind.
    if (!list_ || !item_ || !item_->parent().As<RectTransform>()) {
        throw Error("the drop-down \"{}\" needs a list with an item", name());
    }
    // A click beside the list lands here, rises to the drop-down and closes it.
    const Handle<SceneObject> backdrop = SceneObject::NewWidget("backdrop", transform());
    openParts_.push_back(backdrop);
    backdrop->rectTransform()->SetSizeDelta(kBeyondAnyScreen);
    backdrop->Add<Graphic>()->SetColor(kTransparent);
    Lift(*backdrop, kListOrder - 1);

    // The pattern row stays hidden. AddItem switches each copy on only after it is placed and
    // filled.
    item_->sceneObject()->SetActive(false);
    const int count = static_cast<int>(options_.size());
    const Handle<RectTransform> rows = item_->parent().As<RectTransform>();
    rows->SetSize({rows->rect().width, item_->rect().height * static_cast<float>(count)});
    for (int index = 0; index < count; ++index) AddItem(index);
    Lift(*list_, kListOrder);
    list_->SetActive(true);
}

void DropDown::AddItem(int index) {
    const Handle<SceneObject> row = Instantiate(item_->sceneObject(), item_->parent());
    openParts_.push_back(row);
    row->name = fmt::format("item{}", index);
    const float height = item_->rect().height;
    const Handle<RectTransform> rect = row->rectTransform();
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({1, 1});
    // Rows hang from the top edge over the full width. With a height of 30, index 2 reaches from
    // -90 to -60.
    rect->SetOffsets({0, -height * static_cast<float>(index + 1)}, {0, -height * static_cast<float>(index)});

    if (const Handle<Text> label = row->GetInChildren<Text>(true)) label->SetText(options_.at(index));
    row->GetOrAdd<Button>()->onClick.Add({this, [this, index] {
                                              // Closed first, so that listeners to the change find
                                              // isOpen false.
                                              Close();
                                              SetValue(index);
                                          }});
    row->SetActive(true);
}

void DropDown::Close() {
    // The list of parts is emptied before the first is destroyed, so isOpen is already false
    // during the destruction. A handle may be none if its part was destroyed elsewhere.
    for (const Handle<SceneObject> part : std::exchange(openParts_, {})) {
        if (part) part->Destroy();
    }
    if (list_) list_->SetActive(false);
}

void DropDown::ShowCaption() {
    // Without options value_ is 0, which would be out of range.
    if (caption_) caption_->SetText(options_.empty() ? "" : options_[value_]);
}
