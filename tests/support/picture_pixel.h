#pragma once
// One pixel of a saved picture, for window tests that check a colour where a control is drawn.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstddef>
#include <string>

#include "platform/math.h"

namespace lf::test {

// The pixel at `at` (pixels from the top left) of the PNG at `path`; a test failure and
// transparent black when the file cannot be read or the point lies outside it.
inline Color32 PixelOf(const std::string& path, Vector2 at) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    EXPECT_NE(data, nullptr) << path;
    if (!data) return Color32(0, 0, 0, 0);
    Color32 c(0, 0, 0, 0);
    if (at.x >= 0 && at.y >= 0 && at.x < float(w) && at.y < float(h)) {
        const auto x = static_cast<std::size_t>(at.x), y = static_cast<std::size_t>(at.y);
        const unsigned char* p = data + (y * static_cast<std::size_t>(w) + x) * 4;
        c = Color32(p[0], p[1], p[2], p[3]);
    } else {
        ADD_FAILURE() << "(" << at.x << ", " << at.y << ") is outside " << path << " (" << w
                      << " x " << h << ")";
    }
    stbi_image_free(data);
    return c;
}

}  // namespace lf::test
