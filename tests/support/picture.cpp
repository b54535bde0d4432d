/*
 * Renders the scene offscreen into a texture once, on construction, and answers questions about
 * its pixels. A `Picture` therefore does not follow later changes of the scene, though `AtWorld`
 * uses the main camera as it is at the time of the call.
 */
#include "support/picture.h"

#include "engine/io/files.h"
#include "engine/render/pipeline.h"
#include "engine/render/window.h"

Picture::Picture() {
    Window::OpenOffscreen();
    texture_ = Graphics::Screenshot();
    const char* folder = std::getenv("VORTMARK_TEST_PICTURES");
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    // The name depends only on the test, so a later picture of the same test replaces the earlier
    // one.
    if (folder && test) Save(fmt::format("{}/{}.{}.png", folder, test->test_suite_name(), test->name()));
}

Color Picture::AtWorld(Vec3 point) const { return At(Camera::Main()->WorldToScreenPoint(point)); }

int Picture::Count(Rect area, Color color, float tolerance) const {
    int count = 0;
    // The edges are rounded outwards, so pixels that are partly covered count: from 1.2 to 3.5
    // these are 1, 2 and 3.
    for (int y = FloorToInt(area.y); y < CeilToInt(area.max().y); ++y) {
        for (int x = FloorToInt(area.x); x < CeilToInt(area.max().x); ++x) {
            count += ColorDistance(At(x, y), color) <= tolerance;
        }
    }
    return count;
}

void Picture::Save(const std::string& path) const { Files::Write(path, texture_->EncodePng()); }

// Alpha is left out, so colours that differ only in alpha have a distance of 0.
float ColorDistance(Color a, Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

void PrintTo(const Color& color, std::ostream* out) {
    *out << fmt::format("({:.2f}, {:.2f}, {:.2f}, {:.2f})", color.r, color.g, color.b, color.a);
}
