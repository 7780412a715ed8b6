// Scene changes, surviving objects, handles across scenes, and the resource registry.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/resources.h"
#include "platform/scene.h"
#include "support/test_runtime.h"

namespace lf {
namespace {

// Builds a runtime with two small scenes and checks what a scene change destroys, keeps and
// creates. The Tracker on each scene object writes its start and its destruction to one log shared
// through a pointer, so the tests read the order of events from that log, while Ref handles show
// whether an old object is still there. A load is only requested by the call and takes effect as
// frames run, so the tests step frames before they look. The last two tests use the runtime's
// resource registry alone, without the fixture.
class Tracker : public Component {
  public:
    explicit Tracker(std::vector<std::string>* log) : log_(log) {}
    void OnDestroy() override { log_->push_back(name() + " destroyed"); }
    void Start() override { log_->push_back(name() + " started"); }

  private:
    std::vector<std::string>* log_;
};

class SceneTest : public ::testing::Test {
  protected:
    SceneTest() {
        // The order of these two calls sets the scene indices the tests use: Startup is 0 and
        // Garage is 1.
        rt->scenes().AddToBuild("Startup", [this](Engine& e) {
            GameObject& keeper = e.CreateObject("Keeper");
            keeper.AddComponent<Tracker>(&log);
            e.scenes().DontDestroyOnLoad(keeper);
            // Child is not marked to survive itself; it lives through a load only because its
            // parent Keeper does.
            e.CreateObject("Child", &keeper.transform()).AddComponent<Tracker>(&log);
            e.CreateObject("Splash").AddComponent<Tracker>(&log);
        });
        rt->scenes().AddToBuild(
            "Garage", [this](Engine& e) { e.CreateObject("Shop").AddComponent<Tracker>(&log); });
    }
    std::vector<std::string> log;  // outlives the runtime, whose teardown still records
    TestRuntime rt;
};

TEST_F(SceneTest, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
    ASSERT_TRUE(rt->StartScene(0));
    EXPECT_EQ(rt->scenes().activeSceneName(), "Startup");
    // One frame lets the first scene's objects start, so that clearing the log leaves only what
    // the load causes.
    rt.Frames(1);
    Ref<GameObject> keeper = rt->Find("Keeper");
    Ref<GameObject> splash = rt->Find("Splash");
    log.clear();

    EXPECT_TRUE(rt->scenes().LoadScene("Garage"));
    EXPECT_TRUE(rt->scenes().loadPending());
    EXPECT_EQ(rt->scenes().activeSceneName(), "Startup");  // not before the frame ends
    rt.Frames(1);
    EXPECT_EQ(rt->scenes().activeSceneName(), "Garage");
    EXPECT_EQ(rt->scenes().activeSceneIndex(), 1);
    EXPECT_FALSE(splash);
    EXPECT_TRUE(keeper);
    EXPECT_NE(rt->Find("Child"), nullptr);  // the survivor keeps its hierarchy
    EXPECT_NE(rt->Find("Shop"), nullptr);
    // Nothing is logged for Keeper or Child, and Shop, though already built, starts only in the
    // following frame.
    EXPECT_EQ(log, (std::vector<std::string>{"Splash destroyed"}));
    rt.Frames(1);
    EXPECT_EQ(log.back(), "Shop started");
}

TEST_F(SceneTest, BackgroundLoadReplacesTheSceneAFewFramesLater) {
    rt->StartScene("Startup");
    ASSERT_TRUE(rt->scenes().LoadSceneAsync(1));
    int frames = 0;
    // The limit of 20 makes a load that never finishes fail the checks below instead of hanging
    // the test.
    while (rt->scenes().activeSceneName() != "Garage" && frames < 20) {
        rt.Frames(1);
        ++frames;
    }
    EXPECT_GT(frames, 1);
    EXPECT_LE(frames, 5);
    EXPECT_FALSE(rt->scenes().loadPending());
}

TEST_F(SceneTest, UnknownScenesAreRefusedAndLogged) {
    rt->StartScene(0);
    EXPECT_FALSE(rt->scenes().LoadScene("Nowhere"));
    EXPECT_FALSE(rt->scenes().LoadScene(7));
    EXPECT_FALSE(rt->StartScene("Nowhere"));
    EXPECT_TRUE(rt.log().Contains("Nowhere"));
    // Frames run after the refusals to show that none of them left a load queued.
    rt.Frames(2);
    EXPECT_EQ(rt->scenes().activeSceneName(), "Startup");
}

TEST_F(SceneTest, ReloadingTheActiveSceneBuildsItAfresh) {
    rt->StartScene(1);
    Ref<GameObject> shop = rt->Find("Shop");
    rt->scenes().LoadScene(rt->scenes().activeSceneName());
    rt.Frames(1);
    // Old and new objects share the name Shop, so the handle taken before the reload is what tells
    // them apart.
    EXPECT_FALSE(shop);
    EXPECT_NE(rt->Find("Shop"), nullptr);
}

struct Tuning {
    int speed = 3;
};

TEST(Resources, AssetsAreFoundOnlyUnderTheirOwnType) {
    TestRuntime rt;
    rt->resources().Register<Tuning>("BanditParams", std::make_shared<Tuning>());
    EXPECT_NE(rt->resources().Load<Tuning>("BanditParams"), nullptr);
    EXPECT_EQ(rt->resources().Load<int>("BanditParams"), nullptr);
    EXPECT_EQ(rt->resources().Load<Tuning>("Other"), nullptr);
    // Assets and prefabs are looked up separately: a name registered for one is not found as the
    // other.
    EXPECT_EQ(rt->resources().LoadPrefab("BanditParams"), nullptr);
    rt->resources().RegisterPrefab("Crate", [](GameObject&) {});
    ASSERT_NE(rt->resources().LoadPrefab("Crate"), nullptr);
    EXPECT_EQ(rt->resources().LoadPrefab("Crate")->name, "Crate");
}

TEST(Resources, FileNamesNeverLeaveTheDataFolder) {
    TestRuntime rt;
    std::string error;
    // The third path steps into a folder and then up twice, so it ends one level above its start
    // although it does not begin with dots.
    for (const char* bad : {"../CMakeLists.txt", "/etc/passwd", "a/../../x", "", "a\\b"}) {
        EXPECT_FALSE(rt->resources().ReadText(bad, &error)) << bad;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(rt->resources().ReadText("no-such-file.json", &error));
}

}  // namespace
}  // namespace lf
