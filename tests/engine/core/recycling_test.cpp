// Destruction at scale and the reuse of what destroyed objects leave behind: handles that stay
// empty whatever reuses the memory, recycled objects that start afresh, batches of destroyed
// objects and the lists they leave, and the recycling allocator itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/recycler.h"
#include "support/case_names.h"
#include "support/test_runtime.h"

namespace lf {
namespace {

using Events = std::vector<std::string>;

// Counts its own Update calls, so a test can compare the total with the number of ticks it ran.
class Counter : public Component {
  public:
    void Update() override { ++updates; }
    int updates = 0;
};

// Logs "<id>.<callback>" for the callbacks of destruction and runs a hook in OnDestroy.
class Dying : public Component {
  public:
    // Keeps a raw pointer to the log, so the event list must outlive each component, including
    // those destroyed while the runtime shuts down.
    Dying(Events* log, std::string id) : log_(log), id_(std::move(id)) {}
    void Update() override { log_->push_back(id_ + ".Update"); }
    void OnDisable() override { log_->push_back(id_ + ".OnDisable"); }
    // Logs before running the hook, so events caused by the hook come after this component's own
    // OnDestroy in the log. An unset hook is skipped.
    void OnDestroy() override {
        log_->push_back(id_ + ".OnDestroy");
        if (onDestroy) onDestroy(*this);
    }
    std::function<void(Dying&)> onDestroy;

  private:
    Events* log_;
    std::string id_;
};

class RecyclingTest : public ::testing::Test {
  protected:
    // Declared before the runtime because members are destroyed in reverse order: objects still
    // alive at teardown write to this list.
    Events events;
    TestRuntime rt;

