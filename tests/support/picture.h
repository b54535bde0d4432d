#pragma once

#include <ostream>

#include "engine/render/texture.h"
#include "support/game_test.h"

/// What the cameras and the overlay draw of the scene as it is now, with no display. Step a frame
/// first wherever something has to be laid out. Set VORTMARK_TEST_PICTURES to a folder to find each
/// test's last picture there.
class Picture {
public:
    Picture();

    /// In screen pixels from the bottom left.
    Color At(Vec2 point) const { return texture_->GetPixel(FloorToInt(point.x), FloorToInt(point.y)); }
    Color At(int x, int y) const { return texture_->GetPixel(x, y); }
    /// Where the main camera shows a point of the world.
    Color AtWorld(Vec3 point) const;
    /// How many pixels of a screen rectangle are of about that colour.
    int Count(Rect area, Color color, float tolerance = 0.05f) const;
    void Save(const std::string& path) const;

private:
    Ref<Texture> texture_;
};

/// The greatest difference in red, green or blue.
float ColorDistance(Color a, Color b);
void PrintTo(const Color& color, std::ostream* out);

MATCHER_P2(IsColor, expected, tolerance, "") { return ColorDistance(arg, expected) <= tolerance; }
inline auto IsColor(Color expected) { return IsColor(expected, 0.02f); }
