/*
 * Checks which folders the game uses for its data, state and resources, and which asset names it
 * accepts. The ResolvePaths tests pass in made-up environment values and an executable path that
 * is never created, so the real environment plays no part. The resource search does look at the
 * disk, so its tests create folders under a temporary root and ask again after each change, which
 * makes the order of their steps matter. AssetPath is tried against a real folder with a link that
 * leads out of it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/services/paths.h"

namespace lf {
namespace {

namespace fs = std::filesystem;

class PathsTest : public testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together keep runs at the same time out of each other's
        // folders.
        root_ = fs::temp_directory_path() /
                ("lf_paths_" + std::to_string(getpid()) + "_" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same id may have left, since a stray data folder
        // would change the search.
        fs::remove_all(root_);
        fs::create_directories(root_);
        // Must follow the creation, as canonical needs an existing path. Paths compare by their
        // text, so links in the temporary folder's own path are resolved first.
        root_ = fs::canonical(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_F(PathsTest, XdgFoldersAndTheirDefaults) {
    PathEnvironment env{"/home/p", "/xdg/data", "/xdg/state"};
    GamePaths p = ResolvePaths(std::nullopt, root_ / "res", root_ / "bin/lanefire", env);
    EXPECT_EQ(p.dataDir, fs::path("/xdg/data/lanefire"));
    EXPECT_EQ(p.stateDir, fs::path("/xdg/state/lanefire"));
    EXPECT_EQ(p.resourceDir, root_ / "res");

    // An empty value and a relative one both fall back to the default under the home folder.
    env = {"/home/p", "", "relative/ignored"};
    p = ResolvePaths(std::nullopt, root_, root_ / "lanefire", env);
    EXPECT_EQ(p.dataDir, fs::path("/home/p/.local/share/lanefire"));
    EXPECT_EQ(p.stateDir, fs::path("/home/p/.local/state/lanefire"));
}

TEST_F(PathsTest, DataDirOptionReplacesBoth) {
    PathEnvironment env{"/home/p", "/xdg/data", "/xdg/state"};
    // The path is tidied to "mine" with no trailing slash, which would make it unequal. No
    // "lanefire" is appended, and the environment's folders are ignored.
    GamePaths p = ResolvePaths(root_ / "mine/./x/..", root_, root_ / "lanefire", env);
    EXPECT_EQ(p.dataDir, root_ / "mine");
    EXPECT_EQ(p.stateDir, root_ / "mine");
}

TEST_F(PathsTest, ResourceFolderNearTheExecutable) {
    PathEnvironment env{"/home/p", "", ""};
    fs::create_directories(root_ / "a/b/c/d");
    fs::path exe = root_ / "a/b/c/d/lanefire";
    // Nothing near: the installed place, which the loader names in its message. Never the
    // source tree's folder, which a copied or installed game must not depend on.
    EXPECT_EQ(ResolvePaths(std::nullopt, std::nullopt, exe, env).resourceDir,
              root_ / "a/b/c/share/lanefire");
    fs::create_directories(root_ / "a/data");  // three levels above the executable's folder
    EXPECT_EQ(ResolvePaths(std::nullopt, std::nullopt, exe, env).resourceDir, root_ / "a/data");
    // Each new folder is nearer to the executable than the last and must win over those still
    // there.
    fs::create_directories(root_ / "a/b/c/data");
    EXPECT_EQ(ResolvePaths(std::nullopt, std::nullopt, exe, env).resourceDir, root_ / "a/b/c/data");
    fs::create_directories(root_ / "a/b/c/d/data");
    EXPECT_EQ(ResolvePaths(std::nullopt, std::nullopt, exe, env).resourceDir,
              root_ / "a/b/c/d/data");
    fs::create_directories(root_ / "data");  // four levels up: too far
    fs::create_directories(root_ / "a/b/c/d/e/f");
    fs::path deep = root_ / "a/b/c/d/e/f/lanefire";
    // From e/f this folder is two levels up and would be found before the one in c, which is three
    // up, the farthest the search goes.
    fs::remove_all(root_ / "a/b/c/d/data");
    EXPECT_EQ(ResolvePaths(std::nullopt, std::nullopt, deep, env).resourceDir,
              root_ / "a/b/c/data");
}

// bin/lanefire finds share/lanefire under the same prefix, wherever the prefix was put, ahead
// of any data folder nearby.
TEST_F(PathsTest, AnInstalledGameUsesTheDataOfItsOwnPrefix) {
    PathEnvironment env{"/home/p", "", ""};
    for (const char* prefix : {"usr", "opt/games/lanefire", "moved/elsewhere"}) {
        fs::create_directories(root_ / prefix / "bin/data");
        fs::create_directories(root_ / prefix / "share/lanefire");
        const fs::path exe = root_ / prefix / "bin/lanefire";
        EXPECT_EQ(ResolvePaths(std::nullopt, std::nullopt, exe, env).resourceDir,
                  root_ / prefix / "share/lanefire");
        // A folder given outright wins over the installed one, though it doesn't exist.
        EXPECT_EQ(ResolvePaths(std::nullopt, root_ / "given", exe, env).resourceDir,
                  root_ / "given");
    }
}

TEST_F(PathsTest, AssetNamesStayInsideTheFolder) {
    fs::path res = root_ / "res";
    fs::create_directories(res / "BossTexture");
    fs::create_directories(root_ / "outside");
    fs::create_symlink(root_ / "outside", res / "link_out");
    std::ofstream(res / "BanditParams.json") << "{}";

    EXPECT_EQ(AssetPath(res, "BanditParams.json"), res / "BanditParams.json");
    // No such file was created: a name is judged by where it leads, not by whether something is
    // there.
    EXPECT_EQ(AssetPath(res, "BossTexture/boss1.png"), res / "BossTexture/boss1.png");
    EXPECT_EQ(AssetPath(res, "./BanditParams.json"), res / "BanditParams.json");

    // "a..b" is refused although it climbs nowhere. The explicit length 18 keeps the zero byte
    // inside the name, which would otherwise end at "Bandit". The last two names lead to the
    // folder itself.
    const std::string refused[] = {"",
                                   "/etc/passwd",
                                   "../outside/x",
                                   "BossTexture/../../outside",
                                   "a..b",
                                   "BossTexture\\boss1.png",
                                   std::string("Bandit\0Params.json", 18),
                                   "link_out/secret",
                                   ".",
                                   "BossTexture/.."};
    for (const auto& name : refused) EXPECT_FALSE(AssetPath(res, name)) << "\"" << name << "\"";
}

TEST(ExecutablePath, FindsThisTestBinary) {
    // With a null argument the path can only come from the running process.
    fs::path self = ExecutablePath(nullptr);
    EXPECT_TRUE(self.is_absolute());
    EXPECT_TRUE(fs::exists(self));
}

}  // namespace
}  // namespace lf
