#pragma once

#include <string>
#include <vector>

#include "engine/input/input.h"

/// Pointer and key events by frame number, from a file; docs/widgets.md gives its format.
class InputReplay {
public:
    InputReplay() = default;
    /// Throws, with the file, the place in it and the reason, for a file that cannot be used.
    explicit InputReplay(const std::string& path);

    /// Posts the events of the frame that is about to run.
    void PostNextFrame();

private:
    struct Entry {
        int frame = 0;
        InputEvent event;
    };

    std::vector<Entry> entries_;
    size_t next_ = 0;
};
