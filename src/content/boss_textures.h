#pragma once
// The boss trucks' paint jobs, drawn in code when the game starts and registered under the
// resource folder "BossTexture/": camouflage, flames, hazard stripes, tiger stripes, digital
// camouflage and rust.

#include <array>
#include <string_view>

namespace lf {
class Resources;
}

namespace lf::content {

inline constexpr std::array<std::string_view, 6> kBossTextures{"Camo",  "Flames",  "Hazard",
                                                               "Tiger", "Digital", "Rust"};

void RegisterBossTextures(Resources& res);

}  // namespace lf::content
