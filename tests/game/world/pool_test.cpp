// Object pools: filling, first-in first-out reuse, growth, re-arming, guarded give-backs, timed
// returns and wrecks that come back in their recorded pose.

#include <gtest/gtest.h>

#include <vector>

#include "game/support/game_test.h"
#include "game/world/destroed_object.h"
#include "game/world/object_pooler.h"
#include "game/world/return_in_pool.h"
#include "platform/physics.h"
#include "platform/stats.h"

namespace lf {
namespace {

// Records what the object looked like when the pool re-armed it.
class ArmProbe : public Component, public IInitialization {
  public:
    // Called by the pooler on each take. Recording the state here, rather than after the take,
    // lets a test prove that the object was shown and placed before it was re-armed.
    void InitFromPool() override {
        ++arms;
        shownWhenArmed = gameObject().activeSelf();
        positionWhenArmed = transform().position();
    }
    int arms = 0;
    bool shownWhenArmed = false;
    Vector3 positionWhenArmed;
};

class PoolTest : public test::GameTest {
  protected:
    // The prefabs are registered before a test calls Of, which loads them by name.
    PoolTest() {
        rt().resources().RegisterPrefab("Crate",
                                        [](GameObject& root) { root.AddComponent<ArmProbe>(); });
        // Gives itself back after one second of game time. The tag must match the pool that the
        // copy came from, or it would be hidden without being queued again.
        rt().resources().RegisterPrefab("Spark", [](GameObject& root) {
            ReturnInPool& back = root.AddComponent<ReturnInPool>();
            back.timer = 1;
            back.tagName = "Spark";
        });
    }
    // The pools and their parent are set while the scene is being made. The queues are filled by
    // the time this returns, so tests can take objects without running a frame.
    ObjectPooler& Build(std::vector<Pool> pools) {
        UseParams();
        Scene([this, pools](Engine& e) {
            GameObject& holder = e.CreateObject("Pools");
            pooler = &holder.AddComponent<ObjectPooler>();
            pooler->poolTransform = holder.transform();
            pooler->pools = pools;
        });
        return *pooler;
    }
    Pool Of(const char* prefab, const char* tag, int size) {
        return {rt().resources().LoadPrefab(prefab), tag, size};
    }
    // Takes with no rotation. The result is null when no pool has the tag.
    GameObject* Take(const char* tag, Vector3 at = {}) {
        return pooler->SpawnFromPool(tag, at, Quaternion::identity());
    }
    // The tag must belong to a filled pool, as the lookup result is used without a check.
    std::size_t Queued(const char* tag) {
        return pooler->poolDictionaty.find(tag)->second.queue.size();
    }

