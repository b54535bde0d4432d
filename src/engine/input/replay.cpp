/*
 * Turns a JSON list of input events into `Input` posts at the frames they name. The constructor
 * does all the parsing and checking, splits each item into entries and sorts them by frame. After
 * that `PostNextFrame` only moves a cursor forward, so an entry is posted once and the entries are
 * never searched.
 */
#include "engine/input/replay.h"

#include "engine/base/description.h"
#include "engine/io/files.h"
#include "engine/scene/clock.h"

namespace {

using Type = InputEvent::Type;

/// One item of the file.
struct Line {
    static void Describe(Description<Line>& d) {
        d.Field("frame", &Line::frame).Field("finger", &Line::finger).Field("button", &Line::button);
        d.Field("press", &Line::press).Field("move", &Line::move).Field("release", &Line::release);
        d.Field("click", &Line::click).Field("keyDown", &Line::keyDown).Field("keyUp", &Line::keyUp);
    }

    // A click has no event type of its own: it becomes a press and a release at one position. The
    // table's order is the order of posting, so an item with both "press" and "release" presses
    // first.
    std::vector<InputEvent> Events() const {
        if (frame < 1) throw Error("\"frame\" must be 1 or more");
        if (finger && (*finger < 0 || button != PointerButton::Left)) {
            throw Error("a finger has a number from 0, and no button");
        }
        std::vector<InputEvent> events;
        for (const auto& [type, at] :
             {std::pair(Type::Press, press), std::pair(Type::Move, move), std::pair(Type::Release, release),
              std::pair(Type::Press, click), std::pair(Type::Release, click)}) {
            if (at) events.push_back({type, *at, finger.value_or(InputEvent::kMouse), button});
        }
        if (keyDown) events.push_back({.type = Type::KeyDown, .key = Input::KeyNamed(*keyDown)});
        if (keyUp) events.push_back({.type = Type::KeyUp, .key = Input::KeyNamed(*keyUp)});
        if (events.empty()) throw Error("nothing happens here");
        return events;
    }

    int frame = 0;
    std::optional<int> finger;
    PointerButton button = PointerButton::Left;
    std::optional<Vec2> press, move, release, click;
    std::optional<std::string> keyDown, keyUp;
};

}  // namespace

InputReplay::InputReplay(const std::string& path) {
    const Json json = Json::Parse(Files::Read(path), path);
    Resolver noNames;
    Source(json, path, noNames).ForEachItem([&](const Source& item) {
        const auto line = Read<Line>(item);
        for (const InputEvent& event : item.Try([&] { return line.Events(); })) entries_.push_back({line.frame, event});
    });
    // Stable, so events of the same frame keep their order in the file.
    std::ranges::stable_sort(entries_, {}, &Entry::frame);
}

void InputReplay::PostNextFrame() {
    // With a frame count of 0 this posts the entries of frame 1. Entries whose frame has already
    // passed go out too, instead of blocking the later ones.
    for (; next_ < entries_.size() && entries_[next_].frame <= Time::FrameCount() + 1; ++next_) {
        Input::Post(entries_[next_].event);
    }
}