    // Names the object and its Dying component alike, so log entries and ChildNames can be matched
    // by one id.
    GameObject& Make(const std::string& id, Transform* parent = nullptr) {
        GameObject& go = rt->CreateObject(id, parent);
        go.AddComponent<Dying>(&events, id);
        return go;
    }
    // Requires a Dying that is still attached, since the lookup result is dereferenced without a
    // check.
    Dying& Of(GameObject& go) { return *go.GetComponent<Dying>(); }
    // Swaps the log out and leaves it empty, so each expectation covers just what happened since
    // the previous Take.
    Events Take() {
        Events e;
        e.swap(events);
        return e;
    }
    static std::vector<std::string> ChildNames(const Transform& t) {
        std::vector<std::string> names;
        for (int i = 0; i < t.childCount(); ++i) names.push_back(t.GetChild(i).gameObject().name());
        return names;
    }
};

// Makes and destroys one object per round while keeping the handles of all earlier rounds. A new
// object may land on an old address, and the old handles must still read as empty rather than
// point at the newcomer.
TEST_F(RecyclingTest, HandlesOfDestroyedObjectsNeverSeeTheObjectsThatReuseTheirMemory) {
    std::vector<Ref<GameObject>> deadObjects;
    std::vector<Ref<Counter>> deadCounters;
    std::vector<const void*> deadAddresses;
    bool reused = false;
    for (int round = 0; round < 50; ++round) {
        GameObject& go = rt->CreateObject("Car");
        Counter& counter = go.AddComponent<Counter>();
        // Compares bare addresses without dereferencing them, to record whether memory was reused
        // at all.
        for (const void* a : deadAddresses) reused = reused || a == &go;
        for (const Ref<GameObject>& h : deadObjects) ASSERT_FALSE(h) << "round " << round;
        for (const Ref<Counter>& h : deadCounters) ASSERT_FALSE(h) << "round " << round;
        Ref<GameObject> live = go;
        Ref<Counter> liveCounter = counter;
        EXPECT_EQ(live.get(), &go);
        EXPECT_EQ(liveCounter.get(), &counter);
        deadObjects.push_back(live);
        deadCounters.push_back(liveCounter);
        deadAddresses.push_back(&go);
        // Both ways of destroying: at the end of the frame, and at once within it.
        if (round % 2) {
            // Odd rounds take the deferred path, where the handle holds until the Tick below. Even
            // rounds destroy at once, so the handle is already empty before that Tick.
            rt->Destroy(go);
            EXPECT_TRUE(live);  // until the frame ends
        } else {
            rt->DestroyImmediate(go);
            EXPECT_FALSE(live);
            EXPECT_FALSE(Ref<GameObject>(go));  // the memory is still there, the object is not
        }
        rt->Tick(1.0 / 60);
        EXPECT_FALSE(live);
        EXPECT_FALSE(liveCounter);
        EXPECT_TRUE(live == nullptr);
    }
    EXPECT_TRUE(reused);  // otherwise this test proves nothing
}

// Gives the old object a non-default value for each property checked later, so that anything left
// over in reused memory would show up in the fresh one.
TEST_F(RecyclingTest, ARecycledObjectStartsAfresh) {
    GameObject& old = rt->CreateObject("A rather long name for an old object");
    old.setTag("A rather long tag of the old object");
    old.setLayer(9);
    old.transform().setPosition({1, 2, 3});
    old.transform().setLocalScale({2, 2, 2});
    old.AddComponent<Counter>();
    rt->CreateObject("Child", &old.transform());
    // Destroyed while inactive, so the later activeSelf and activeInHierarchy checks would notice
    // an inherited flag.
    old.SetActive(false);
    rt->Destroy(old);
    rt->Tick(1.0 / 60);

    GameObject& fresh = rt->CreateObject("Fresh");
    Counter& counter = fresh.AddComponent<Counter>();
    EXPECT_EQ(fresh.name(), "Fresh");
    EXPECT_EQ(fresh.tag(), "Untagged");
    EXPECT_EQ(fresh.layer(), 0);
    EXPECT_TRUE(fresh.activeSelf());
    EXPECT_TRUE(fresh.activeInHierarchy());
    EXPECT_FALSE(fresh.destroyPending());
    EXPECT_EQ(fresh.components().size(), 1u);
    EXPECT_EQ(fresh.transform().childCount(), 0);
    EXPECT_EQ(fresh.transform().parent(), nullptr);
    EXPECT_EQ(fresh.transform().position(), Vector3{});
    EXPECT_EQ(fresh.transform().localScale(), Vector3::one());
    rt->Tick(1.0 / 60);
    // Start and the first Update fall in the same Tick, so one frame gives exactly one update.
    EXPECT_EQ(counter.updates, 1);
    EXPECT_EQ(rt->objectCount(), 1u);
}

// Mixes siblings, an unrelated object and a lone component in one flush, then checks the callback
// order and that the surviving siblings close ranks.
TEST_F(RecyclingTest, ObjectsDestroyedTogetherLeaveTheirParentAndTheFrameInOneGo) {
    GameObject& parent = rt->CreateObject("Parent");
    std::vector<GameObject*> kids;
    for (int i = 0; i < 6; ++i) kids.push_back(&Make("k" + std::to_string(i), &parent.transform()));
    GameObject& loner = Make("loner");
    GameObject& keeper = Make("keeper");
    Counter& keeperCounter = keeper.AddComponent<Counter>();
    rt->Tick(1.0 / 60);
    Take();

    // Out of sibling order on purpose: the log must follow the order of the Destroy calls, 5, 1,
    // 3, not the order under the parent.
    for (int i : {5, 1, 3}) rt->Destroy(*kids[static_cast<std::size_t>(i)]);
    rt->Destroy(loner);
    // Requested last, yet its callbacks are expected ahead of those of the whole objects.
    rt->Destroy(Of(keeper));  // a component alone, beside whole objects
    rt->Tick(1.0 / 60);
    // Nothing destroyed updates any more; components go first, then objects, each object's
    // OnDisable before its OnDestroy, in the order they were destroyed.
    Events expected{"k0.Update", "k2.Update", "k4.Update", "keeper.OnDisable", "keeper.OnDestroy"};
    for (const char* id : {"k5", "k1", "k3", "loner"}) {
        expected.push_back(std::string(id) + ".OnDisable");
        expected.push_back(std::string(id) + ".OnDestroy");
    }
    EXPECT_EQ(Take(), expected);
    EXPECT_EQ(ChildNames(parent.transform()), (std::vector<std::string>{"k0", "k2", "k4"}));
    // k4 began at index 4. With k1 and k3 gone from in front of it, its index must be 2.
    EXPECT_EQ(kids[4]->transform().GetSiblingIndex(), 2);
    EXPECT_EQ(keeper.components().size(), 1u);
    // Nine objects were made and four destroyed. The keeper lost a component but still counts,
    // along with Parent, k0, k2 and k4.
    EXPECT_EQ(rt->objectCount(), 5u);

    rt->Tick(1.0 / 60);
    EXPECT_EQ(Take(), (Events{"k0.Update", "k2.Update", "k4.Update"}));
    EXPECT_EQ(keeperCounter.updates, 3);
}

// Changes the hierarchy from inside an OnDestroy while the flush is running, so the flush must
// cope with objects removed, queued, moved and added under it.
TEST_F(RecyclingTest, DestructionCallbacksThatDestroyMoveOrMakeObjects) {
    GameObject& parent = rt->CreateObject("Parent");
    GameObject& a = Make("a", &parent.transform());
    Make("b", &parent.transform());
    GameObject& c = Make("c", &parent.transform());
    GameObject& d = Make("d");
    GameObject& elsewhere = rt->CreateObject("Elsewhere");
    GameObject& aChild = Make("aChild", &a.transform());
    rt->Tick(1.0 / 60);
    Take();

    std::vector<std::string> seenInCallback;
    // Runs inside the Tick below, so the locals captured by reference are still alive.
    Of(a).onDestroy = [&](Dying& self) {
        Engine& e = self.engine();
        e.DestroyImmediate(c);  // at once: gone from the parent before this returns
        seenInCallback = ChildNames(parent.transform());
        e.Destroy(d);                                          // later in the same flush
        aChild.transform().SetParent(&elsewhere.transform());  // moved out: still goes
        Make("born", &a.transform());                          // made under it: goes too
    };
    rt->Destroy(a);
    rt->Tick(1.0 / 60);
    // The object being destroyed is still listed under its parent during its own OnDestroy, while
    // c has already left.
    EXPECT_EQ(seenInCallback, (std::vector<std::string>{"a", "b"}));
    Events log = Take();
    // Checks presence alone: the order among these four is not fixed by this test.
    for (const char* gone : {"c.OnDestroy", "d.OnDestroy", "aChild.OnDestroy", "born.OnDestroy"})
        EXPECT_NE(std::find(log.begin(), log.end(), gone), log.end()) << gone;
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.OnDestroy"), 1);
    EXPECT_EQ(ChildNames(parent.transform()), (std::vector<std::string>{"b"}));
    EXPECT_EQ(elsewhere.transform().childCount(), 0);
    EXPECT_EQ(rt->objectCount(), 3u);  // Parent, b, Elsewhere
    rt->Tick(1.0 / 60);
    EXPECT_EQ(Take(), (Events{"b.Update"}));
}

// Leaves a finished, a stopped and a running routine plus cancelled and pending calls on one
// component, then checks that nothing runs once it is destroyed.
TEST_F(RecyclingTest, RoutinesAndDelayedCallsOfADestroyedComponentNeverRunAgain) {
    struct Busy : Component {
        // Invoke, CancelInvoke and IsInvoking find the method by this string.
        Busy() { BindMethod("Ring", &Busy::Ring); }
        int* runs = nullptr;
        void Ring() { ++*runs; }
        Routine Quick() { co_return; }
        Routine Forever() {
            for (;;) {
                ++*runs;
                co_await NextFrame{};
            }
        }
    };
    int runs = 0;
    GameObject& go = rt->CreateObject("Busy");
    Busy& busy = go.AddComponent<Busy>();
    // Must be set before Forever starts, because the routine increments through this pointer.
    busy.runs = &runs;
    busy.StartRoutine(busy.Quick());  // over before it returns
    RoutineId stopped = busy.StartRoutine(busy.Forever());
    busy.StopRoutine(stopped);
    busy.StartRoutine(busy.Forever());
    busy.Invoke("Ring", 0.0f);
    busy.Invoke("Ring", 0.5f);
    // Drops the Ring calls queued so far. The one queued next is what IsInvoking still finds after
    // a frame.
    busy.CancelInvoke("Ring");
    busy.Invoke("Ring", 0.5f);
    rt->Tick(1.0 / 60);
    EXPECT_TRUE(busy.IsInvoking("Ring"));
    runs = 0;
    rt->Destroy(go);
    rt->Tick(1.0 / 60);  // resumes once more before the end of the frame
    // Taken after the destroying frame, so the last resume in that frame is allowed and any later
    // one fails the test.
    const int atDestroy = runs;
    // Sixty frames make one second, well past the 0.5 s at which the pending Ring would have
    // fired.
    for (int i = 0; i < 60; ++i) rt->Tick(1.0 / 60);
    EXPECT_EQ(runs, atDestroy);
}

struct SizeCase {
    std::size_t size;
};

class RecyclerSizes : public ::testing::TestWithParam<SizeCase> {};

// Runs once per size, through both the sized and the unsized interface. Even size 0 must yield a
// non-null, aligned block.
TEST_P(RecyclerSizes, BlocksAreAlignedWritableAndComeBack) {
    const std::size_t size = GetParam().size;
    void* block = recycler::Allocate(size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
    // Fills the block to its last requested byte, so one shorter than asked for would be overrun
    // here.
    std::memset(block, 0xAB, size);
    // The sized interface is told the size again on release, while FreeUnsized below gets just the
    // pointer.
    recycler::Free(block, size);
    void* again = recycler::Allocate(size);
    std::memset(again, 0xCD, size);
    recycler::Free(again, size);

    void* unsized = recycler::Shared().AllocateUnsized(size);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(unsized) % 16, 0u);
    std::memset(unsized, 0xEF, size);
    recycler::Shared().FreeUnsized(unsized);
}

// Both sides of every boundary between size classes, and past the largest.
INSTANTIATE_TEST_SUITE_P(Classes, RecyclerSizes,
                         ::testing::Values(SizeCase{0}, SizeCase{1}, SizeCase{16}, SizeCase{17},
                                           SizeCase{512}, SizeCase{513}, SizeCase{4095},
                                           SizeCase{4096}, SizeCase{4097}, SizeCase{100000}),
                         [](const auto& info) { return "Size" + std::to_string(info.param.size); });

TEST(Recycler, ABlockFreedIsReusedForItsClassWithoutTheHeap) {
    // Stocks the class with one free block before the count is read. Each loop pass frees its
    // block before the next asks, so that one is enough.
    void* warm = recycler::Allocate(200);
    recycler::Free(warm, 200);
    const std::uint64_t before = recycler::HeapBlocks();
    for (std::size_t i = 0; i < 100; ++i) {
        // Gives 193 to 208 bytes.
        const std::size_t size = 193 + i % 16;  // every size of the class 200 falls in
        void* block = recycler::Allocate(size);
        recycler::Free(block, size);
    }
    EXPECT_EQ(recycler::HeapBlocks(), before);
}

// A pool of its own, so the count is this test's: every block of a class in use, then headroom.
TEST(Recycler, HeadroomLeavesAQuarterOfAClassFreeAndSettles) {
    recycler::Pool pool;
    // Called on an unused pool, this stocks the classes in advance, so the four 3000-byte blocks
    // below cost no further heap blocks.
    pool.KeepHeadroom();
    const std::uint64_t few = pool.heapBlocks();
    std::vector<void*> used;
    for (int i = 0; i < 4; ++i) used.push_back(pool.Allocate(3000));
    EXPECT_EQ(pool.heapBlocks(), few) << "every class has a few blocks before its first use";
    for (int i = 0; i < 100; ++i) used.push_back(pool.Allocate(48));
    pool.KeepHeadroom();
    const std::uint64_t topped = pool.heapBlocks();
    // Twenty-five is a quarter of the hundred blocks in use, so all of these must come from the
    // headroom. Requests of 40 and 48 bytes share a class.
    for (int i = 0; i < 25; ++i) used.push_back(pool.Allocate(40));  // the same class
    EXPECT_EQ(pool.heapBlocks(), topped) << "a quarter more than the class holds is free";
    // Starts at 4 to skip the 3000-byte blocks. The 40-byte ones may be freed as 48 because the
    // size just has to name the same class.
    for (std::size_t i = 4; i < used.size(); ++i) pool.Free(used[i], 48);
    pool.KeepHeadroom();
    EXPECT_EQ(pool.heapBlocks(), topped) << "a class with room enough takes nothing more";
    for (std::size_t i = 0; i < 4; ++i) pool.Free(used[i], 3000);
}

#if defined(__SANITIZE_ADDRESS__)
// Recycled memory still catches our own use-after-free bugs.
TEST(RecyclerDeathTest, AddressSanitizerSeesStalePointersIntoRecycledMemory) {
    // The statement runs in a child process, and the test passes if that process dies with this
    // text in its error output. The volatile pointer keeps the compiler from dropping the stale
    // write.
    EXPECT_DEATH(
        {
            auto* block = static_cast<volatile char*>(recycler::Allocate(64));
            recycler::Free(const_cast<char*>(block), 64);
            block[8] = 1;
        },
        "use-after-poison");
    // The same check through the engine: Destroy is deferred, so the pointer goes stale only once
    // the Tick has ended the frame.
    EXPECT_DEATH(
        {
            TestRuntime rt;
            GameObject& go = rt->CreateObject("Gone");
            GameObject* stale = &go;
            rt->Destroy(go);
            rt->Tick(1.0 / 60);
            volatile int layer = stale->layer();
            (void)layer;
        },
        "use-after-poison");
}
#endif

}  // namespace
}  // namespace lf
