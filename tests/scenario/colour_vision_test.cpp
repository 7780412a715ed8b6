// The aim lines seen with colour blindness, measured on the rendered pixels of the fight: a
// bandit's line on the player's car, over the road, drawn in each palette the settings offer.
// Each picture is drawn three times, with every line, without the player's and without any, so
// the pixels of each line (and the road beneath them) are told apart exactly. With the palette
// made for protanopia, deuteranopia or tritanopia, simulated at full severity, the bandit's line
// differs from the road and the player's line from the bandit's by at least 20 (CIEDE2000); the
// standard palette does with normal vision. Needs a display: scripts/screenshot-test.sh runs it
// under xvfb-run with LANEFIRE_SCREENSHOT_DIR set.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "engine/window/window_system.h"
#include "game/combat/aim_line_look.h"
#include "game/combat/player_shooting.h"
#include "game/core/palettes.h"
#include "game/world/spawn_point.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "support/colour_vision.h"
#include "support/memory_services.h"
#include "support/window_level.h"

namespace lf::test {
namespace {

TEST(ColourVision, TheModelAndTheDifferenceAgreeWithPublishedFigures) {
    // Sharma, Wu and Dalal's test pairs.
    const struct {
        Lab p, q;
        double expect;
    } pairs[] = {
        {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
        {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
        {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
        {{50.0, 2.5, 0.0}, {61.0, -5.0, 29.0}, 22.8977},
        {{50.0, 2.5, 0.0}, {56.0, -27.0, -3.0}, 31.9030},
        {{50.0, 2.5, 0.0}, {58.0, 24.0, 15.0}, 19.4535},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    for (const auto& k : pairs) {
        EXPECT_NEAR(Ciede2000(k.p, k.q), k.expect, 1e-4);
        EXPECT_NEAR(Ciede2000(k.q, k.p), k.expect, 1e-4);
    }
    const Lab white = ToLab({1, 1, 1});
    EXPECT_NEAR(white.L, 100, 1e-3);
    EXPECT_NEAR(white.a, 0, 1e-3);
    EXPECT_NEAR(white.b, 0, 1e-3);
    // Greys look the same to everyone; red and green, and blue and yellow, merge.
    for (Vision v : kVisions) {
        EXPECT_LT(Difference({0.5, 0.5, 0.5}, Simulate({0.5, 0.5, 0.5}, v), Vision::Normal), 0.5);
        EXPECT_LT(Difference({1, 1, 1}, Simulate({1, 1, 1}, v), Vision::Normal), 0.5);
    }
    const Rgb red{0.8, 0.3, 0.2}, green{0.45, 0.5, 0.2};
    EXPECT_GT(Difference(red, green, Vision::Normal), 20);
    EXPECT_LT(Difference(red, green, Vision::Deuteranopia),
              Difference(red, green, Vision::Normal) / 2);
    EXPECT_LT(Difference(red, green, Vision::Protanopia),
              Difference(red, green, Vision::Normal) / 2);
    const Rgb blue{0.2, 0.6, 0.9}, teal{0.3, 0.7, 0.5};
    EXPECT_LT(Difference(blue, teal, Vision::Tritanopia),
              Difference(blue, teal, Vision::Normal) / 2);
}

// A picture as 8-bit RGBA rows.
struct Picture {
    explicit Picture(const std::string& path) {
        data = stbi_load(path.c_str(), &width, &height, &channels, 4);
        EXPECT_NE(data, nullptr) << path;
    }
    ~Picture() { stbi_image_free(data); }
    Rgb At(int i) const {
        const unsigned char* p = data + static_cast<std::size_t>(i) * 4;
        return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
    }
    int Diff(const Picture& o, int i) const {
        const unsigned char *p = data + static_cast<std::size_t>(i) * 4,
                            *q = o.data + static_cast<std::size_t>(i) * 4;
        return std::max({std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])});
    }
    unsigned char* data = nullptr;
    int width = 0, height = 0, channels = 0;
};

// The mean colours where two pictures differ most: the line drawn in `with` (the stronger half
// of its pixels, leaving out the soft edges) and what lies under it in `without`; with
// `overRoad`, only where what lies under it is the grey of the asphalt (not a car it crosses).
struct Pixels {
    Rgb line, under;
    int count = 0;
};
bool Asphalt(Rgb c) {
    const double hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi - lo < 0.08 && hi < 0.6;
}
Pixels LineBetween(const Picture& with, const Picture& without, bool overRoad = false) {
    std::vector<std::pair<int, int>> changed;  // difference, pixel
    for (int i = 0; i < with.width * with.height; ++i)
        if (int d = with.Diff(without, i); d >= 24 && (!overRoad || Asphalt(without.At(i))))
            changed.emplace_back(d, i);
    std::sort(changed.rbegin(), changed.rend());
    changed.resize(changed.size() / 2 + (changed.empty() ? 0 : 1));
    Pixels out;
    for (auto [d, i] : changed) {
        const Rgb a = with.At(i), b = without.At(i);
        out.line.r += a.r, out.line.g += a.g, out.line.b += a.b;
        out.under.r += b.r, out.under.g += b.g, out.under.b += b.b;
    }
    out.count = static_cast<int>(changed.size());
    if (out.count > 0) {
        for (Rgb* c : {&out.line, &out.under}) {
            c->r /= out.count;
            c->g /= out.count;
            c->b /= out.count;
        }
    }
    return out;
}

class Fight {
  public:
    explicit Fight(std::uint64_t seed) : services_(seed, LogLevel::Warning) {
        services_.prefs.SetInt("Quality", 1);
        std::string error;
        ok_ = StartWindowedLevel(services_, {}, host_, error);
        if (!ok_) ADD_FAILURE() << error;
    }
    bool ok() const { return ok_; }
    Runtime& rt() { return host_->runtime(); }
    WindowSystem& window() { return *host_->window(); }

    // A bandit's line ends on the car from close enough to be seen whole.
    bool BanditAims() {
        Transform* car =
            SpawnPoint::Instance(rt()) ? SpawnPoint::Instance(rt())->player.get() : nullptr;
        if (!car) return false;
        for (GameObject* o : rt().objects()) {
            auto* gun = o->activeInHierarchy() ? o->GetComponent<PlayerShooting>() : nullptr;
            if (!gun || !gun->bandit || !gun->attack || !gun->banditLine) continue;
            const float ahead = gun->transform().position().z - car->position().z;
            if (Vector3::Distance(gun->banditLine->WorldPosition(1), car->position()) < 3 &&
                ahead > 25 && ahead < 55)
                return true;
        }
        return false;
    }

    std::vector<LineRenderer*> Lines(AimLineLook::Role role) {
        std::vector<LineRenderer*> out;
        for (GameObject* o : rt().objects())
            if (auto* look = o->activeInHierarchy() ? o->GetComponent<AimLineLook>() : nullptr;
                look && look->role == role && look->line)
                out.push_back(look->line.get());
        return out;
    }

  private:
    MemoryServices<> services_;
    std::unique_ptr<app::GameHost> host_;
    bool ok_ = false;
};

TEST(ColourVisionScreenshot, AimLinesStandOutFromTheRoadAndFromEachOtherInEveryPalette) {
    const char* dir = std::getenv("LANEFIRE_SCREENSHOT_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "LANEFIRE_SCREENSHOT_DIR not set (needs a display)";
    std::unique_ptr<Fight> fight;
    for (std::uint64_t seed = 1; seed <= 12 && !fight; ++seed) {
        auto f = std::make_unique<Fight>(seed);
        ASSERT_TRUE(f->ok());
        for (int frame = 0; frame < 60 * 90 && !f->BanditAims(); ++frame)
            f->rt().Tick(app::GameHost::kHeadlessFrame);
        if (f->BanditAims()) fight = std::move(f);
    }
    ASSERT_TRUE(fight) << "no bandit aimed at the car in 12 runs";
    const std::string scratch =
        (std::filesystem::temp_directory_path() / "lanefire_colour_vision").string();
    std::filesystem::create_directories(scratch);

    std::printf("%-13s %-14s %8s %8s\n", "palette", "vision", "line/road", "line/line");
    for (int palette = 0; palette < kPaletteCount; ++palette) {
        Runtime& rt = fight->rt();
        rt.graphics().setPalette(palette);
        rt.Tick(0);  // the lines take the palette's looks; nothing moves
        const std::string name(kPaletteNames[static_cast<std::size_t>(palette)]);
        std::string file = name;
        for (char& ch : file) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        const std::string all = std::string(dir) + "/colour_" + file + ".png";
        const std::string noPlayer = scratch + "/" + name + "_no_player.png";
        const std::string none = scratch + "/" + name + "_none.png";
        std::string error;
        ASSERT_TRUE(fight->window().SaveScreenshot(all, &error)) << error;
        const auto players = fight->Lines(AimLineLook::Role::Player);
        const auto enemies = fight->Lines(AimLineLook::Role::Enemy);
        ASSERT_FALSE(players.empty());
        ASSERT_FALSE(enemies.empty());
        for (LineRenderer* l : players) l->setEnabled(false);
        ASSERT_TRUE(fight->window().SaveScreenshot(noPlayer, &error)) << error;
        for (LineRenderer* l : enemies) l->setEnabled(false);
        ASSERT_TRUE(fight->window().SaveScreenshot(none, &error)) << error;
        for (LineRenderer* l : players) l->setEnabled(true);
        for (LineRenderer* l : enemies) l->setEnabled(true);

        const Picture a(all), b(noPlayer), c(none);
        const Pixels player = LineBetween(a, b);
        const Pixels bandit = LineBetween(b, c);
        const Pixels banditOnRoad = LineBetween(b, c, true);
        ASSERT_GT(player.count, 50) << name << ": the player's line is not in the picture";
        ASSERT_GT(bandit.count, 50) << name << ": the bandit's line is not in the picture";
        ASSERT_GT(banditOnRoad.count, 30) << name << ": the bandit's line crosses no asphalt";
        auto hex = [](Rgb c) {
            char s[8];
            std::snprintf(s, sizeof s, "#%02x%02x%02x", int(c.r * 255 + 0.5), int(c.g * 255 + 0.5),
                          int(c.b * 255 + 0.5));
            return std::string(s);
        };
        std::printf("%s: the player's line %s, the bandit's %s over the road %s (%d, %d pixels)\n",
                    name.c_str(), hex(player.line).c_str(), hex(bandit.line).c_str(),
                    hex(banditOnRoad.under).c_str(), player.count, bandit.count);
        for (Vision v : kVisions) {
            const double road = Difference(banditOnRoad.line, banditOnRoad.under, v);
            const double lines = Difference(player.line, bandit.line, v);
            std::printf("%-13s %-14s %8.1f %8.1f\n", name.c_str(), NameOf(v), road, lines);
            // Each palette must serve the vision it was made for (the standard one, normal
            // vision).
            if (static_cast<int>(v) == palette) {
                EXPECT_GE(road, 20)
                    << name << ", " << NameOf(v) << ": the bandit's line on the road";
                EXPECT_GE(lines, 20)
                    << name << ", " << NameOf(v) << ": the player's line and the bandit's";
            }
        }
    }
}

}  // namespace
}  // namespace lf::test
