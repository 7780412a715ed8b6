// The engine's lifecycle contract: creation callbacks, Start, the frame phases, activation,
// deferred destruction, handles and finding objects, the app going to the background and the
// window stopping the frames.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/subsystem.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "support/test_runtime.h"

namespace lf {
namespace {

using Events = std::vector<std::string>;

// Writes "<name>.<callback>" for every callback it receives.
class Recorder : public Component {
  public:
    Recorder(Events* log, std::string id) : log_(log), id_(std::move(id)) {}
    void Awake() override {
        Add("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void FixedUpdate() override { Add("FixedUpdate"); }
    void Update() override {
        Add("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }

    std::function<void(Recorder&)> onAwake;
    std::function<void(Recorder&)> onUpdate;

  private:
    void Add(const char* what) { log_->push_back(id_ + "." + what); }
    Events* log_;
    std::string id_;
};

// A component that only updates.
class Counter : public Component {
  public:
    void Update() override { ++updates; }
    int updates = 0;
};

class LifecycleTest : public ::testing::Test {
  protected:
    Events events;  // outlives the runtime, whose teardown still records
    TestRuntime rt;

    // Works on objects of a scene under construction as well as on live ones. On a live, active
    // object Awake and OnEnable are logged before this returns.
    Recorder& Add(GameObject& go, const std::string& id) {
        return go.AddComponent<Recorder>(&events, id);
    }
    // Swapping with an empty list clears the log, so each expectation covers only what happened
    // since the previous Take.
    Events Take() {
        Events e;
        e.swap(events);
        return e;
    }
};

TEST_F(LifecycleTest, SceneBuildRunsCreationCallbacksObjectByObjectAfterTheHierarchyExists) {
    rt->scenes().AddToBuild("S", [&](Engine& e) {
        GameObject& a = e.CreateObject("A");
        Add(a, "a1");
        Add(a, "a2");
        GameObject& b = e.CreateObject("B", &a.transform());
        Add(b, "b1");
        events.push_back("built");  // nothing is called while the scene is being built
        GameObject& c = e.CreateObject("C");
        Add(c, "c1");
    });
    ASSERT_TRUE(rt->StartScene("S"));
    EXPECT_EQ(Take(), (Events{"built", "a1.Awake", "a2.Awake", "a1.OnEnable", "a2.OnEnable",
                              "b1.Awake", "b1.OnEnable", "c1.Awake", "c1.OnEnable"}));
    rt->Tick(1.0 / 60);  // 1/60 s at time scale 1: no fixed step yet
    EXPECT_EQ(Take(), (Events{"a1.Start", "a2.Start", "b1.Start", "c1.Start", "a1.Update",
                              "a2.Update", "b1.Update", "c1.Update", "a1.LateUpdate",
                              "a2.LateUpdate", "b1.LateUpdate", "c1.LateUpdate"}));
    rt->Tick(1.0 / 60);  // the accumulator passes 0.02 s: one fixed step before Update
    EXPECT_EQ(Take(), (Events{"a1.FixedUpdate", "a2.FixedUpdate", "b1.FixedUpdate",
                              "c1.FixedUpdate", "a1.Update", "a2.Update", "b1.Update", "c1.Update",
                              "a1.LateUpdate", "a2.LateUpdate", "b1.LateUpdate", "c1.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateAwakesAtOnceAndStartsNextFrame) {
    GameObject& spawner = rt->CreateObject("Spawner");
    Recorder& s = Add(spawner, "s");
    s.onUpdate = [&](Recorder&) {
        if (rt->time().frameCount() != 2) return;
        GameObject& n = rt->CreateObject("New");
        Add(n, "n");
    };
    rt->Tick(1.0 / 60);
    Take();
    rt->Tick(1.0 / 60);
    EXPECT_EQ(Take(),
              (Events{"s.FixedUpdate", "s.Update", "n.Awake", "n.OnEnable", "s.LateUpdate"}));
    rt->Tick(1.0 / 60);
    EXPECT_EQ(Take(), (Events{"n.Start", "s.FixedUpdate", "n.FixedUpdate", "s.Update", "n.Update",
                              "s.LateUpdate", "n.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectDeactivatedInAwakeWaitsForActivation) {
    rt->scenes().AddToBuild("S", [&](Engine& e) {
        GameObject& a = e.CreateObject("A");
        // The object goes inactive after a1 has woken but before a2 has, which splits the creation
        // callbacks: a2.Awake and both OnEnables are held back.
        Add(a, "a1").onAwake = [](Recorder& r) { r.gameObject().SetActive(false); };
        Add(a, "a2");
        Add(e.CreateObject("B"), "b");
    });
    rt->StartScene("S");
    EXPECT_EQ(Take(), (Events{"a1.Awake", "b.Awake", "b.OnEnable"}));
    rt->Tick(1.0 / 60);
    EXPECT_EQ(Take(), (Events{"b.Start", "b.Update", "b.LateUpdate"}));

    // Find only sees active objects; look through the registry instead.
    Ref<GameObject> hidden;
    for (GameObject* o : rt->objects())
        if (o->name() == "A") hidden = o;
    // An ASSERT, because the handle is dereferenced below.
    ASSERT_TRUE(hidden);
    EXPECT_EQ(rt->Find("A"), nullptr);
    hidden->SetActive(true);
    // Activation delivers only what was held back: a1 has already had its Awake and gets just
    // OnEnable, while a2 wakes first.
    EXPECT_EQ(Take(), (Events{"a2.Awake", "a1.OnEnable", "a2.OnEnable"}));
    rt->Tick(1.0 / 60);
    // Only the first entry is checked. The second frame also has a fixed step for b, and the late
    // Start still comes before it.
    EXPECT_EQ(Take()[0], "a1.Start");
}

TEST_F(LifecycleTest, DeactivationDisablesTheSubtreeAndActivationRestoresIt) {
    GameObject& parent = rt->CreateObject("P");
    Add(parent, "p");
    GameObject& child = rt->CreateObject("C", &parent.transform());
    Add(child, "c");
    rt->Tick(1.0 / 60);
    Take();
    parent.SetActive(false);
    // The child keeps its own flag and is inactive only through its parent, which is why
    // activating the parent alone brings it back below.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(Take(), (Events{"p.OnDisable", "c.OnDisable"}));
    rt->Tick(1.0 / 60);
    EXPECT_TRUE(Take().empty());  // a hidden object gets no callbacks
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Events{"p.OnEnable", "c.OnEnable"}));  // Awake and Start only once
}

// For one destroyed hierarchy the callbacks run in two passes, parent before child in both: every
// OnDisable first, then every OnDestroy.
TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHarmlessTwice) {
    GameObject& go = rt->CreateObject("Doomed");
    Add(go, "d");
    GameObject& child = rt->CreateObject("Child", &go.transform());
    Add(child, "c");
    Ref<GameObject> handle = go;
    // A handle to a component on the child, to show that destroying the parent also empties
    // handles further down the hierarchy.
    Ref<Recorder> recorder = child.GetComponent<Recorder>();
    rt->Tick(1.0 / 60);
    Take();

    Destroy(go);
    // The second call adds nothing: each callback still appears exactly once in the log below.
    Destroy(go);
    EXPECT_TRUE(handle);  // still there until the frame ends
    EXPECT_TRUE(go.destroyPending());
    rt->Tick(1.0 / 60);
    // No more updates once destroy is pending; the callbacks run once, at the end of the frame.
    EXPECT_EQ(Take(), (Events{"d.OnDisable", "c.OnDisable", "d.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_TRUE(handle == nullptr);
    EXPECT_FALSE(recorder);
    EXPECT_EQ(rt->objectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyImmediateAndDestroyingAComponent) {
    GameObject& go = rt->CreateObject("Go");
    Recorder& a = Add(go, "a");
    Add(go, "b");
    rt->Tick(1.0 / 60);
    Take();
    Destroy(a);
    rt->Tick(1.0 / 60);
    EXPECT_EQ(Take(),
              (Events{"b.FixedUpdate", "b.Update", "b.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(go.components().size(), 1u);
    Ref<GameObject> h = go;
    rt->DestroyImmediate(go);
    EXPECT_FALSE(h);
    EXPECT_EQ(Take(), (Events{"b.OnDisable", "b.OnDestroy"}));
    rt->Tick(1.0 / 60);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, AnAwakeThatDestroysItsOwnObjectAtOnceStopsItsCreation) {
    // A second copy of a single manager removes itself this way while its scene is created.
    rt->scenes().AddToBuild("S", [&](Engine& e) {
        GameObject& dup = e.CreateObject("Duplicate");
        // DestroyImmediate takes effect inside the Awake call, while d2 and the child are still
        // waiting for theirs.
        Add(dup, "d1").onAwake = [](Recorder& r) { r.engine().DestroyImmediate(r.gameObject()); };
        Add(dup, "d2");
        Add(e.CreateObject("Child", &dup.transform()), "c");
        Add(e.CreateObject("Next"), "n");
    });
    rt->StartScene("S");
    // d1 was never enabled, so it gets OnDestroy without OnDisable. d2 and c never woke and so get
    // no callbacks at all, while the next object of the scene is created as usual.
    EXPECT_EQ(Take(), (Events{"d1.Awake", "d1.OnDestroy", "n.Awake", "n.OnEnable"}));
    EXPECT_EQ(rt->Find("Duplicate"), nullptr);
    EXPECT_EQ(rt->Find("Child"), nullptr);
    EXPECT_NE(rt->Find("Next"), nullptr);
    EXPECT_EQ(rt->objectCount(), 1u);
    rt.Frames(2);
    EXPECT_EQ(Take(), (Events{"n.Start", "n.Update", "n.LateUpdate", "n.FixedUpdate", "n.Update",
                              "n.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentReceivesNothingWhileItsObjectGoesOn) {
    GameObject& go = rt->CreateObject("Go");
    Counter& off = go.AddComponent<Counter>();
    Counter& on = go.AddComponent<Counter>();
    // Disabled before its first frame, so its Start is still outstanding when it is enabled again.
    off.setEnabled(false);
    for (int i = 0; i < 3; ++i) rt->Tick(1.0 / 60);
    EXPECT_EQ(off.updates, 0);
    EXPECT_EQ(on.updates, 3);
    off.setEnabled(true);
    rt->Tick(1.0 / 60);  // its Start phase comes first, then its first Update
    EXPECT_EQ(off.updates, 1);
}

// Both objects share their name, tag and component type, so only creation order and active state
// decide which one a search returns.
TEST_F(LifecycleTest, FindingSeesActiveObjectsInCreationOrderAndFindsAgainAfterADestroy) {
    GameObject& first = rt->CreateObject("Car");
    first.setTag("Player");
    first.AddComponent<Counter>();
    GameObject& second = rt->CreateObject("Car");
    second.setTag("Player");
    second.AddComponent<Counter>();
    EXPECT_EQ(rt->Find("Car"), &first);
    EXPECT_EQ(rt->FindWithTag("Player"), &first);
    EXPECT_EQ(rt->FindObjectOfType<Counter>(), first.GetComponent<Counter>());
    first.SetActive(false);
    EXPECT_EQ(rt->FindWithTag("Player"), &second);
    // Made active again so that in the search after the next Tick it is the destruction, not
    // inactivity, that rules it out.
    first.SetActive(true);
    Destroy(first);
    rt->Tick(1.0 / 60);
    EXPECT_EQ(rt->FindObjectOfType<Counter>(), second.GetComponent<Counter>());
    EXPECT_EQ(rt->Find("Nobody"), nullptr);
}

// A prefab is a name and a function that fills in a root object. As with scenes, the creation
// callbacks wait until that function has returned, hence "built" before lid.Awake.
TEST_F(LifecycleTest, TemplatesAreNamedCloneAndPlaced) {
    Prefab prefab{"Crate", [&](GameObject& root) {
                      root.transform().setPosition({1, 2, 3});
                      GameObject& lid = root.engine().CreateObject("Lid", &root.transform());
                      lid.transform().setLocalPosition({0, 1, 0});
                      Add(lid, "lid");
                      events.push_back("built");
                  }};
    GameObject& copy = rt->Instantiate(prefab);
    EXPECT_EQ(copy.name(), "Crate(Clone)");
    EXPECT_EQ(copy.transform().position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(Take(), (Events{"built", "lid.Awake", "lid.OnEnable"}));
    // The given position replaces the {1, 2, 3} that the build function sets on the root.
    GameObject& placed = rt->Instantiate(prefab, {10, 0, 0}, Quaternion::Euler(0, 90, 0));
    // Only the root's name gets the "(Clone)" suffix; children keep theirs and can be looked up by
    // it.
    Transform* lid = placed.transform().Find("Lid");
    ASSERT_NE(lid, nullptr);
    // The lid sits at {0, 1, 0} below the root. A turn about the y axis leaves that offset
    // unchanged, so the root at {10, 0, 0} puts it at x = 10, y = 1, within rounding of the
    // rotation.
    Vector3 p = lid->position();
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 1, 1e-5);
}

// Writes what it hears of the app going to the background and coming back.
class BackgroundListener : public Component {
  public:
    explicit BackgroundListener(Events* log) : log_(log) {}
    void OnAppBackground(bool inBackground) override {
        log_->push_back(name() + (inBackground ? ".away" : ".back"));
        if (onHeard) onHeard(*this);
    }
    std::function<void(BackgroundListener&)> onHeard;

  private:
    Events* log_;
};

TEST_F(LifecycleTest, TheAppGoingToTheBackgroundIsHeardAtTheNextFrameTheGameRuns) {
    auto& a = rt->CreateObject("a").AddComponent<BackgroundListener>(&events);
    rt->CreateObject("b").AddComponent<BackgroundListener>(&events).setEnabled(false);
    GameObject& hidden = rt->CreateObject("c");
    hidden.AddComponent<BackgroundListener>(&events);
    hidden.SetActive(false);
    rt.Frames(1);

    rt->SetAppBackground(true);
    EXPECT_TRUE(rt->inBackground());
    EXPECT_EQ(Take(), Events{});  // nothing until the frame
    rt.Frames(1);
    EXPECT_EQ(Take(), Events{"a.away"});  // disabled and hidden components hear nothing
    rt.Frames(2);
    EXPECT_EQ(Take(), Events{});  // once per change

    rt->SetAppBackground(false);
    rt->SetAppBackground(true);  // back and away again between two frames: no change heard
    rt.Frames(1);
    EXPECT_EQ(Take(), Events{});
    rt->SetAppBackground(false);
    rt.Frames(1);
    EXPECT_EQ(Take(), Events{"a.back"});

    // Away and back between two frames (a quick switch to another window) is still heard.
    rt->SetAppBackground(true);
    rt->SetAppBackground(false);
    rt.Frames(1);
    EXPECT_EQ(Take(), (Events{"a.away", "a.back"}));

    // While an ad covers the game nothing is heard; the game hears once it runs again.
    rt->SetSuspended(true);
    rt->SetAppBackground(true);
    rt.Frames(3);
    EXPECT_EQ(Take(), Events{});
    rt->SetSuspended(false);
    rt.Frames(1);
    EXPECT_EQ(Take(), Events{"a.away"});

    // A listener may make objects: they hear the next change.
    a.onHeard = [this](BackgroundListener& l) {
        if (!l.engine().Find("late"))
            l.engine().CreateObject("late").AddComponent<BackgroundListener>(&events);
    };
    rt->SetAppBackground(false);
    rt.Frames(1);
    EXPECT_EQ(Take(), Events{"a.back"});
    rt->SetAppBackground(true);
    rt.Frames(1);
    EXPECT_EQ(Take(), (Events{"a.away", "late.away"}));
}

// What the backends hear of the window stopping the frames.
class FramesHearer final : public Subsystem {
  public:
    void FramesStopped(bool stopped) override { heard.push_back(stopped); }
    std::vector<bool> heard;
};

// A hidden browser tab draws no frame until it is shown: the backends (the sound) hear of it
// at once, once per change.
TEST_F(LifecycleTest, StoppedFramesReachTheBackendsAtOnce) {
    auto& hearer = rt->AddSubsystem(std::make_unique<FramesHearer>());
    rt.Frames(1);
    rt->SetFramesStopped(true);
    rt->SetFramesStopped(true);
    EXPECT_TRUE(rt->framesStopped());
    EXPECT_EQ(hearer.heard, std::vector<bool>{true});
    rt->SetFramesStopped(false);
    EXPECT_EQ(hearer.heard, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace lf
