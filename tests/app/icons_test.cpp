// The icons shipped in packaging/icons are what lanefire_icons paints from the emblem today: a
// change to the emblem repaints them (lanefire_icons packaging/icons) in the same commit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Icons, ShippedIconsAreWhatTheEmblemPaints) {
    const fs::path out =
        fs::temp_directory_path() / ("lanefire_icons_" + std::to_string(::getpid()));
    fs::create_directories(out);
    const std::string command = std::string(LANEFIRE_ICONS) + " " + out.string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int painted = 0;
    for (const auto& entry : fs::directory_iterator(out)) {
        const fs::path shipped = fs::path(LANEFIRE_SHIPPED_ICONS) / entry.path().filename();
        ASSERT_TRUE(fs::exists(shipped)) << shipped << " is not shipped";
        EXPECT_TRUE(Bytes(entry.path()) == Bytes(shipped))
            << shipped << " differs from what lanefire_icons paints: repaint the icons";
        ++painted;
    }
    EXPECT_GE(painted, 12);
    fs::remove_all(out);
}

}  // namespace
