#pragma once
// The game's emblem: a round badge with a road running into the distance under a flame. The
// splash shows it, and the icons of the desktop and the web page are painted from it.

#include <vector>

#include "platform/math.h"

namespace lf::content {

// The emblem in a square picture of `size` pixels, rows from the top, straight alpha, clear
// outside the badge. Each pixel averages samples x samples points (1 for the splash's texture,
// more for small icons).
std::vector<Color32> PaintEmblem(int size, int samples = 1);

}  // namespace lf::content