    ObjectPooler* pooler = nullptr;
};

TEST_F(PoolTest, FillingMakesHiddenCopiesUnderThePoolTransform) {
    ObjectPooler& pool = Build({Of("Crate", "Crate", 3), Of("Spark", "Spark", 1)});
    EXPECT_EQ(ObjectPooler::Instance(engine()), &pool);
    EXPECT_EQ(Queued("Crate"), 3u);
    // Three crates and one spark: both pools keep their copies under the same parent.
    EXPECT_EQ(pool.transform().childCount(), 4);
    for (int i = 0; i < pool.transform().childCount(); ++i)
        EXPECT_FALSE(pool.transform().GetChild(i).gameObject().activeSelf());
    EXPECT_EQ(rt().stats().Number("pool_max.Crate"), 3);
}

TEST_F(PoolTest, TakesFirstInFirstOutShownPlacedAndRearmed) {
    Build({Of("Crate", "Crate", 2)});
    // Children are in the order in which they were filled, which is also the order of the queue,
    // so child 0 is handed out first.
    GameObject* a = &pooler->transform().GetChild(0).gameObject();
    GameObject* b = &pooler->transform().GetChild(1).gameObject();
    GameObject* first = pooler->SpawnFromPool("Crate", {1, 2, 3}, Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(first, a);
    EXPECT_EQ(Take("Crate"), b);
    const ArmProbe& probe = *a->GetComponent<ArmProbe>();
    EXPECT_EQ(probe.arms, 1);
    EXPECT_TRUE(probe.shownWhenArmed);
    ExpectNear(probe.positionWhenArmed, {1, 2, 3});
    EXPECT_LT(Quaternion::Angle(a->transform().rotation(), Quaternion::Euler(0, 90, 0)), 0.01f);

    // Given back in the opposite order to the takes, so a last-in first-out pool would fail the
    // next two checks.
    pooler->ReturnInPool("Crate", *b);
    pooler->ReturnInPool("Crate", *a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(Take("Crate"), b);  // given back first, handed out first
    EXPECT_EQ(Take("Crate"), a);
    EXPECT_EQ(a->GetComponent<ArmProbe>()->arms, 2);
}

// The statistic counts the copies made for a pool, not the takes: it goes from 0 to 1 with the
// first copy and stays there when that copy is reused.
TEST_F(PoolTest, EmptyPoolGrowsByOneCopyPerRequestAndReusesIt) {
    Build({Of("Crate", "Crate", 0)});
    EXPECT_EQ(rt().stats().Number("pool_max.Crate"), 0);
    GameObject* made = Take("Crate");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->activeSelf());
    EXPECT_EQ(&made->transform().parent()->gameObject(), &pooler->gameObject());
    EXPECT_EQ(Queued("Crate"), 0u);  // a new copy joins the queue only when given back
    pooler->ReturnInPool("Crate", *made);
    EXPECT_EQ(Take("Crate"), made);
    EXPECT_EQ(rt().stats().Number("pool_max.Crate"), 1);

    // The first copy is still out and the queue is empty, so both requests make a new one: 1 + 2 =
    // 3.
    std::vector<GameObject*> more{Take("Crate"), Take("Crate")};
    EXPECT_NE(more[0], more[1]);
    EXPECT_EQ(rt().stats().Number("pool_max.Crate"), 3);
}

// If the second give-back were queued too, the next two takes would hand the same object to two
// owners.
TEST_F(PoolTest, ASecondGiveBackIsIgnoredSoNothingIsHandedOutTwice) {
    Build({Of("Crate", "Crate", 1)});
    GameObject* a = Take("Crate");
    pooler->ReturnInPool("Crate", *a);
    pooler->ReturnInPool("Crate", *a);  // combat gave it back, then the spawner did too
    EXPECT_EQ(Queued("Crate"), 1u);
    GameObject* first = Take("Crate");
    // The queue held the crate once, so this take finds it empty and makes a new copy.
    GameObject* second = Take("Crate");
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a);
    EXPECT_TRUE(a->activeSelf());
}

TEST_F(PoolTest, UnknownTagsAndDuplicatePools) {
    // Filling stops at the second Crate entry: the first pool stays usable with its one copy,
    // while Spark, listed later, gets no pool at all.
    Build({Of("Crate", "Crate", 1), Of("Crate", "Crate", 2), Of("Spark", "Spark", 1)});
    EXPECT_TRUE(log.Contains("Crate", LogLevel::Error));
    EXPECT_EQ(Queued("Crate"), 1u);                        // the second is not filled
    EXPECT_EQ(pooler->poolDictionaty.count("Spark"), 0u);  // nor anything after it
    EXPECT_EQ(Take("crate"), nullptr);                     // tags are case-sensitive
    GameObject* a = Take("Crate");
    // With no such pool the object is still hidden, but it joins no queue, so its own pool cannot
    // hand it out again.
    pooler->ReturnInPool("Nope", *a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(Queued("Crate"), 0u);
}

// The queue still holds an entry for the destroyed crate. The take has to drop it and go on to the
// next live one.
TEST_F(PoolTest, DestroyedCopiesAreSkippedWhenTaking) {
    Build({Of("Crate", "Crate", 2)});
    GameObject* a = &pooler->transform().GetChild(0).gameObject();
    GameObject* b = &pooler->transform().GetChild(1).gameObject();
    Destroy(*a);
    Frames(1);
    EXPECT_EQ(Take("Crate"), b);
}

TEST_F(PoolTest, TimedReturnComesBackAfterItsGameTimeOnEveryUse) {
    Build({Of("Spark", "Spark", 1)});
    GameObject* spark = Take("Spark");
    Frames(57);  // 0.95 s
    EXPECT_TRUE(spark->activeSelf());
    // 57 + 4 = 61 frames, just past the one second of the timer.
    Frames(4);
    EXPECT_FALSE(spark->activeSelf());
    EXPECT_EQ(Queued("Spark"), 1u);
    // The copy has to come back through the queue, and the take must start its timer afresh for
    // the next 61 frames.
    EXPECT_EQ(Take("Spark"), spark);
    Frames(61);
    EXPECT_FALSE(spark->activeSelf());
}

// The first use would end at frame 60, which is 30 frames into the second use. If that return were
// still pending, the spark would vanish while in use.
TEST_F(PoolTest, EarlyGiveBackCancelsThePendingTimedReturn) {
    Build({Of("Spark", "Spark", 1)});
    GameObject* spark = Take("Spark");
    Frames(30);
    pooler->ReturnInPool("Spark", *spark);
    EXPECT_EQ(Take("Spark"), spark);
    Frames(45);  // 1.25 s after the first use, 0.75 s after the second
    EXPECT_TRUE(spark->activeSelf());
    // Now 65 frames into the second use, so its own timer has run out.
    Frames(20);
    EXPECT_FALSE(spark->activeSelf());
}

TEST_F(PoolTest, WreckComesBackInItsRecordedPoseAtRestWithItsCoin) {
    // The body sits on a child of the root, so it can drift away from the root that the pool
    // places. That is why the wreck has to restore the child's local pose.
    rt().resources().RegisterPrefab("Wreck", [](GameObject& root) {
        Engine& e = root.engine();
        GameObject& hull = e.CreateObject("Hull", &root.transform());
        hull.transform().setLocalPosition({0, 1, 0});
        hull.transform().setLocalRotation(Quaternion::Euler(0, 10, 0));
        Rigidbody& body = hull.AddComponent<Rigidbody>();
        body.setUseGravity(false);
        hull.AddComponent<BoxCollider>();
        GameObject& coin = e.CreateObject("Coin", &root.transform());
        DestroedObject& wreck = root.AddComponent<DestroedObject>();
        wreck.rg = &body;
        wreck.money = coin;
    });
    Build({Of("Wreck", "Wreck", 1)});
    GameObject* wreck = Take("Wreck", {0, 0, 50});
    DestroedObject& d = *wreck->GetComponent<DestroedObject>();
    // The recorded pose is local: the wreck stands at z = 50, yet the hull is remembered at its
    // offset from the root.
    ExpectNear(d.pos, {0, 1, 0});
    d.rg->setVelocity({3, 4, 5});
    // A sixth of a second at 5 units per second moves the hull about 0.83 along z.
    Frames(10);
    EXPECT_GT(d.rg->transform().localPosition().z, 0.5f);
    d.money->SetActive(false);  // collected
    pooler->ReturnInPool("Wreck", *wreck);

    // The pool has one copy, so this is the same wreck, and the reference taken above still
    // describes it.
    wreck = Take("Wreck", {0, 0, 120});
    ExpectNear(d.rg->transform().localPosition(), {0, 1, 0});
    EXPECT_LT(Quaternion::Angle(d.rg->transform().localRotation(), d.rot), 0.01f);
    ExpectNear(d.rg->velocity(), Vector3::zero());
    EXPECT_TRUE(d.money->activeSelf());
}

}  // namespace
}  // namespace lf
